// The bot and the campaign simulator: the bot wins the first level as a player would, wins more
// of a hard level the more skilled it is, and the report carries every plot and flags a level
// made much harder. (That the runs do not depend on the threads is threads/SimulatorJobsTest.)
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "play/Campaign.h"
#include "play/GameApp.h"
#include "play/Recording.h"
#include "play/Replayer.h"
#include "play/SimReport.h"
#include "play/SimulatorOutput.h"
#include "play/Simulator.h"
#include "platform/world/NavigationCache.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so its absence shows in the caller's
// checks or as a parse error, not here.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CampaignOptions Campaign(double skill) {
    CampaignOptions options;
    options.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.skill = skill;
    // Copies of the options share this one cache through the pointer, so the runs played from them
    // do too. Each call makes a new one, and options turned to other content need their own.
    options.navigation = std::make_shared<platform::world::NavigationCache>();
    return options;
}

TEST(Bot, AtFullSkillWinsTheFirstLevelOfTheFirstChapter) {
    const CampaignOptions options = Campaign(1.0);
    // Three runs, so that a single lucky win is not enough. The run number is what tells these
    // otherwise equal calls apart.
    for (int run = 1; run <= 3; ++run) {
        const LevelAttempt attempt = PlayLevel(options, 1, 1, run);
        EXPECT_TRUE(attempt.won) << "run " << run << ": " << attempt.reason;
        EXPECT_GT(attempt.rounds, 0) << "it won by shooting";
    }
}

TEST(Bot, WinsMoreOfAChapterThreeLevelTheMoreSkilledItIs) {
    // 3-9: a level the best bot wins nearly always and a first-timer seldom.
    constexpr int kSeeds = 4;
    int wins[3] = {0, 0, 0};
    const double skills[3] = {0.0, 0.5, 1.0};
    for (int s = 0; s < 3; ++s) {
        const CampaignOptions options = Campaign(skills[s]);
        // Each skill plays the same run numbers, 1 to 4, so the skills meet the same set of runs
        // and not different luck.
        for (int run = 1; run <= kSeeds; ++run) wins[s] += PlayLevel(options, 3, 9, run).won ? 1 : 0;
    }
    // With four runs a skill, neighbours may tie; the two ends may not. Wins of 1, 1 and 3 pass,
    // 2, 2 and 2 fail.
    EXPECT_LE(wins[0], wins[1]);
    EXPECT_LE(wins[1], wins[2]);
    EXPECT_LT(wins[0], wins[2]) << "skill 0 won " << wins[0] << ", skill 1 won " << wins[2] << " of " << kSeeds;
}

// The shipped content with the second level's time limit cut to one second, written into `dir`:
// nobody wins it.
void WriteContentWithASecondLevelOfOneSecond(const fs::path& dir) {
    fs::copy(FPSGAME_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path splash = dir / "scenes" / "Splash.json";
    // The ordered variant keeps the keys in the order of the file when it is written back, so the
    // time limit is the one thing changed in meaning.
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadAll(splash));
    bool changed = false;
    for (auto& object : scene["objects"]) {
        if (object["name"] != "GameData") continue;
        // Both arrays count from 0: story 0 is chapter 1 and level 1 is the second level, 1-2.
        object["components"]["GameData"]["allStoryInformation"][0]["allLevelInformation"][1]["timeToCompleteLevel"] = 1;
        changed = true;
    }
    // Without an object named GameData the loop would change nothing, and the simulation would
    // then run on shipped content.
    EXPECT_TRUE(changed);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the caller simulates from it.
    std::ofstream(splash) << scene.dump(1);
}

TEST(Simulator, TheReportHasEveryPlotAndFlagsALevelMadeMuchHarder) {
    SimOptions options;
    options.campaign = Campaign(1.0);
    options.campaign.levels = 2;
    options.campaign.maxAttempts = 1;
    // Enough runs that a level nobody wins after one everybody wins is told from luck.
    options.runs = 8;
    options.jobs = 4;

    // The shipped content is played first with the same skill, runs and attempts, so the spike
    // found afterwards can be put down to the shortened time limit.
    const SimResult shipped = Simulate(options);
    EXPECT_TRUE(shipped.spikes.empty()) << "the shipped first levels are no spike for the best bot";

    const testsupport::ScratchDir hardContent("sim-content");
    WriteContentWithASecondLevelOfOneSecond(hardContent.Path());
    options.campaign.contentDir = hardContent.Path();
    // The content folder has changed, so the cache changes with it: nothing kept from the shipped
    // levels may serve the edited ones.
    options.campaign.navigation = std::make_shared<platform::world::NavigationCache>();
    const SimResult harder = Simulate(options);
    // An assertion, not an expectation, because the next line reads the first spike. A spike is an
    // index into the levels from 0, so 1-2 is index 1.
    ASSERT_EQ(harder.spikes.size(), 1u);
    EXPECT_EQ(harder.levels[static_cast<std::size_t>(harder.spikes[0])].title, "Watchtower");
    EXPECT_EQ(harder.levels[1].wins, 0);
    EXPECT_EQ(harder.levels[1].attempts, 8) << "eight runs, one try each";
    EXPECT_EQ(harder.levels[1].timedOut, 8);

    const testsupport::ScratchDir out("sim-report");
    {
        SimOutputFolder folder(out.Path());
        // The second argument is a fixed text, so the metadata line can be built again below and
        // compared with what the tables carry.
        const SimMeta meta = SimMeta::Of(options, "0123456789abcdef");
        WriteTables(harder, meta, folder);
        EXPECT_EQ(SimReport::Write(harder, meta, options, folder), "");
        // Committed after both the tables and the report are written, and before anything is read
        // back from the folder.
        folder.Commit();
    }
    const std::string page = ReadAll(out / "report.html");
    for (const char* plot : SimReport::kPlots) {
        SCOPED_TRACE(plot);
        // file_size throws when the file is missing, so this covers a plot not written as well as
        // one too small to be a picture.
        EXPECT_GT(fs::file_size(out / plot), 1000u);
        EXPECT_NE(page.find(std::string("src=\"") + plot + "\""), std::string::npos);
    }
    EXPECT_NE(page.find("Difficulty spike at level 1-2 \"Watchtower\""), std::string::npos);
    // Where players die: a plot of each level a run reached, over the level's outline.
    for (const char* plot : {"deaths-1-1.png", "deaths-1-2.png"}) {
        SCOPED_TRACE(plot);
        EXPECT_GT(fs::file_size(out / plot), 1000u);
        EXPECT_NE(page.find(std::string("src=\"") + plot + "\""), std::string::npos);
    }
    // The first level's twelve solids, the floor's footprint 34 by 40 around the middle.
    const LevelSummary& first = harder.levels.front();
    ASSERT_EQ(first.outline.size(), 12U);
    float left = 0.0f;
    float far = 0.0f;
    for (const GroundPoint& corner : first.outline.front()) {
        // Starting both extremes at 0 works because the floor lies around the origin: half of 34
        // gives -17 on the left, half of 40 gives 20 at the far end.
        left = std::min(left, corner.x);
        far = std::max(far, corner.z);
    }
    // Four corners, and the first one again to close the line.
    EXPECT_EQ(first.outline.front().size(), 5U) << "a closed footprint";
    EXPECT_FLOAT_EQ(left, -17.0f);
    EXPECT_FLOAT_EQ(far, 20.0f);
    const std::string summary = ReadAll(out / "summary.csv");
    EXPECT_EQ(summary.substr(0, summary.find('\n')), SimMeta::Of(options, "0123456789abcdef").Line());
    // Eight runs, all reaching the level, eight attempts and no win. The rate and its lower bound
    // are 0, yet the upper bound is 0.324: the 95% Wilson interval for 0 of 8 gives 3.84 / (8 +
    // 3.84).
    EXPECT_NE(summary.find("\n1,2,\"Watchtower\",8,8,8,0,0.000,0.000,0.324,0,"), std::string::npos) << summary;
    for (const char* table : {"runs.csv", "summary.csv", "purchases.csv", "ledger.csv", "hits.csv", "levels.dat"}) {
        EXPECT_EQ(ReadAll(out / table).rfind("# fpsgame-sim format=2 skill=1 seed=1 runs=8 ", 0), 0U) << table;
    }
}

TEST(Simulator, TheLedgerAccountsForEveryChangeOfTheBalancesByItsSource) {
    SimOptions options;
    options.campaign = Campaign(0.7);
    // Seven levels over four runs leave room for quests, videos and purchases to happen; the last
    // check of this test needs each of those sources at least once.
    options.campaign.levels = 7;
    options.runs = 4;
    options.jobs = 4;
    const SimResult result = Simulate(options);
    std::map<std::string, int> prices;
    for (const GunSummary& gun : result.guns) prices[gun.title] = gun.price;
    std::set<std::string> sources;
    for (const CampaignRun& run : result.runs) {
        SCOPED_TRACE("run " + std::to_string(run.run));
        ASSERT_FALSE(run.ledger.empty());
        EXPECT_EQ(run.ledger.front().source, "start");
        // The sums start from nothing, since the opening entry brings the new profile's balances
        // as a change of its own. From there each entry's change must lead to the balance it
        // states, so a change left out of the ledger shows at the next entry.
        int cash = 0;
        int medals = 0;
        int packs = 0;
        for (const LedgerEntry& e : run.ledger) {
            SCOPED_TRACE(e.source + " " + e.item);
            sources.insert(e.source);
            cash += e.cash;
            medals += e.medals;
            packs += e.healthPacks;
            EXPECT_EQ(cash, e.cashAfter);
            EXPECT_EQ(medals, e.medalsAfter);
            EXPECT_EQ(packs, e.healthPacksAfter);
            EXPECT_TRUE(e.cash != 0 || e.medals != 0 || e.healthPacks != 0) << "an entry of no change";
            // Guns are told from other purchases by title. Asking contains first also keeps the
            // lookup in the next line from adding an item with a price of 0.
            if (e.source == "purchase" && prices.contains(e.item)) {
                // Adding the two currencies gives the price because one of them is 0: a gun of 250
                // cash has -250 and 0. A gun charged in both would not add up to it.
                EXPECT_EQ(-(e.cash + e.medals), prices[e.item]) << "a gun costs its price, in one currency";
            } else if (e.source == "purchase") {
                EXPECT_LT(e.cash + e.medals, 0);
                EXPECT_GT(e.healthPacks, 0) << "the bot buys guns and health packs only";
            } else if (e.source == "video") {
                EXPECT_TRUE((e.cash == 25 && e.medals == 0) || (e.cash == 0 && e.medals == 3)) << e.cash << " " << e.medals;
            } else if (e.source == "health pack") {
                EXPECT_EQ(std::tuple(e.cash, e.medals, e.healthPacks), std::tuple(0, 0, -1));
            } else if (e.source == "quest") {
                EXPECT_EQ(e.cash, 0);
                EXPECT_GT(e.medals, 0);
            } else if (e.source == "level") {
                EXPECT_GE(e.cash, 0);
                EXPECT_GE(e.medals, 0);
                EXPECT_EQ(e.healthPacks, 0);
            } else {
                EXPECT_EQ(e.source, "start");
                // Compared by address, so a second start entry later in the ledger fails even if
                // its figures are the same. The branch also catches a source the test does not
                // know.
                EXPECT_EQ(&e, &run.ledger.front());
            }
        }
        // Each attempt's balances are the ledger's after its level's entry; a win always pays.
        for (const LevelAttempt& attempt : run.attempts) {
            SCOPED_TRACE(fmt::format("level {} attempt {}", attempt.campaignLevel, attempt.attempt));
            // The level alone is not enough to find the entry, as a level may be tried several
            // times; the attempt number settles which one.
            const auto entry = std::find_if(run.ledger.begin(), run.ledger.end(), [&](const LedgerEntry& e) {
                return e.source == "level" && e.campaignLevel == attempt.campaignLevel && e.attempt == attempt.attempt;
            });
            if (entry == run.ledger.end()) {
                EXPECT_FALSE(attempt.won) << "a win with no reward";
                // A loss may have no entry, and then there is no balance to compare and the
                // iterator must not be read.
                continue;
            }
            EXPECT_EQ(entry->cashAfter, attempt.cash);
            EXPECT_EQ(entry->medalsAfter, attempt.medals);
        }
        EXPECT_EQ(run.attempts.back().cash, cash) << "nothing changed the balances after the last level";
        EXPECT_EQ(run.attempts.back().medals, medals);
    }
    // Gathered over all the runs, so one run need not show each source. Health packs used are not
    // asked for, as the bot may get by without one.
    for (const char* source : {"start", "level", "purchase", "quest", "video"}) EXPECT_TRUE(sources.contains(source)) << source;
}

TEST(Simulator, OneLevelIsPlayedAloneUntilWonAndOneRunIsRecordedAsReplayMatchesIt) {
    const testsupport::ScratchDir out("sim-one-level");
    SimOptions options;
    options.campaign = Campaign(0.2);
    options.campaign.onlyChapter = 1;
    options.campaign.onlyLevel = 3;
    options.campaign.maxAttempts = 2;
    options.runs = 3;
    options.jobs = 3;
    options.recordRun = 2;
    options.recordDir = out.Path();
    const SimResult result = Simulate(options);
    // A single level gives a single summary, at index 0, but its campaignLevel stays 3, its place
    // in the whole campaign.
    ASSERT_EQ(result.levels.size(), 1U);
    const LevelSummary& level = result.levels.front();
    EXPECT_EQ(level.title, "Supply Run");
    EXPECT_EQ(level.campaignLevel, 3);
    EXPECT_EQ(level.reached, 3);
    for (const CampaignRun& run : result.runs) {
        // The last attempt is read below, so a run without attempts must stop here. A run ends at
        // its first win or after two tries, and counts as finished when that last try was won.
        ASSERT_FALSE(run.attempts.empty());
        EXPECT_LE(run.attempts.size(), 2U);
        EXPECT_EQ(run.finished, run.attempts.back().won);
        for (const LevelAttempt& attempt : run.attempts) EXPECT_EQ(attempt.campaignLevel, 3);
    }

    // Only run 2 is recorded, and its replay plays the same game to its end.
    EXPECT_FALSE(fs::exists(out / "run-1.jsonl"));
    const Recording recording = Recording::Read(out / "run-2.jsonl");
    // The recording says which game to set up. The replayer is attached before the app starts, and
    // Run then plays it through.
    GameApp app(Replayer::GameFor(recording, FPSGAME_TEST_CONTENT_DIR));
    Replayer replayer(app, recording);
    app.Start();
    replayer.Run();
    EXPECT_FALSE(replayer.FirstDifference()) << replayer.Report();
    // Finding no difference would mean little if nothing had been compared, so more than two
    // digests must have matched.
    EXPECT_GT(replayer.DigestsMatched(), 2);
}

TEST(Simulator, AnUnknownLevelIsRefusedBeforeAnyRun) {
    SimOptions options;
    options.campaign = Campaign(0.5);
    // Chapter 9 lies past the three the campaign has, as the message says. The whole message is
    // compared, so a runtime_error from some other cause does not pass for the refusal.
    options.campaign.onlyChapter = 9;
    options.campaign.onlyLevel = 1;
    try {
        (void)Simulate(options);
        ADD_FAILURE() << "played level 9-1";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "--level 9-1: the campaign has no such level (it has 3 chapters)");
    }
}

}  // namespace
