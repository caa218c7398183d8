// The front end's builders: the main menu header with its pending quest rewards, and the
// lifetime statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;
using testsupport::Quest;

// The catalogue gets its three quests before Start, which fixes the quest indexes 0 to 2 used
// below. A test then writes the profile, runs a builder as an input and reads the widgets' text.
// The builders take their numbers from the profile on each run, so one menu serves many cases.
class MenuBuildersTest : public ::testing::Test {
protected:
    MenuBuildersTest() {
        game.catalogue.quests = {Quest(Quests::questType::Kill, 10, 1), Quest(Quests::questType::HeadShot, 5, 1),
                                 Quest(Quests::questType::Level, 2, 1)};
        game.Start();
    }

    std::string Text(const char* widget) { return game.Text(widget); }
    // Fills the header at once and also schedules a second count of the rewards one second later,
    // which the timing tests below rely on.
    void Header() {
        game.Input([&] { game.Ui().GameMenuScreenUI(); });
    }
    // Overwrites the count by hand, so that a later recount can be told from a text nobody
    // touched.
    void SetPending(const char* text) { game.At("MenuClaimRewardText").GetComponent<platform::UiText>()->text = text; }

    MenuWorld game;
};

TEST_F(MenuBuildersTest, HeaderShowsBalancesStarsOutOf105AndTheRewardsWaiting) {
    struct Case {
        int stars;
        std::vector<int> completed, claimed;  // quest indexes flagged
        const char* starsText;
        const char* pending;
        bool indicator;
    };
    // The pending count is the completed quests that are not yet claimed: three completed and one
    // claimed leave 2. The indicator shows only when the count is above zero. The stars text ends
    // in a space, which the comparison includes.
    const std::vector<Case> cases = {
        {0, {}, {}, "0/105 ", "0", false},
        {12, {0}, {}, "12/105 ", "1", true},
        {105, {0, 1, 2}, {1}, "105/105 ", "2", true},
        {3, {0, 2}, {0, 2}, "3/105 ", "0", false},  // every completed quest claimed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starsText);
        // All cases share one profile, so flags left by the previous case would add to this count.
        for (int q = 0; q < 3; ++q) {
            game.world.Prefs().SetInt(StaticKey::QuestCompletedKey(q), 0);
            game.world.Prefs().SetInt(StaticKey::RewardClaimedKey(q), 0);
        }
        for (const int q : c.completed) game.world.Prefs().SetInt(StaticKey::QuestCompletedKey(q), 1);
        for (const int q : c.claimed) game.world.Prefs().SetInt(StaticKey::RewardClaimedKey(q), 1);
        game.world.Prefs().SetInt(StaticKey::Star, c.stars);
        // Medals and cash are derived from the stars to differ from them: 12 stars go with 13
        // medals and 120 cash, so a widget reading the wrong key is noticed.
        game.world.Prefs().SetInt(StaticKey::Medal, c.stars + 1);
        game.world.Prefs().SetInt(StaticKey::Cash, c.stars * 10);
        Header();
        EXPECT_EQ(Text("MenuStarsText"), c.starsText);
        EXPECT_EQ(Text("MenuMedalText"), std::to_string(c.stars + 1));
        EXPECT_EQ(Text("MenuCashText"), std::to_string(c.stars * 10));
        EXPECT_EQ(Text("MenuClaimRewardText"), c.pending);
        EXPECT_EQ(game.At("MenuClaimReward").ActiveSelf(), c.indicator);
    }
}

TEST_F(MenuBuildersTest, EveryHeaderFillCountsTheRewardsOnceMoreASecondLater) {
    Header();  // run A, due at 1.0 s
    game.world.RunSeconds(0.5);
    Header();  // run B, due at 1.5 s
    // Set after both fills, when the header still counts 0. Only a delayed count can therefore
    // turn the text into "1".
    game.world.Prefs().SetInt(StaticKey::QuestCompletedKey(1), 1);
    SetPending("stale");
    // The clock reaches 0.95 s, just short of run A. The next step takes it to 1.05 s, past run A
    // but well before run B at 1.5 s.
    game.world.RunSeconds(0.45);
    EXPECT_EQ(Text("MenuClaimRewardText"), "stale");
    game.world.RunSeconds(0.1);
    EXPECT_EQ(Text("MenuClaimRewardText"), "1") << "run A";
    EXPECT_TRUE(game.At("MenuClaimReward").ActiveSelf());
    SetPending("stale");
    // Now at 1.55 s. The text was made stale again after run A, so this "1" can only come from run
    // B.
    game.world.RunSeconds(0.5);
    EXPECT_EQ(Text("MenuClaimRewardText"), "1") << "run B";
    SetPending("stale");
    game.world.RunSeconds(2);
    EXPECT_EQ(Text("MenuClaimRewardText"), "stale") << "each run counts once and ends";
}

TEST_F(MenuBuildersTest, TheDelayedCountWaitsOnGameTime) {
    Header();
    game.world.Engine().Clock().SetTimeScale(0.0f);
    SetPending("stale");
    // Three seconds of frames would be plenty for the recount if it ran on real time.
    game.world.RunSeconds(3);
    EXPECT_EQ(Text("MenuClaimRewardText"), "stale");
    game.world.Engine().Clock().SetTimeScale(1.0f);
    // The full second is still to run, as the clock stopped right after the fill; 1.1 s passes it
    // with a small margin. No quest is completed, hence "0".
    game.world.RunSeconds(1.1);
    EXPECT_EQ(Text("MenuClaimRewardText"), "0");
}

TEST_F(MenuBuildersTest, StatisticsShowTheLifetimeRecordInItsFormats) {
    struct Case {
        float accuracy, longest;
        int playTime;
        const char *accuracyText, *longestText, *playTimeText;
    };
    // Accuracy is cut towards zero, so 99.99 shows 99 and -0.5 shows 0. The distance keeps seven
    // significant digits, 123.456789 becoming 123.4568, and a million is written without an
    // exponent. The time wraps at a day: 90000 s less 86400 s leaves 3600 s, shown as 01:00:00.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 0, "0", "0", "00:00:00"},
        {87.9f, 35.5f, 3725, "87", "35.5", "01:02:05"},                 // 1 h 2 min 5 s
        {100.0f, 123.456789f, 90000, "100", "123.4568", "01:00:00"},   // 25 h: the day is dropped
        {99.99f, 1000000.0f, 86399, "99", "1000000", "23:59:59"},
        {-0.5f, 0.1f, 2 * 86400 + 61, "0", "0.1", "00:01:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playTimeText);
        game.world.Prefs().SetFloat(StaticKey::ShotAccuracy, c.accuracy);
        game.world.Prefs().SetFloat(StaticKey::LongestShot, c.longest);
        game.world.Prefs().SetInt(StaticKey::GamePlayTime, c.playTime);
        game.Input([&] { game.Ui().GameScoreScreenUI(); });
        EXPECT_EQ(Text("ScoreOverallAccuracyText"), c.accuracyText);
        EXPECT_EQ(Text("ScoreLongestShotDistanceText"), c.longestText);
        EXPECT_EQ(Text("ScoreTotalTimePlayedText"), c.playTimeText);
    }
}

// Every counter has a different value, so swapped keys would show. The medal balance of 14 and the
// lifetime total of 9 are separate entries, and negative cash keeps its sign.
TEST_F(MenuBuildersTest, StatisticsShowTheCountersAsStored) {
    game.world.Prefs().SetInt(StaticKey::Medal, 14);
    game.world.Prefs().SetInt(StaticKey::Cash, -30);
    game.world.Prefs().SetInt(StaticKey::TotalEnemyKillShot, 120);
    game.world.Prefs().SetInt(StaticKey::TotalEnemyKillHeadShot, 45);
    game.world.Prefs().SetInt(StaticKey::TotalMedals, 9);
    game.Input([&] { game.Ui().GameScoreScreenUI(); });
    EXPECT_EQ(Text("ScoreMedalText"), "14");
    EXPECT_EQ(Text("ScoreCashText"), "-30");
    EXPECT_EQ(Text("ScoreTotalKillsText"), "120");
    EXPECT_EQ(Text("ScoreTotalHeadShotsText"), "45");
    EXPECT_EQ(Text("ScoreTotalMedalsText"), "9");
}

TEST_F(MenuBuildersTest, AnAccuracyBeyondTheIntRangeIsShownWithoutOverflow) {
    // Only a damaged profile holds such a value; its conversion must still be defined.
    game.world.Prefs().SetFloat(StaticKey::ShotAccuracy, 1e20f);
    game.Input([&] { game.Ui().GameScoreScreenUI(); });
    // The value is held at the largest 32-bit int. Converting a float outside the int range
    // directly is undefined behaviour in C++, so the limit has to be applied before the
    // conversion.
    EXPECT_EQ(Text("ScoreOverallAccuracyText"), "2147483647");
}

}  // namespace
