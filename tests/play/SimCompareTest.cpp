// Comparisons and sweeps on fixtures whose answer is known: the same content played twice does
// not differ at all, the enemies' damage doubled makes a hard level significantly harder, and a
// sweep of the damage falls as the damage rises; a value to vary that names nothing is refused
// with what is wrong, before anything is played.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "play/SimulatorVariants.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Level 3-9 alone, one try a run: the level where the enemies' damage tells.
SimOptions OneHardLevel(int runs) {
    SimOptions options;
    options.campaign.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.campaign.skill = 0.3;
    // The chapter and the level are set together and pick out a single level, which is why the
    // comparisons below expect exactly one row. With one attempt a run, a win here is also a
    // first-try win, and a lost run ends without another go.
    options.campaign.onlyChapter = 3;
    options.campaign.onlyLevel = 9;
    options.campaign.maxAttempts = 1;
    options.runs = runs;
    options.jobs = 4;
    return options;
}

// Reads the shipped damage instead of repeating it as a constant, so the doubled value below
// follows the content when it is retuned. The keys must spell the same path as the pointer given
// to SweepValue::Parse: the lookup is on a const document, which cannot add a missing key.
double ChapterThreeDamage() {
    std::ifstream in(fs::path(FPSGAME_TEST_CONTENT_DIR) / "scenes" / "Chapter3.json");
    const auto scene = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    return scene["templates"]["Enemy"]["components"]["EnemyNpc"]["damage"].get<double>();
}

TEST(SimCompare, TheSameContentTwiceDiffersNowhereAndDoubledDamageIsASignificantDrop) {
    constexpr int kRuns = 24;
    SimPlan same = SimPlan::Compare(OneHardLevel(kRuns), FPSGAME_TEST_CONTENT_DIR, FPSGAME_TEST_CONTENT_DIR);
    // Making the plan plays nothing; the results of the variants are filled by Play, so it comes
    // before CompareLevels.
    same.Play();
    const std::vector<CompareRow> none = CompareLevels(same.variants[0].result, same.variants[1].result);
    ASSERT_EQ(none.size(), 1U);
    // The runs are compared in pairs, one from each side. All 24 find their partner, and since
    // none is won on one side alone, p is exactly 1.
    EXPECT_EQ(none[0].Paired(), kRuns);
    EXPECT_EQ(none[0].runs.firstOnly + none[0].runs.secondOnly, 0) << "the same seeds on the same content play alike";
    EXPECT_EQ(none[0].p, 1.0);
    EXPECT_FALSE(none[0].Significant());
    // The rates are equal, so the interval of their difference has to hold 0. Its ends are not
    // pinned to 0, because an interval from 24 runs may have a width even when nothing differs.
    EXPECT_LE(none[0].Difference().lo, 0.0);
    EXPECT_GE(none[0].Difference().hi, 0.0);

    const testsupport::ScratchDir doubled("sim-doubled");
    // The change goes into a copy, so the shipped content stays as the first side of the
    // comparison. The plan gets the copy's folder as plain text, and the copy, declared first,
    // outlives it.
    const ContentCopy copy(FPSGAME_TEST_CONTENT_DIR);
    // The part before # is a file inside the content, the rest a JSON pointer into it.
    // std::to_string writes six decimals, so a damage of 7.5 would be set as 15.000000.
    copy.Set(SweepValue::Parse("scenes/Chapter3.json#/templates/Enemy/components/EnemyNpc/damage"),
             std::to_string(2.0 * ChapterThreeDamage()));
    SimPlan harder = SimPlan::Compare(OneHardLevel(kRuns), FPSGAME_TEST_CONTENT_DIR, copy.Path().string());
    EXPECT_EQ(harder.varied, "content");
    harder.Play();
    // Makes sure the edit reached the second variant; otherwise a failure further down would look
    // like one of the statistics.
    EXPECT_NE(harder.variants[0].content, harder.variants[1].content);
    const std::vector<CompareRow> rows = CompareLevels(harder.variants[0].result, harder.variants[1].result);
    ASSERT_EQ(rows.size(), 1U);
    // A is the folder given first, the shipped one, and B the copy. Swapping the arguments of
    // Compare would turn the sign of every check here.
    EXPECT_LT(rows[0].RateB(), rows[0].RateA());
    EXPECT_LT(rows[0].Difference().hi, 0.0) << "the whole interval of b - a below 0";
    EXPECT_TRUE(rows[0].Significant()) << "p = " << rows[0].p;

    const std::string table = CompareTable(rows, harder.Meta());
    // The leading line break ties the header to the start of a line, and the row of level 3-9 must
    // follow it at once.
    EXPECT_NE(table.find("\nchapter,level,win_rate_a,win_rate_b,diff,diff_lo,diff_hi,p_value,runs,p_adjusted\n3,9,"),
              std::string::npos)
        << table;
    // rfind from position 0 can match at the very start and nowhere else, so this asks whether the
    // table begins with the text.
    EXPECT_EQ(table.rfind("# fpsgame-sim format=2 compare=content skill_a=0.3 content_a=", 0), 0U) << table;
}

TEST(SimCompare, ASweepOfTheEnemiesDamageFallsAsItRisesAndTwoSkillsCompareOnOneContent) {
    SimPlan sweep = SimPlan::Sweep(OneHardLevel(16), SweepOptions::Parse("enemy.damage=1,30"));
    sweep.Play();
    const std::vector<SweepRow> rows = SweepLevels(sweep.variants);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].setting, "1");
    // The margin is half of the 16 runs: 12 wins against 3 pass, 12 against 4 do not.
    EXPECT_GT(rows[0].firstTryWins, rows[1].firstTryWins + 8) << "a thirtieth of the damage, and thirty times it";
    EXPECT_EQ(rows[0].reached, 16);
    const std::string table = SweepTable(rows, sweep.Meta());
    EXPECT_EQ(table.rfind("# fpsgame-sim format=2 sweep=enemy.damage values=1|30 skill=0.3 seed=1 runs=16 ", 0), 0U) << table;

    // The same Compare takes numbers as skills and folders as content. Nothing is played here: the
    // plan already holds each variant's options, with the skill of 0.3 replaced and the content
    // folder kept.
    SimPlan skills = SimPlan::Compare(OneHardLevel(2), "0", "1");
    EXPECT_EQ(skills.varied, "skill");
    EXPECT_EQ(skills.variants[0].options.campaign.skill, 0.0);
    EXPECT_EQ(skills.variants[1].options.campaign.skill, 1.0);
    EXPECT_EQ(skills.variants[1].options.campaign.contentDir, fs::path(FPSGAME_TEST_CONTENT_DIR));
}

TEST(SimCompare, AValueToVaryThatNamesNothingIsRefusedSayingWhat) {
    struct Row {
        const char* what;
        std::string sweep;
        std::string refusal;  // the start of the line
    };
    const std::vector<Row> rows = {
        {"no settings", "enemy.damage", "--sweep enemy.damage: give the value and its settings"},
        {"one setting", "enemy.damage=5", "--sweep enemy.damage=5: a sweep needs two settings or more"},
        {"an empty setting", "enemy.damage=5,,6", "--sweep enemy.damage=5,,6: an empty setting"},
        {"a setting not a number", "enemy.damage=5,nan", "--sweep enemy.damage=5,nan: 'nan' is not a finite decimal"},
        {"a hexadecimal setting", "enemy.damage=5,0x10", "--sweep enemy.damage=5,0x10: '0x10' is not a finite decimal"},
        {"a skill past 1", "skill=0.5,2", "--sweep skill=0.5,2: the skill 2 is not within 0 to 1"},
        {"not a value", "speed=1,2", "--sweep speed: not a value to vary"},
        {"a file outside the content", "../x.json#/a=1,2", "--sweep ../x.json#/a: the file must be inside"},
        {"a field the enemies have not", "enemy.wings=1,2", "--sweep enemy.wings: the Enemy template of Chapter1.json sets no wings (it sets hitPoints, "},
        {"a file the content has not", "scenes/Nowhere.json#/a=1,2", "--sweep scenes/Nowhere.json#/a: the content has no file scenes/Nowhere.json"},
        {"a pointer to nothing", "scenes/Chapter1.json#/templates/Nobody/x=1,2", "--sweep scenes/Chapter1.json#/templates/Nobody/x: "},
        {"a number where text is", "scenes/Chapter1.json#/objects/0/name=1,2", "--sweep scenes/Chapter1.json#/objects/0/name: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        try {
            // Parse refuses what is wrong in the text alone, Sweep what the content does not bear
            // out; both stand inside the try, so a row need not say which. Play is not called, so
            // the refusal has to come without it.
            SimPlan plan = SimPlan::Sweep(OneHardLevel(1), SweepOptions::Parse(r.sweep));
            ADD_FAILURE() << "accepted " << r.sweep;
        } catch (const SweepRefused& refused) {
            // Just the start is compared, so a row ending in a colon and a space pins which value
            // was refused but not the reason given.
            EXPECT_EQ(std::string(refused.what()).substr(0, r.refusal.size()), r.refusal) << refused.what();
        }
    }
    // The second pair is a skill and a folder, each good alone and refused for the mixture; in the
    // others one side is no use by itself.
    for (const auto& [a, b, refusal] : {std::tuple("0.5", "1.5", "'1.5' is neither a content folder nor a skill"),
                                        std::tuple("0.5", FPSGAME_TEST_CONTENT_DIR, "compare two content folders or two skills"),
                                        std::tuple("nan", "0.5", "'nan' is neither")}) {
        try {
            (void)SimPlan::Compare(OneHardLevel(1), a, b);
            ADD_FAILURE() << "compared " << a << " and " << b;
        } catch (const SweepRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find(refusal), std::string::npos) << refused.what();
        }
    }
}

}  // namespace
