/*
 * Checks what the player reads during a level: the countdown, the enemy and ammunition counters,
 * the mission line and the health bar. The tests enter the chapter through a LevelWorld, change
 * the controller, the weapons or the player's part directly, let the world run and then read the
 * widgets by their scene path. A frame has to run between a change and the check, because the HUD
 * is refreshed by the frame; only the first test calls the timer itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "level/LevelWorld.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace leveltest {
namespace {

TEST(LevelHud, TimerShowsMinutesAndRoundedSecondsAndFailsOnceTimeIsUp) {
    struct Case {
        float seconds;
        const char* text;
        bool fails;
    };
    // Halves round to the even second, so 30.5 shows 00:30 and 31.5 shows 00:32. Minutes are not
    // wrapped into hours: 6000 s is 100:00. At 0.4 s the label already reads 00:00 but the level
    // goes on, since failing depends on the time and not on the text.
    const std::vector<Case> cases = {
        {65.4f, "01:05", false}, {59.6f, "01:00", false},  {30.5f, "00:30", false}, {31.5f, "00:32", false},
        {3600.0f, "60:00", false}, {6000.0f, "100:00", false}, {0.4f, "00:00", false}, {0.0f, "00:00", true},
        {-3.0f, "00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        LevelWorld level;
        level.PlayLevel();
        GameController& gc = level.Controller();
        level.Input([&] {
            gc.levelTime = c.seconds;
            gc.UpdateLevelTimer(c.seconds);
        });
        EXPECT_EQ(level.Text("/Canvas/HUD/Timer"), c.text);

        // Plenty of time from here on: only a failure reported by the call above can end the level.
        gc.levelTime = 1000.0f;
        // The fail screen comes up only after this delay, so checking sooner would miss a failure
        // that was reported.
        level.world.RunSeconds(GameController::kResultScreenDelaySeconds);
        EXPECT_EQ(level.Shown("/Canvas/FailScreen"), c.fails);
    }
}

// The countdown's text is written again only when the second it shows changes: frame by frame
// it must still match the time left, on both sides of every second, and reach a new label.
TEST(LevelHud, TimerTextFollowsTheTimeLeftFrameByFrame) {
    LevelWorld level;
    level.PlayLevel();
    GameController& gc = level.Controller();
    // 200 frames of 1/60 s take 62.2 down to about 58.87, which crosses the minute and ends on a
    // label of 00:59.
    level.Input([&] { gc.levelTime = 62.2f; });
    for (int frame = 0; frame < 200; ++frame) {
        level.world.RunFrames(1);
        // nearbyint rounds halves to even by default, the same rule the timer cases above expect.
        const int left = static_cast<int>(std::nearbyint(gc.levelTime));
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d:%02d", left / 60, left % 60);
        ASSERT_EQ(level.Text("/Canvas/HUD/Timer"), expected) << "frame " << frame << ", " << gc.levelTime << " s left";
    }
    platform::UiText& other = level.At("/Canvas/HUD").AddChild("Spare").AddComponent<platform::UiText>();
    level.Input([&] { gc.levelTimeText = &other; });
    level.world.RunFrames(1);
    EXPECT_EQ(other.text, "00:59") << "the same second, shown on another label";
}

TEST(LevelHud, CountdownFollowsScaledTimeAndStandsStillAtScaleZero) {
    LevelWorld level;
    level.PlayLevel();
    const float start = level.Controller().levelTime;
    level.world.RunSeconds(1.0);
    EXPECT_NEAR(level.Controller().levelTime, start - 1.0f, 1e-3f);

    level.world.Engine().Clock().SetTimeScale(0.0f);
    const float still = level.Controller().levelTime;
    level.world.RunSeconds(3.0);
    EXPECT_EQ(level.Controller().levelTime, still);
    // The first frame leaves 89.98 s and one second of play 88.98 s, which rounds to 89 s.
    EXPECT_EQ(level.Text("/Canvas/HUD/Timer"), "01:29");
}

TEST(LevelHud, CountersAndMissionLineFollowTheLevel) {
    LevelWorld level;
    level.world.Prefs().SetInt("Grenade", 4);
    level.PlayLevel();
    level.Input([&] { level.Controller().NPCDie("Chest", 3.0f, nullptr); });
    level.world.RunFrames(1);

    EXPECT_EQ(level.Text("/Canvas/HUD/EnemyCount"), "2 / 3");
    for (const char* mission : {"/Canvas/HUD/Mission", "/Canvas/PauseScreen/Mission", "/Canvas/FailScreen/Mission"}) {
        EXPECT_EQ(level.Text(mission), "Level 1 : Kill 2 Enemey.") << mission;
    }
    EXPECT_EQ(level.Text("/Canvas/HUD/GrenadeCount"), "4 / 10");
    EXPECT_EQ(level.Text("/Canvas/HUD/GunAmmo"), "30 / 60");

    // Slot 2's clip drops to 12 while the grenade is held, so the gun counter must keep its old 30
    // until the gun is back in hand.
    level.Weapon(2).bulletsLeft = 12;
    level.Weapons().currentWeapon = combat::FpsWeapons::kGrenadeSlot;
    level.Weapon(10).ammo = 3;
    level.world.RunFrames(1);
    EXPECT_EQ(level.Text("/Canvas/HUD/GunAmmo"), "30 / 60") << "the grenade in hand leaves the gun counter";
    EXPECT_EQ(level.Text("/Canvas/HUD/GrenadeCount"), "3 / 10");

    level.Weapons().currentWeapon = 2;
    level.world.RunFrames(1);
    EXPECT_EQ(level.Text("/Canvas/HUD/GunAmmo"), "12 / 60");
}

TEST(LevelHud, HealthBarFillsToTwoHundredAndTheButtonShowsBelowFifty) {
    struct Case {
        float hitPoints;
        float fill;
        bool button;
    };
    LevelWorld level;
    level.PlayLevel();
    // The fill is hit points over 200, so 49.9 gives 0.2495. The button's limit is strict: exactly
    // 50 hides it.
    for (const Case& c : {Case{49.9f, 0.2495f, true}, Case{50.0f, 0.25f, false}, Case{100.0f, 0.5f, false},
                          Case{10.0f, 0.05f, true}, Case{200.0f, 1.0f, false}}) {
        SCOPED_TRACE(c.hitPoints);
        level.PlayerPart().hitPoints = c.hitPoints;
        level.world.RunFrames(1);
        EXPECT_FLOAT_EQ(level.At("/Canvas/HUD/PlayerHealth/Health_inner").GetComponent<platform::UiImage>()->FillAmount(),
                        c.fill);
        EXPECT_EQ(level.Shown("/Canvas/HUD/PlayerHealth/HealthBtn"), c.button);
        EXPECT_EQ(level.Shown("/Canvas/HUD/PlayerHealth/Arrow"), c.button);
    }
}

}  // namespace
}  // namespace leveltest
