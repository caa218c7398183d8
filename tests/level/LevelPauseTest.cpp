/*
 * Covers pausing and resuming, and the ways to regain health during a level. Handlers are called
 * inside Input or through a button click, and their effects are read from the time scale, the
 * screens, the preferences and the advert counters. Advert counts are compared with a figure taken
 * after the level has started, so requests made during start-up do not matter. A rewarded video is
 * only requested here, so hit points and packs must stay unchanged in those cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioClipFiles.h"
#include "level/LevelWorld.h"
#include "platform/ui/UiButton.h"
#include "profile/StaticKey.h"

namespace leveltest {
namespace {

using platform::ads::AdKind;

TEST(LevelPause, PauseStopsTheLevelAndAsksForAnInterstitialResumeRestoresIt) {
    LevelWorld level;
    // A volume other than 0 or 1 shows that resuming brings back the stored setting and not a
    // fixed default.
    level.world.Prefs().SetFloat(StaticKey::GlobalMusicVolume, 0.6f);
    level.PlayLevel();
    GameController& gc = level.Controller();
    const int interstitials = level.Counts(AdKind::Interstitial).showCalls;

    level.Input([&] { gc.PauseGame(); });
    EXPECT_TRUE(gc.dontRunAd);
    EXPECT_EQ(level.TimeScale(), 0.0f);
    EXPECT_FALSE(level.Shown("/Canvas/HUD"));
    EXPECT_TRUE(level.Shown("/Canvas/PauseScreen"));
    for (const char* aid : {"/Canvas/PlayerUi/PainFade", "/Canvas/PlayerUi/Crosshair", "/Canvas/PlayerUi/Hitmarker"}) {
        EXPECT_FALSE(level.Shown(aid)) << aid;
    }
    EXPECT_EQ(level.world.Sound().GlobalMusicVolume(), 0.0f);
    EXPECT_EQ(level.Counts(AdKind::Interstitial).showCalls, interstitials + 1);

    const float time = gc.levelTime;
    // One of the three enemies dies during the pause, so the mission line can read 2 only if the
    // HUD step still runs at time scale 0.
    level.Input([&] { gc.NPCDie("Chest", 1.0f, nullptr); });
    level.world.RunSeconds(2.0);
    EXPECT_EQ(gc.levelTime, time) << "the countdown stands still";
    EXPECT_EQ(level.Text("/Canvas/PauseScreen/Mission"), "Level 1 : Kill 2 Enemey.") << "the HUD step goes on";

    level.At("/Canvas/PlayerUi/PainFade").SetActive(true);  // the kit's overlay, up when resuming
    level.Input([&] { gc.ResumeGame(); });
    EXPECT_FALSE(gc.dontRunAd);
    EXPECT_EQ(level.TimeScale(), 1.0f);
    EXPECT_TRUE(level.Shown("/Canvas/HUD"));
    EXPECT_FALSE(level.Shown("/Canvas/PauseScreen"));
    EXPECT_TRUE(level.Shown("/Canvas/PlayerUi/Crosshair"));
    EXPECT_TRUE(level.Shown("/Canvas/PlayerUi/Hitmarker"));
    EXPECT_TRUE(level.Shown("/Canvas/PlayerUi/PainFade")) << "left as the kit has it";
    EXPECT_FLOAT_EQ(level.world.Sound().GlobalMusicVolume(), 0.6f);
    // Resuming asks for no second interstitial; the single extra request is the pause's own.
    EXPECT_EQ(level.Counts(AdKind::Interstitial).showCalls, interstitials + 1);
    // The pause's interstitial still covers the level: it stands still until the advert goes.
    level.world.RunSeconds(1.0);
    EXPECT_EQ(gc.levelTime, time);
    // With the advert gone the countdown runs again, and one second of play takes one second off
    // the time noted at the pause.
    ASSERT_TRUE(level.CloseAdvert());
    level.world.RunSeconds(1.0);
    EXPECT_NEAR(gc.levelTime, time - 1.0f, 1e-3f);
}

TEST(LevelPause, HealthButtonSpendsAPackOrOffersAVideoWhenLow) {
    struct Case {
        int packs;
        float hitPoints;
        float hitPointsAfter;
        int packsAfter;
        bool video;
        std::vector<std::string> log;
    };
    // A pack adds 100 hit points whenever one is in stock, even at 80, and the result stops at
    // 200: 120 + 100 gives 200. Without packs, 30 hit points lead to a video, while 60 is not low
    // enough and the click does nothing but sound.
    const std::vector<Case> cases = {
        {2, 80.0f, 180.0f, 1, false, {"Health ava-2", "Health btn"}},
        {0, 30.0f, 30.0f, 0, true, {"Health ava-0", "Reward function call..."}},
        {0, 60.0f, 60.0f, 0, false, {}},
        {1, 120.0f, 200.0f, 0, false, {"Health ava-1", "Health btn"}},  // healed up to the kit's cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.packs << " packs, " << c.hitPoints << " hp");
        LevelWorld level;
        level.world.Prefs().SetInt(StaticKey::Health, c.packs);
        level.PlayLevel();
        level.PlayerPart().hitPoints = c.hitPoints;
        const int videos = level.Counts(AdKind::Rewarded).showCalls;
        // The id grows with each click sound, so a later greater value proves that the sound was
        // played. The log is emptied next, leaving only the lines written by the handler.
        const int clicks = AudioClipFiles::instance(level.world.Engine())->uiButtonSoundFileId;
        (void)level.world.DrainLog();

        level.Input([&] { level.Controller().HealthButtonClicked(); });
        EXPECT_EQ(level.world.DrainLog(), c.log);
        EXPECT_GT(AudioClipFiles::instance(level.world.Engine())->uiButtonSoundFileId, clicks) << "the click sounds in every case";
        // In the video case the hit points stay at 30, since asking for the video heals nothing by
        // itself.
        EXPECT_EQ(level.PlayerPart().hitPoints, c.hitPointsAfter);
        EXPECT_FALSE(level.PlayerPart().LastHealWasHungryThirsty());
        EXPECT_EQ(level.Pref(StaticKey::Health), c.packsAfter);
        EXPECT_EQ(level.Counts(AdKind::Rewarded).showCalls, videos + (c.video ? 1 : 0));
        // The reward type tells what the finished video will pay out, so it has to be set along
        // with the request.
        if (c.video) {
            EXPECT_EQ(AdsManager::instance(level.world.Engine())->currentRewardType, AdsManager::RewardType::HealthPack);
        }
    }
}

TEST(LevelPause, HealthButtonShowsWhenLowAndItsClickHeals) {
    LevelWorld level;
    level.world.Prefs().SetInt(StaticKey::Health, 2);
    level.PlayLevel();
    level.PlayerPart().hitPoints = 30.0f;
    // The button follows the hit points only in the HUD step, so a frame must pass before it
    // shows.
    level.world.RunFrames(1);
    ASSERT_TRUE(level.Shown("/Canvas/HUD/PlayerHealth/HealthBtn"));

    // Clicking the component instead of calling the controller also proves that the handler was
    // added at level start.
    level.Input([&] { level.At("/Canvas/HUD/PlayerHealth/HealthBtn").GetComponent<platform::UiButton>()->Click(); });
    EXPECT_EQ(level.PlayerPart().hitPoints, 130.0f);
    EXPECT_EQ(level.Pref(StaticKey::Health), 1);
    // 30 + 100 gives 130, which is no longer below 50, so the next HUD step hides the button.
    level.world.RunFrames(1);
    EXPECT_FALSE(level.Shown("/Canvas/HUD/PlayerHealth/HealthBtn"));
}

TEST(LevelPause, HealthVideoButtonAsksForAHealingVideoOnly) {
    LevelWorld level;
    // Packs are in stock on purpose: this button must leave them alone, unlike the health button,
    // which would spend one.
    level.world.Prefs().SetInt(StaticKey::Health, 2);
    level.PlayLevel();
    level.PlayerPart().hitPoints = 30.0f;
    const int videos = level.Counts(AdKind::Rewarded).showCalls;
    level.Input([&] { level.Controller().HealthRewardedVideo(); });
    EXPECT_EQ(level.Counts(AdKind::Rewarded).showCalls, videos + 1);
    EXPECT_EQ(AdsManager::instance(level.world.Engine())->currentRewardType, AdsManager::RewardType::HealthPack);
    EXPECT_EQ(level.Pref(StaticKey::Health), 2);
    EXPECT_EQ(level.PlayerPart().hitPoints, 30.0f);
}

}  // namespace
}  // namespace leveltest
