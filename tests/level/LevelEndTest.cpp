/*
 * Plays a level to its win or its loss and checks which result screen appears, what stops with it
 * and what reaches the stored profile. The tests act on the level through LevelWorld's Input, with
 * a kill, a hurt player or a direct call on the controller, and then run the world until the
 * result is due. Stored gathers the profile values into one Result, so a single comparison covers
 * both what was credited and what had to stay as it was. The later tests end the same level twice
 * and expect the first end alone to count.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/Combatants.h"
#include "level/LevelWorld.h"
#include "profile/StaticKey.h"

namespace leveltest {
namespace {

using combat::Combatants;

// A stored accuracy of 40 averaged with a level that spent none of its 126 rounds on 3 enemies.
const float kAccuracyNoRoundSpent = (40.0f + 126.0f / 123.0f * 100.0f) * 0.5f;

// The profile values a level's result writes.
struct Result {
    // Stored and the expected literals in the tests fill these by position, so a field added or
    // moved here has to be changed in each of them too.
    int cash, medals, stars, levelStars, kills, headShots, completed;
    float accuracy;
    // Compares the accuracy exactly, with no tolerance, which is why the expected value is a
    // constant worked out in float: 126 / 123 * 100 is about 102.44, and its mean with 40 is about
    // 71.22.
    friend bool operator==(const Result&, const Result&) = default;
};

// gtest finds this by its name and argument type and uses it to print a Result in a failed
// comparison, in place of raw bytes.
void PrintTo(const Result& r, std::ostream* out) {
    *out << "cash " << r.cash << ", medals " << r.medals << ", stars " << r.stars << ", level stars " << r.levelStars
         << ", kills " << r.kills << ", head shots " << r.headShots << ", completed " << r.completed << ", accuracy "
         << r.accuracy;
}

// Reads the stars and the completed count of story 0 and, for the stars, its level 0, so it fits
// tests that play the first level.
Result Stored(LevelWorld& level) {
    return {level.Pref(StaticKey::Cash),
            level.Pref(StaticKey::Medal),
            level.Pref(StaticKey::Star),
            level.Pref(StaticKey::StoryLevelStarsKey(0, 0)),
            level.Pref(StaticKey::TotalEnemyKillShot),
            level.Pref(StaticKey::TotalEnemyKillHeadShot),
            level.Pref(StaticKey::StoryLevelCompletedKey(0)),
            level.PrefFloat(StaticKey::ShotAccuracy)};
}

// A profile with some history, so that a result shows as a change.
void SeedProfile(LevelWorld& level) {
    // Values that differ from what a win writes, so adding can be told from replacing: the level's
    // 1 star becomes 3, while the star total goes from 10 to 13.
    auto& prefs = level.world.Prefs();
    prefs.SetInt(StaticKey::Cash, 1000);
    prefs.SetInt(StaticKey::Medal, 5);
    prefs.SetInt(StaticKey::Star, 10);
    prefs.SetInt(StaticKey::StoryLevelStarsKey(0, 0), 1);
    prefs.SetInt(StaticKey::TotalEnemyKillShot, 20);
    prefs.SetInt(StaticKey::TotalEnemyKillHeadShot, 4);
    prefs.SetFloat(StaticKey::ShotAccuracy, 40.0f);
}

// Names the player's object as the one who killed, so the death counts towards the player's kills;
// "NeckHead" as the body part makes it a head shot as well.
void Kill(LevelWorld& level, int enemy, const char* body = "Chest") {
    level.Input([&] { Combatants::KillEnemy(level.world.Engine(), enemy, body, 5.0f, &level.At("/Player")); });
}

void ExpectResultScreenFreezesPlay(LevelWorld& level) {
    // Shared by wins and losses. The music check needs both halves: a volume of 0 while a current
    // track is still there.
    EXPECT_EQ(level.TimeScale(), 0.0f);
    EXPECT_FALSE(level.Shown("/Canvas/HUD"));
    for (const char* aid : {"/Canvas/PlayerUi/PainFade", "/Canvas/PlayerUi/Crosshair", "/Canvas/PlayerUi/Hitmarker"}) {
        EXPECT_FALSE(level.Shown(aid)) << aid;
    }
    EXPECT_EQ(level.world.Sound().GlobalMusicVolume(), 0.0f);
    EXPECT_TRUE(level.world.Sound().CurrentMusic()) << "paused, not stopped";
}

TEST(LevelEnd, LastDeathWinsTheLevelAndItsResultShowsTwoSecondsLater) {
    LevelWorld level;
    SeedProfile(level);
    level.PlayLevel();
    level.Input([&] { level.Controller().levelTime = 51.0f; });
    Kill(level, 0, "NeckHead");
    // The null killer makes this a death for the level but not a kill for the player. Of the three
    // enemies only two are credited below, so the kills go from 20 to 22.
    level.Input([&] { level.Controller().NPCDie("Blast", 0.0f, nullptr); });  // somebody else's kill
    level.world.RunSeconds(3.0);
    EXPECT_FALSE(level.Shown("/Canvas/CompleteScreen")) << "one enemy is still alive";
    EXPECT_EQ(Stored(level).cash, 1000);

    Kill(level, 2);
    // The two seconds are 120 frames of a sixtieth each. Stopping at 119 pins the last frame
    // without a result, and the single frame after it has to bring the screen and the commit
    // together.
    level.world.RunFrames(119);
    EXPECT_FALSE(level.Shown("/Canvas/CompleteScreen"));
    EXPECT_EQ(level.TimeScale(), 1.0f) << "the level goes on during the wait";
    EXPECT_EQ(level.world.Prefs().durableCommits, 0);
    level.world.RunFrames(1);
    EXPECT_TRUE(level.Shown("/Canvas/CompleteScreen"));
    EXPECT_EQ(level.world.Prefs().durableCommits, 1) << "the result is stored for good by the frame that shows it";
    EXPECT_FALSE(level.Shown("/Canvas/FailScreen"));
    ExpectResultScreenFreezesPlay(level);

    // 46 s left at the result (51 less the 3 s waited and the 2 s of the end): 40 for time.
    EXPECT_EQ(level.Controller().timeBouns, 40);
    // The parts add up to 650, which takes the seeded 1000 cash to the 1650 expected on the next
    // line.
    EXPECT_EQ(level.Controller().totalBouns, 500 + 10 + 100 + 40);
    EXPECT_EQ(Stored(level), (Result{1650, 7, 13, 3, 22, 5, 1, kAccuracyNoRoundSpent}));
}

TEST(LevelEnd, WinningOpensTheNextLevelOfTheStoryUnlessItIsTheLast) {
    struct Case {
        int levelToPlay;
        std::optional<int> completed;
        int expected;
    };
    // On the first two levels the completed count rises to the level played but never drops: level
    // 1 with 2 stored stays at 2. Level 3 is the story's last, so a stored 0 stays 0. An empty
    // value leaves the key unset and shows as -1 in the trace.
    for (const Case& c : {Case{1, std::nullopt, 1}, Case{1, 1, 1}, Case{1, 2, 2}, Case{2, 1, 2}, Case{3, 0, 0},
                          Case{3, std::nullopt, 0}}) {
        SCOPED_TRACE(testing::Message() << "LevelToPlay " << c.levelToPlay << ", completed "
                                        << c.completed.value_or(-1));
        LevelWorld level;
        level.world.Prefs().SetInt(StaticKey::LevelToPlay, c.levelToPlay);
        // LevelToPlay counts from 1, while this index and the one in the star key count from 0.
        level.world.Prefs().SetInt(StaticKey::LastLevelIndexKey(0), c.levelToPlay - 1);
        if (c.completed) level.world.Prefs().SetInt(StaticKey::StoryLevelCompletedKey(0), *c.completed);
        level.PlayLevel();
        level.Input([&] { level.Controller().LevelComplete(); });
        level.world.RunSeconds(GameController::kResultScreenDelaySeconds);

        EXPECT_EQ(level.Pref(StaticKey::StoryLevelCompletedKey(0)), c.expected);
        EXPECT_EQ(level.Pref(StaticKey::StoryLevelStarsKey(0, c.levelToPlay - 1)), 3) << "stars stored in any case";
        // The profile is not seeded here, so the cash is the level's total and nothing else.
        EXPECT_EQ(level.Pref(StaticKey::Cash), level.Controller().totalBouns);
        EXPECT_EQ(level.Controller().levelBouns, level.levels[static_cast<std::size_t>(c.levelToPlay - 1)].levelCashReward);
    }
}

TEST(LevelEnd, LostLevelShowsItsScreenAndStoresNothing) {
    enum class Loss { TimeUp, PlayerDies, Reported };
    for (Loss loss : {Loss::TimeUp, Loss::PlayerDies, Loss::Reported}) {
        SCOPED_TRACE(static_cast<int>(loss));
        LevelWorld level;
        SeedProfile(level);
        level.PlayLevel();
        // Two of the three enemies: the level has kills to lose, but one enemy is left alive so
        // that it is not won first.
        Kill(level, 0, "NeckHead");
        Kill(level, 1);
        // Taken after the kills, so that the comparison below shows what the loss itself stores.
        const Result before = Stored(level);
        switch (loss) {
            // Half a second of countdown leaves 2.5 s of the 3 s run below for the result to
            // appear.
            case Loss::TimeUp: level.Input([&] { level.Controller().levelTime = 0.5f; }); break;
            case Loss::PlayerDies: level.Input([&] { Combatants::HurtPlayer(level.world.Engine(), 150.0f); }); break;
            case Loss::Reported: level.Input([&] { level.Controller().LevelFaild(); }); break;
        }
        level.world.RunSeconds(3.0);

        EXPECT_TRUE(level.Shown("/Canvas/FailScreen"));
        EXPECT_FALSE(level.Shown("/Canvas/CompleteScreen"));
        ExpectResultScreenFreezesPlay(level);
        EXPECT_EQ(Stored(level), before);
        EXPECT_EQ(level.Pref(StaticKey::LevelKillShot), 2) << "counted during play, never added to the totals";
        EXPECT_EQ(level.world.Prefs().durableCommits, 0) << "a lost level has nothing to wait for";
    }
}

// Regression: the timer reports the loss on every frame at 0 and the kit reports deaths and the
// player's death whatever happened before; only the first end of a level may count. A later end
// routine waits on a clock that the first result screen stopped, so each case also lets the clock
// run again, as leaving for the menu does, before looking at what was shown and stored.

void RunPastTheResult(LevelWorld& level) {
    // One second more than the delay, so the first result is up and has stopped the clock before
    // the time scale is set back. The second run then gives a wrongly started second end its full
    // wait.
    level.world.RunSeconds(GameController::kResultScreenDelaySeconds + 1.0);
    level.world.Engine().Clock().SetTimeScale(1.0f);
    level.world.RunSeconds(GameController::kResultScreenDelaySeconds + 1.0);
}

TEST(LevelEnd, RepeatedEndCallsAfterAWinCreditTheLevelOnce) {
    LevelWorld level;
    SeedProfile(level);
    level.PlayLevel();
    Kill(level, 0);
    Kill(level, 1);
    Kill(level, 2);
    // Both calls come after the third kill has already won the level, and before its result is
    // shown.
    level.Input([&] {
        level.Controller().NPCDie("Chest", 1.0f, nullptr);  // a death more than the level had
        level.Controller().LevelComplete();
    });
    RunPastTheResult(level);

    const int total = level.Controller().totalBouns;
    // Crediting twice would give 9 medals and 16 stars. The kills are 23 because the extra death
    // has no killer, and the head shots stay at 4 because the three were hit in the chest. The
    // total is read from the controller, as its time part depends on the time left.
    EXPECT_EQ(Stored(level), (Result{1000 + total, 7, 13, 3, 23, 4, 1, kAccuracyNoRoundSpent}));
}

TEST(LevelEnd, WinFollowedByThePlayersDeathShowsOnlyTheWin) {
    LevelWorld level;
    level.PlayLevel();
    level.Input([&] { level.Controller().LevelComplete(); });
    // Half of the two-second wait, so the player dies while the win is decided but not yet shown.
    level.world.RunSeconds(1.0);
    level.Input([&] { Combatants::HurtPlayer(level.world.Engine(), 500.0f); });
    RunPastTheResult(level);

    EXPECT_TRUE(level.Shown("/Canvas/CompleteScreen"));
    EXPECT_FALSE(level.Shown("/Canvas/FailScreen"));
    EXPECT_EQ(level.Controller().healthBouns, 0) << "scored with the health left at the result";
    EXPECT_EQ(level.Pref(StaticKey::Cash), level.Controller().totalBouns);
}

TEST(LevelEnd, WinFollowedByTheTimeRunningOutShowsOnlyTheWin) {
    LevelWorld level;
    level.PlayLevel();
    level.Input([&] {
        // The countdown goes on during the wait for the result, so this second is used up before
        // the score is made and the time bonus comes out as 0.
        level.Controller().levelTime = 1.0f;
        level.Controller().LevelComplete();
    });
    RunPastTheResult(level);
    EXPECT_TRUE(level.Shown("/Canvas/CompleteScreen"));
    EXPECT_FALSE(level.Shown("/Canvas/FailScreen"));
    EXPECT_EQ(level.Controller().timeBouns, 0);
}

TEST(LevelEnd, LossFollowedByTheLastDeathsShowsOnlyTheLoss) {
    LevelWorld level;
    SeedProfile(level);
    level.PlayLevel();
    // Taken before any kill, unlike in the test of lost levels, so the three deaths after the loss
    // must not reach the totals either.
    const Result before = Stored(level);
    // Less than one frame of a sixtieth of a second, so the first frame uses it up.
    level.Input([&] { level.Controller().levelTime = 0.01f; });
    level.world.RunFrames(2);  // the countdown reaches 0 and reports the loss
    // These three deaths would win the level if it had not already been lost.
    Kill(level, 0);
    Kill(level, 1);
    Kill(level, 2);
    RunPastTheResult(level);

    EXPECT_TRUE(level.Shown("/Canvas/FailScreen"));
    EXPECT_FALSE(level.Shown("/Canvas/CompleteScreen"));
    EXPECT_EQ(Stored(level), before);
    // The timer stays at zero through the frames run after the loss and does not go negative.
    EXPECT_EQ(level.Text("/Canvas/HUD/Timer"), "00:00");
}

}  // namespace
}  // namespace leveltest
