/*
 * Covers the three ways out of a level: to the menu, restarting it, and on to the next one. Each
 * test brings up the result or pause screen, notes the interstitial count, calls the leaving
 * handler, and checks what changed at once before running the frames that let the new scene take
 * over. The level to play and the story's last index travel between scenes in the preferences, so
 * they are checked both as stored and as the new controller reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelWorld.h"
#include "platform/ui/UiImage.h"
#include "profile/StaticKey.h"

namespace leveltest {
namespace {

using platform::ads::AdKind;

// Frames for a background load to be prepared and take over, with room to spare.
constexpr int kLoadFrames = 5;

// Completes the level and waits out the delay before the result screen. A failed ASSERT leaves
// only this helper, not the test that called it.
void ShowResult(LevelWorld& level) {
    level.Input([&] { level.Controller().LevelComplete(); });
    level.world.RunSeconds(GameController::kResultScreenDelaySeconds);
    ASSERT_TRUE(level.Shown("/Canvas/CompleteScreen"));
}

TEST(LevelLeaving, GoToMenuAsksForAnInterstitialUnlessThePauseAlreadyDid) {
    for (bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "from the pause screen" : "from the result screen");
        LevelWorld level;
        level.PlayLevel();
        if (fromPause) {
            level.Input([&] { level.Controller().PauseGame(); });
        } else {
            ShowResult(level);
        }
        // Taken after the pause or result screen is up, so that only a request made by GoToMenu
        // itself counts. The pause has already asked for one, so that path must add none.
        const int interstitials = level.Counts(AdKind::Interstitial).showCalls;
        level.Input([&] { level.Controller().GoToMenu(); });

        EXPECT_EQ(level.Counts(AdKind::Interstitial).showCalls, interstitials + (fromPause ? 0 : 1));
        // The pause had set the scale to 0, and the menu must not inherit a stopped clock.
        EXPECT_EQ(level.TimeScale(), 1.0f);
        EXPECT_TRUE(level.Shown("/Canvas/LoadingScreen"));
        EXPECT_EQ(level.Text("/Canvas/LoadingScreen/Percent"), "0 %") << "written at once, before the load advanced";
        level.world.RunFrames(1);
        EXPECT_EQ(level.Text("/Canvas/LoadingScreen/Percent"), "99 %") << "prepared in one frame";
        EXPECT_FLOAT_EQ(level.At("/Canvas/LoadingScreen/Fill").GetComponent<platform::UiImage>()->FillAmount(), 1.0f);
        level.world.RunFrames(kLoadFrames);
        EXPECT_EQ(level.world.Engine().Loader().ActiveSceneName(), "Menu");
    }
}

TEST(LevelLeaving, RestartLevelReloadsTheSameLevelBehindTheLoadingScreen) {
    LevelWorld level;
    level.world.Prefs().SetInt(StaticKey::LevelToPlay, 2);
    // Level numbers start at 1 and stored indices at 0, so level 2 goes with index 1.
    level.world.Prefs().SetInt(StaticKey::LastLevelIndexKey(0), 1);
    level.PlayLevel();
    ShowResult(level);
    const int interstitials = level.Counts(AdKind::Interstitial).showCalls;
    // Kept only to compare addresses; the reload replaces the controller, so this pointer must not
    // be dereferenced afterwards.
    const GameController* old = &level.Controller();

    level.Input([&] { level.Controller().RestartLevel(); });
    EXPECT_EQ(level.Counts(AdKind::Interstitial).showCalls, interstitials + 1);
    EXPECT_TRUE(level.Shown("/Canvas/LoadingScreen"));
    EXPECT_EQ(level.TimeScale(), 0.0f) << "left for the reloaded level's player to restart";
    level.world.RunFrames(kLoadFrames);

    EXPECT_EQ(level.world.Engine().Loader().ActiveSceneName(), "Chapter1");
    EXPECT_NE(&level.Controller(), old);
    EXPECT_EQ(level.Controller().LevelToPlay, 2);
    EXPECT_EQ(level.Pref(StaticKey::LastLevelIndexKey(0)), 1);
    EXPECT_EQ(level.TimeScale(), 1.0f);
    EXPECT_FALSE(level.Shown("/Canvas/CompleteScreen"));
    EXPECT_TRUE(level.Shown("/Canvas/HUD"));
}

TEST(LevelLeaving, NextLevelStoresTheNextLevelOfTheStoryOrReplaysTheLast) {
    struct Case {
        int levelToPlay;
        int storedIndexAfter;
        int levelToPlayAfter;
    };
    // After level 1 the stored index becomes 1 and the level to play 2. Level 3 is the last of the
    // story, so index 2 and level 3 stay as they are and the level is replayed.
    for (const Case& c : {Case{1, 1, 2}, Case{2, 2, 3}, Case{3, 2, 3}}) {
        SCOPED_TRACE(c.levelToPlay);
        LevelWorld level;
        level.world.Prefs().SetInt(StaticKey::LevelToPlay, c.levelToPlay);
        level.world.Prefs().SetInt(StaticKey::LastLevelIndexKey(0), c.levelToPlay - 1);
        level.PlayLevel();
        ShowResult(level);
        const int interstitials = level.Counts(AdKind::Interstitial).showCalls;

        level.Input([&] { level.Controller().NextLevel(); });
        EXPECT_EQ(level.Counts(AdKind::Interstitial).showCalls, interstitials + 1);
        EXPECT_TRUE(level.Shown("/Canvas/LoadingScreen"));
        // Checked before the load frames run, because the reloaded scene picks its level from
        // these two values.
        EXPECT_EQ(level.Pref(StaticKey::LastLevelIndexKey(0)), c.storedIndexAfter);
        EXPECT_EQ(level.Pref(StaticKey::LevelToPlay), c.levelToPlayAfter);
        level.world.RunFrames(kLoadFrames);

        EXPECT_EQ(level.world.Engine().Loader().ActiveSceneName(), "Chapter1");
        EXPECT_EQ(level.Controller().LevelToPlay, c.levelToPlayAfter);
        EXPECT_EQ(level.Controller().lastLevelIndex, c.storedIndexAfter);
        EXPECT_TRUE(level.At("/AllLevels/Level" + std::to_string(c.levelToPlayAfter)).ActiveSelf());
    }
}

}  // namespace
}  // namespace leveltest
