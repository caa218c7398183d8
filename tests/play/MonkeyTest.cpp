// The monkey: its invariants catch what they say, its walks keep to lines the game takes, and a
// walk is a script that plays the same again.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "ConsoleGame.h"
#include "LevelDigest.h"
#include "frontend/Menu.h"
#include "play/Monkey.h"
#include "profile/StaticKey.h"

namespace {

// Matches by substring, so a case need give only the telling part of a fault, and other faults
// reported beside it do no harm.
bool Mentions(const std::vector<std::string>& faults, const std::string& part) {
    for (const std::string& fault : faults) {
        if (fault.find(part) != std::string::npos) return true;
    }
    return false;
}

// Each case brings a new game to the menu, requires it to be free of faults, breaks one thing and
// looks for the fault that should follow.
TEST(Monkey, EachInvariantCatchesItsFault) {
    struct Case {
        const char* name;
        std::function<void(GameApp&)> spoil;
        const char* want;
    };
    // The star case sits just past the limit: 35 levels of three stars hold 105, so 106 is one too
    // many. The accuracy case does the same with 100.5 against 100.
    const Case cases[] = {
        {"a negative balance", [](GameApp& app) { app.Prefs().SetInt(StaticKey::Cash, -1); }, "Cash is -1"},
        {"more stars than the levels hold", [](GameApp& app) { app.Prefs().SetInt(StaticKey::Star, 106); },
         "106 stars for 35 levels"},
        {"a level with four stars",
         [](GameApp& app) { app.Prefs().SetInt(StaticKey::StoryLevelStarsKey(1, 2), 4); }, "has 4 stars"},
        {"a gun equipped but not owned", [](GameApp& app) { app.Prefs().SetInt(StaticKey::GearPrimaryWeapon, 3); },
         "GearPrimaryWeapon is slot 3, a gun not owned"},
        {"quest medals paid without a claim", [](GameApp& app) { app.Prefs().SetInt(StaticKey::TotalMedals, 5); },
         "quests paid 5 medals for claims worth 0"},
        {"an accuracy above 100", [](GameApp& app) { app.Prefs().SetFloat(StaticKey::ShotAccuracy, 100.5f); },
         "the shot accuracy is 100.5"},
        {"a time scale of a half", [](GameApp& app) { app.GetEngine().Clock().SetTimeScale(0.5f); },
         "the time scale is 0.5"},
        {"two menu screens up",
         [](GameApp& app) { app.GetEngine().FindComponent<Menu>()->settingScreen->SetActive(true); },
         "2 menu screens are visible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps one case's damage out of the next.
        ConsoleGame game;
        // The menu has to be up before the damage is done: the last case uses the Menu component
        // it finds without testing the pointer.
        ASSERT_EQ(game.Run("click /AdsManager/GDPR/AcceptButton\nuntil-scene Menu\nframes 2\n"), 0) << game.TakeOutput();
        // With no faults before the damage, one found after it comes from the damage.
        EXPECT_EQ(Monkey::Invariants(game.app), std::vector<std::string>{});
        c.spoil(game.app);
        EXPECT_TRUE(Mentions(Monkey::Invariants(game.app), c.want)) << testing::PrintToString(Monkey::Invariants(game.app));
    }
}

TEST(Monkey, AWalkBreaksNothingAndPlaysTheSameAgainAsAScript) {
    for (const std::uint64_t seed : {1u, 5u}) {
        SCOPED_TRACE(seed);
        Monkey::Options options;
        options.seed = seed;
        options.events = 1500;
        // The walk and its replay get the same game seed, since the script holds only the lines
        // and not the random numbers behind them.
        ConsoleGame walked(seed);
        const Monkey::Result result = Monkey(walked.app, options).Run();
        ASSERT_FALSE(result.broken) << *result.broken;
        EXPECT_EQ(result.events, 1500);
        std::string script;
        // The console reads one command a line, so each recorded line gets its line break back.
        for (const std::string& line : result.lines) script += line + "\n";
        ConsoleGame replayed(seed);
        EXPECT_EQ(replayed.Run(script), 0) << replayed.TakeOutput();
        // Only the end states are compared. The digest starts with the frame count and the clock,
        // so a replay that ran a frame more or less fails here too.
        EXPECT_EQ(LevelDigest(replayed.app), LevelDigest(walked.app));
    }
}

// The result is filled in by hand and no game is played, so this checks only the printed text and
// the exit code of 1. The seed comes from the options; the fault and the lines come from the
// result.
TEST(Monkey, ABrokenWalkPrintsItsSeedWhatBrokeAndTheLinesThatBrokeIt) {
    Monkey::Result result;
    result.events = 2;
    result.broken = "after event 2 (\"frames 3\"): Cash is -1";
    result.lines = {"key back", "frames 3"};
    Monkey::Options options;
    options.seed = 9;
    std::ostringstream out;
    EXPECT_EQ(Monkey::Report(result, options, out), 1);
    EXPECT_EQ(out.str(), "monkey: seed 9, after event 2 (\"frames 3\"): Cash is -1\n"
                         "# the 2 lines that broke it: fpsgame run --fresh --seed 9 FILE\n"
                         "key back\nframes 3\n");
}

}  // namespace
