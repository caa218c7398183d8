// The bot plays like a person: it sees only inside its view and remembers what it saw, hears
// what the enemies hear, never walks toward an enemy it has neither seen nor heard (it
// explores), fires a slow gun only once its aim is good enough for the gun's spread, weighs guns
// by its own skill, and more skill never plays worse (over a skill grid, with intervals).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/Arena.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "level/GameController.h"
#include "platform/world/NavigationCache.h"
#include "play/Bot.h"
#include "play/BotSenses.h"
#include "play/BotTraits.h"
#include "play/Campaign.h"
#include "play/GameApp.h"
#include "play/ScriptConsole.h"
#include "play/Simulator.h"
#include "play/SimulatorStats.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec3;

TEST(BotSenses, ItSeesOnlyInsideTheViewTheScreenShows) {
    const Vec3 eye{0.0f, 1.6f, 0.0f};
    struct Row {
        const char* what;
        double yaw, pitch;
        Vec3 point;
        bool seen;
    };
    const Row rows[] = {
        {"ahead", 0, 0, {0, 1.6f, 10}, true},
        {"behind (once seen, as the whole arena was)", 0, 0, {0, 1.6f, -10}, false},
        {"just inside the left edge", 0, 0, {-10.0f * std::tan(47.0f * 3.14159265f / 180.0f), 1.6f, 10}, true},
        {"just past the left edge", 0, 0, {-10.0f * std::tan(49.0f * 3.14159265f / 180.0f), 1.6f, 10}, false},
        {"just past the right edge", 0, 0, {10.0f * std::tan(49.0f * 3.14159265f / 180.0f), 1.6f, 10}, false},
        {"beside, looking that way", 90, 0, {10, 1.6f, 0}, true},
        {"the heading wraps at 360", 350, 0, {-1, 1.6f, 10}, true},
        {"high above the view", 0, 0, {0, 1.6f + 10.0f * std::tan(40.0f * 3.14159265f / 180.0f), 10}, false},
        {"high above, looking up", 0, 30, {0, 1.6f + 10.0f * std::tan(40.0f * 3.14159265f / 180.0f), 10}, true},
    };
    for (const Row& r : rows) EXPECT_EQ(InView(eye, r.yaw, r.pitch, r.point), r.seen) << r.what;
}

TEST(BotSenses, ItRemembersWhatItSawOrHeardForAWhileAndGoesToTheLatest) {
    BotMemory memory;
    EXPECT_FALSE(memory.Lead()) << "knowing of nothing, it has nowhere to go";
    memory.Saw(2, {5, 0, 5}, 1.0);
    memory.Heard({-8, 0, 3}, 2.0);
    ASSERT_TRUE(memory.Lead());
    EXPECT_EQ(memory.Lead()->enemy, -1) << "the latest: the noise";
    memory.Saw(2, {6, 0, 6}, 3.0);
    EXPECT_EQ(memory.Lead()->enemy, 2);
    EXPECT_EQ(memory.Lead()->where.x, 6.0f) << "where the enemy was seen last";
    EXPECT_TRUE(memory.EverSaw(2));
    EXPECT_FALSE(memory.EverSaw(1));
    memory.Drop(2);
    EXPECT_EQ(memory.Lead()->enemy, -1);
    memory.Searched({-7, 0, 3}, 2.5f);
    EXPECT_FALSE(memory.Lead()) << "where it went to look and found nothing";
    memory.Heard({1, 0, 1}, 10.0);
    memory.Forget(14.9, 5.0);
    EXPECT_TRUE(memory.Lead());
    memory.Forget(15.1, 5.0);
    EXPECT_FALSE(memory.Lead()) << "forgotten after its memory's span";
    EXPECT_TRUE(memory.EverSaw(2)) << "what it forgot the place of, it still knows it saw";
}

TEST(BotTraits, EveryTraitMovesOneWayWithSkillWithNoStep) {
    // A switch between neighbouring skills shows as a jump far above the grid's step.
    constexpr int kSteps = 200;
    BotTraits before = BotTraits::For(0.0);
    for (int i = 1; i <= kSteps; ++i) {
        const BotTraits t = BotTraits::For(static_cast<double>(i) / kSteps);
        SCOPED_TRACE(t.skill);
        const std::pair<double, double> pairs[] = {
            {before.aimErrorDegrees, t.aimErrorDegrees},       {before.reactionSeconds, t.reactionSeconds},
            {-before.turnDegreesPerSecond, -t.turnDegreesPerSecond}, {-before.fightDistance, -t.fightDistance},
            {-before.strafe, -t.strafe},                       {-before.coverHealth, -t.coverHealth},
            {-before.grenadeChance, -t.grenadeChance},         {-before.memorySeconds, -t.memorySeconds},
            {-before.scanDegrees, -t.scanDegrees},
        };
        for (const auto& [was, is] : pairs) {
            EXPECT_LE(is, was) << "a trait went the other way";
            EXPECT_LT(was - is, 3.0 * std::abs(was) / kSteps + 3.0) << "a trait jumped";
        }
        before = t;
    }
    EXPECT_EQ(BotTraits::For(std::nan("")).skill, 0.0);
    EXPECT_EQ(BotTraits::For(2.0).skill, 1.0);
}

TEST(BotTraits, ASlowGunFiresWhenTheAimIsGoodEnoughForItsSpreadAndGunsWeighByTheSkill) {
    // A target 1 degree across: a round of a cone of 0.1 degrees lands while the aim is within
    // 0.9 of its middle, and a cone wider than the target lands a share of its rounds.
    struct Row {
        double offset, target, spread, share;
    };
    const Row rows[] = {
        {0.0, 1.0, 0.1, 1.0},  {0.85, 1.0, 0.1, 1.0}, {1.2, 1.0, 0.1, 0.0},   {0.0, 1.0, 2.0, 0.25},
        {3.5, 1.0, 2.0, 0.0},  {0.0, 0.0, 1.0, 0.0},  {1.0, 1.0, 1e-9, 0.5},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(RoundOnTarget(r.offset, r.target, r.spread), r.share, 0.02)
            << r.offset << " off a target of " << r.target << " with a spread of " << r.spread;
    }
    // Between the two edges the share falls steadily.
    for (double off = 0.0; off < 3.0; off += 0.05) {
        EXPECT_GE(RoundOnTarget(off, 1.0, 2.0) + 1e-9, RoundOnTarget(off + 0.05, 1.0, 2.0)) << off;
    }

    // A precise slow rifle against a spraying submachine gun: the sharper the player, the more
    // the rifle is worth beside it.
    const BotGun rifle{.damage = 140, .pellets = 1, .fireRate = 0.8f, .spread = 0.1f, .range = 400, .clip = 5,
                       .reloadSeconds = 3.2f};
    const BotGun smg{.damage = 20, .pellets = 1, .fireRate = 12, .spread = 2.5f, .range = 80, .clip = 25,
                     .reloadSeconds = 1.8f};
    double before = 0.0;
    for (const double skill : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const BotTraits t = BotTraits::For(skill);
        const double ratio = ExpectedDamagePerSecond(t, rifle) / ExpectedDamagePerSecond(t, smg);
        EXPECT_GT(ratio, before) << skill;
        before = ratio;
    }
    const BotGun shortGun{.damage = 16, .pellets = 8, .fireRate = 1.2f, .spread = 5, .range = 5, .clip = 8,
                          .reloadSeconds = 2.8f};
    EXPECT_EQ(ExpectedDamagePerSecond(BotTraits::For(0.5), shortGun), 0.0) << "a gun that does not reach";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped content with chapter 1's first level holding one enemy, standing at `where` and
// facing `yaw`, that neither sees nor hears (it stands idle and never shoots), written into `dir`.
void WriteOneQuietEnemyAt(const fs::path& dir, const Vec3& where, float yaw) {
    fs::copy(FPSGAME_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path file = dir / "scenes" / "Chapter1.json";
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadAll(file));
    bool changed = false;
    for (auto& object : scene["objects"]) {
        if (object["name"] != "AllLevels") continue;
        for (auto& child : object["children"][1]["children"]) {
            if (child["name"] != "LevelEnemy") continue;
            child["children"] = nlohmann::ordered_json::array({{{"name", "Enemy1"},
                                                               {"use", "Enemy"},
                                                               {"position", {where.x, where.y, where.z}},
                                                               {"rotation", {0, yaw, 0}},
                                                               {"components",
                                                                {{"EnemyNpc", {{"sightRange", 0.1}, {"hearingRange", 0.1}}}}}}});
            changed = true;
        }
    }
    ASSERT_TRUE(changed);
    std::ofstream(file) << scene.dump(1);
}

// A game on chapter 1's first level, a bot of `skill` in it, stepped frame by frame.
struct BotInALevel {
    BotInALevel(const fs::path& content, double skill)
        : app(Options(content)), console(app, out), bot(app, console, skill, 5) {
        app.Start();
        for (const char* line : {"setpref AcceptPolicy int 1", "frames 1", "setpref LastStoryIndex int 0",
                                 "setpref LevelToPlay int 1", "load Chapter1", "frames 2"}) {
            console.Execute(line, 0);
        }
        bot.BeginLevel();
    }
    static GameApp::Options Options(const fs::path& content) {
        GameApp::Options options;
        options.freshProfile = true;
        options.contentDir = content;
        return options;
    }
    void Frame() {
        bot.Frame();
        app.GetEngine().Frame();
    }
    [[nodiscard]] bool Won() {
        const GameController* c = app.GetEngine().FindComponent<GameController>();
        return c != nullptr && c->gameCompleteScreen && c->gameCompleteScreen->ActiveSelf();
    }
    [[nodiscard]] combat::EnemyNpc& Enemy() { return *combat::Combatants::LevelEnemies(app.GetEngine()).at(0); }

    std::ostringstream out;
    GameApp app;
    ScriptConsole console;
    Bot bot;
};

constexpr int kFramesPerSecond = 60;
// Behind the first level's high wall of cover (x 3.5 to 8.5, z -2.3 to -1.7, 3 high): hidden
// from the player's start (0, 0, -15), which faces +z, and 15 m from it, within hearing.
constexpr Vec3 kBehindTheCover{6.0f, 0.0f, -0.9f};

TEST(BotPlay, AnEnemyItNeitherSawNorHeardIsFoundByExploringNotWalkedTo) {
    const testsupport::ScratchDir content("bot-quiet-enemy");
    WriteOneQuietEnemyAt(content.Path(), kBehindTheCover, 180.0f);
    BotInALevel game(content.Path(), 1.0);
    int explored = 0;
    int frame = 0;
    for (; frame < 60 * kFramesPerSecond && !game.Won(); ++frame) {
        game.Frame();
        const Bot::Intent intent = game.bot.CurrentIntent();
        if (!game.bot.HasSeen(0) && !game.bot.HasHeard()) {
            EXPECT_TRUE(intent == Bot::Intent::Explore || intent == Bot::Intent::Idle)
                << "frame " << frame << ": it went for an enemy it did not know of";
            explored += intent == Bot::Intent::Explore ? 1 : 0;
        }
    }
    EXPECT_TRUE(game.Won()) << "exploring, it found and beat the enemy";
    EXPECT_TRUE(game.bot.HasSeen(0));
    EXPECT_GT(explored, 10) << "it looked about before it saw the enemy";
}

TEST(BotPlay, ANoiseItHearsTurnsItToLookThereAndWhatItSeesItRemembers) {
    const testsupport::ScratchDir content("bot-heard-enemy");
    WriteOneQuietEnemyAt(content.Path(), kBehindTheCover, 180.0f);
    BotInALevel game(content.Path(), 0.5);
    for (int frame = 0; frame < kFramesPerSecond / 2; ++frame) game.Frame();
    ASSERT_FALSE(game.bot.HasSeen(0)) << "the enemy came into view before the noise: move it";
    ASSERT_FALSE(game.bot.HasHeard());
    // A shot where the enemy stands, as its own would sound.
    combat::Arena* arena = combat::Arena::Active(game.app.GetEngine());
    ASSERT_NE(arena, nullptr);
    arena->MakeNoise(game.Enemy().Feet() + Vec3{0.0f, combat::EnemyNpc::kEyeHeight, 0.0f}, combat::EnemyNpc::kShotNoiseRadius);
    for (int frame = 0; frame < kFramesPerSecond / 5; ++frame) game.Frame();
    EXPECT_TRUE(game.bot.HasHeard());
    EXPECT_EQ(game.bot.CurrentIntent(), Bot::Intent::Investigate) << "it goes to where the noise came from";
    int frame = 0;
    for (; frame < 20 * kFramesPerSecond && !game.bot.HasSeen(0); ++frame) game.Frame();
    EXPECT_TRUE(game.bot.HasSeen(0)) << "and saw the enemy there";
}

// Run i's first try at a level, win or loss, for each skill of a grid: the same seeds at every
// skill, so the outcomes pair up by run.
std::vector<std::vector<bool>> FirstTries(const std::vector<double>& skills, const std::vector<std::pair<int, int>>& levels,
                                          int runs) {
    std::vector<std::vector<bool>> won;
    auto navigation = std::make_shared<platform::world::NavigationCache>();
    for (const double skill : skills) {
        std::vector<bool> outcomes;
        for (const auto& [chapter, level] : levels) {
            SimOptions options;
            options.campaign.contentDir = FPSGAME_TEST_CONTENT_DIR;
            options.campaign.skill = skill;
            options.campaign.navigation = navigation;
            options.campaign.onlyChapter = chapter;
            options.campaign.onlyLevel = level;
            options.campaign.maxAttempts = 1;
            options.runs = runs;
            options.jobs = 4;
            for (const CampaignRun& run : Simulate(options).runs) outcomes.push_back(run.attempts.at(0).won);
        }
        won.push_back(outcomes);
    }
    return won;
}

// Checks that the win rate never falls significantly from a skill of the grid to the next one
// up (McNemar's exact test on the paired runs, Holm-corrected over the grid), and rises
// significantly from its lowest to its highest; prints each skill's rate with its interval.
void ExpectMoreSkillNeverPlaysWorse(const std::vector<double>& skills, const std::vector<std::vector<bool>>& won) {
    std::vector<double> falls;
    for (std::size_t s = 0; s < skills.size(); ++s) {
        int wins = 0;
        for (const bool w : won[s]) wins += w ? 1 : 0;
        const simstats::Interval w = simstats::Wilson(wins, static_cast<int>(won[s].size()));
        std::cout << fmt::format("skill {:.2f}: won {} of {} first tries, {:.2f} [{:.2f}, {:.2f}]\n", skills[s], wins,
                                 won[s].size(), static_cast<double>(wins) / won[s].size(), w.lo, w.hi);
        if (s == 0) continue;
        simstats::Paired paired;
        for (std::size_t i = 0; i < won[s].size(); ++i) paired.Add(won[s - 1][i], won[s][i]);
        falls.push_back(paired.firstOnly > paired.secondOnly ? simstats::McNemarExact(paired) : 1.0);
    }
    const simstats::Holm holm = simstats::HolmStepDown(falls);
    for (std::size_t i = 0; i < falls.size(); ++i) {
        EXPECT_FALSE(holm.significant[i]) << "skill " << skills[i + 1] << " plays significantly worse than "
                                          << skills[i] << " (p = " << holm.adjusted[i] << ")";
    }
    simstats::Paired ends;
    for (std::size_t i = 0; i < won.front().size(); ++i) ends.Add(won.front()[i], won.back()[i]);
    EXPECT_GT(simstats::PairedDifference(ends).lo, 0.0) << "the sharpest player is not significantly better";
}

TEST(BotPlay, MoreSkillNeverPlaysWorseOnAHardLevel) {
    const std::vector<double> skills = {0.0, 0.5, 1.0};
    ExpectMoreSkillNeverPlaysWorse(skills, FirstTries(skills, {{3, 9}}, 24));
}

// The long form, run by scripts/test (FPSGAME_LONG_TESTS=1): a fine grid over three levels.
TEST(BotPlay, LongMoreSkillNeverPlaysWorseOverAFineGrid) {
    if (std::getenv("FPSGAME_LONG_TESTS") == nullptr) GTEST_SKIP() << "set FPSGAME_LONG_TESTS=1 to run it";
    std::vector<double> skills;
    for (int i = 0; i <= 10; ++i) skills.push_back(i / 10.0);
    ExpectMoreSkillNeverPlaysWorse(skills, FirstTries(skills, {{2, 6}, {3, 3}, {3, 9}}, 60));
}

}  // namespace
