/*
 * Checks how a level is prepared from the stored preferences, the catalogue's level record and the
 * scene. Each test stores its preferences and scene changes on a LevelWorld before entering,
 * because the controller reads them while the scene is created and in its first frame. EnterLevel
 * stops before that first frame and PlayLevel runs it, so the choice between them decides which
 * half of the set-up a test sees. Failures in the set-up are looked for in the world's log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "combat/Combatants.h"
#include "level/LevelWorld.h"
#include "platform/engine/Scene.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/FpsCamera.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/UiButton.h"
#include "profile/StaticKey.h"

namespace leveltest {
namespace {

using combat::FpsWeapons;

TEST(LevelSetUp, PlaysTheStoredLevelOrElseChildOne) {
    struct Case {
        std::optional<int> stored;
        int child;
    };
    // With nothing stored, child 1 is played, since child 0 is never a playable level.
    for (const Case& c : {Case{std::nullopt, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.child);
        LevelWorld level;
        if (c.stored) level.world.Prefs().SetInt(StaticKey::LevelToPlay, *c.stored);
        level.PlayLevel();

        EXPECT_EQ(level.Controller().LevelToPlay, c.child);
        EXPECT_EQ(level.Controller().AllLevels.Get(), &level.At("/AllLevels"));
        // All four children are checked, so a second level left active beside the chosen one also
        // fails.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(level.At("/AllLevels/Level" + std::to_string(k)).ActiveSelf(), k == c.child) << k;
        }
        const platform::SceneNode& start = level.At("/AllLevels/Level" + std::to_string(c.child) + "/PlayerPosition");
        const platform::SceneNode& player = level.At("/Player");
        EXPECT_EQ(level.Controller().Player.Get(), &player);
        // Every level's start has its own position, turn and scale; for child 2 they are (20, 0,
        // 1), 180 degrees and a height scale of 3. Taking them from the wrong level is therefore
        // noticed.
        EXPECT_EQ(player.position, start.position);
        EXPECT_EQ(player.rotation, start.rotation);
        EXPECT_EQ(player.localScale, start.localScale);
        EXPECT_EQ(level.Controller().TotalEnemy, level.enemiesPerLevel[static_cast<std::size_t>(c.child)]);
        EXPECT_EQ(level.Controller().TotalEnemyCount, level.Controller().TotalEnemy);
    }
}

TEST(LevelSetUp, ReadsTheStoryAndTheLevelRecordOfTheStoredIndexes) {
    LevelWorld level;
    level.world.Prefs().SetInt(StaticKey::LastStoryIndex, 0);
    // The level index counts from 0, so 2 means the third record. The record is found through
    // these two keys and not through LevelToPlay, which is left unstored here.
    level.world.Prefs().SetInt(StaticKey::LastLevelIndexKey(0), 2);
    level.PlayLevel();

    EXPECT_EQ(level.Controller().lastStoryIndex, 0);
    EXPECT_EQ(level.Controller().lastLevelIndex, 2);
    // Level 3's record: 90 primary rounds, its 120-second limit, less the first frame.
    EXPECT_EQ(level.Weapon(2).ammo, 90);
    EXPECT_NEAR(level.Controller().levelTime, 120.0f - 1.0f / 60.0f, 1e-4f);
}

// Follows the loadout from the stored slots to the weapons' state. Primary and secondary guns get
// the reserve of the level record, while the loaded clip stays as the scene has it.
TEST(LevelSetUp, ArmsTheStoredLoadoutWithTheLevelsAmmunition) {
    using Slot = combat::Combatants::WeaponSlotState;
    struct Case {
        const char* name;
        std::optional<int> primary;
        std::optional<int> secondary;
        int grenadeAmo;  // the level record's switch
        int grenades;    // the player's stock
        std::vector<std::pair<int, Slot>> slots;
        float totalBullets;
    };
    // Total bullets add reserve and clip of the armed guns: 60 + 30 + 24 + 12 = 126, or 60 + 30 =
    // 90 when the secondary slot is -1, meaning none. Grenades are not counted, so a stock of 4 or
    // of 0 gives the same 126. A gun that is not chosen keeps its clip but has no reserve.
    const std::vector<Case> cases = {
        {"default slots, both guns",
         std::nullopt,
         std::nullopt,
         1,
         4,
         {{2, {true, 60, 30}}, {3, {false, 0, 30}}, {4, {true, 24, 12}}, {10, {true, 4, 0}}},
         126.0f},
        {"no secondary gun", 2, -1, 1, 4, {{2, {true, 60, 30}}, {4, {false, 0, 12}}}, 90.0f},
        {"stored slots", 3, 5, 1, 4, {{2, {false, 0, 30}}, {3, {true, 60, 30}}, {5, {true, 24, 12}}}, 126.0f},
        {"grenades off in the level: the scene's grenade stays", 2, 4, 0, 9, {{10, {true, 7, 0}}}, 126.0f},
        {"grenades on, none owned", 2, 4, 1, 0, {{10, {true, 0, 0}}}, 126.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld level;
        // Has to come before EnterLevel, because the splash copies the records into the catalogue
        // when it is built. Record 0 is the one in use as long as no level index is stored.
        level.levels[0].GrenadeAmo = c.grenadeAmo;
        // The scene's own grenade, which only a level with grenades replaces.
        level.dress = [](platform::Scene& scene) {
            auto& grenade = *scene.FindRoot("Player")->FindPath("FPS Weapons/Weapon10")->GetComponent<combat::WeaponBehavior>();
            grenade.haveWeapon = true;
            // Seven differs from every stock in the cases, so the check can tell the scene's
            // grenade from one handed out by the loadout.
            grenade.ammo = 7;
        };
        if (c.primary) level.world.Prefs().SetInt(StaticKey::GearPrimaryWeapon, *c.primary);
        if (c.secondary) level.world.Prefs().SetInt(StaticKey::GearSecondaryWeapon, *c.secondary);
        level.world.Prefs().SetInt(StaticKey::Grenade, c.grenades);
        // No frame has run yet, so the checks below see what creating the scene did, before the
        // weapon kit acts.
        level.EnterLevel();

        for (const auto& [slot, state] : c.slots) {
            const combat::WeaponBehavior& weapon = level.Weapon(slot);
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((Slot{weapon.haveWeapon, weapon.ammo, weapon.bulletsLeft}), state) << "slot " << slot;
        }
        EXPECT_EQ(level.Controller().totalBullets, c.totalBullets);
        EXPECT_EQ(level.Controller().PlayerBulletsCounts(), c.totalBullets);
        EXPECT_EQ(level.Weapons().firstWeapon, c.primary.value_or(2));
        // The loadout only names the first weapon; the kit takes it in hand during its first
        // frame.
        level.world.RunFrames(1);
        EXPECT_EQ(level.Weapons().currentWeapon, c.primary.value_or(2)) << "the kit starts with the primary gun";
    }
}

TEST(LevelSetUp, SoundSettingSwitchesThePlayersActiveAudioSources) {
    struct Case {
        std::optional<float> volume;
        bool enabled;
    };
    // The setting works as a switch here: 0.3 enables a source just as 1.0 does, and only 0 turns
    // it off. A missing setting counts as on.
    for (const Case& c : {Case{std::nullopt, true}, Case{0.0f, false}, Case{0.3f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.volume.value_or(-1.0f));
        LevelWorld level;
        level.dress = [](platform::Scene& scene) {
            for (const char* path : {"", "FPS Weapons/Weapon2", "Holster"}) {
                platform::SceneNode* node = scene.FindRoot("Player");
                // The empty path stands for the Player node itself.
                if (*path != '\0') node = node->FindPath(path);
                // Each starts opposite to what a silent setting asks, the holster's included.
                node->GetComponent<platform::AudioSource>()->enabled = true;
            }
        };
        if (c.volume) level.world.Prefs().SetFloat(StaticKey::GlobalSoundsVolume, *c.volume);
        level.EnterLevel();

        EXPECT_EQ(level.At("/Player").GetComponent<platform::AudioSource>()->enabled, c.enabled);
        EXPECT_EQ(level.At("/Player/FPS Weapons/Weapon2").GetComponent<platform::AudioSource>()->enabled, c.enabled);
        EXPECT_TRUE(level.At("/Player/Holster").GetComponent<platform::AudioSource>()->enabled)
            << "an inactive child's source is left alone";
    }
}

TEST(LevelSetUp, LookSensitivityIsTenTimesTheAimSetting) {
    struct Case {
        std::optional<float> aim;
        float sensitivity;
    };
    // Without a stored setting the camera gets 5, the same as a setting of 0.5. A stored 0 is kept
    // as 0 and is not taken for a missing value.
    for (const Case& c : {Case{std::nullopt, 5.0f}, Case{0.9f, 9.0f}, Case{0.0f, 0.0f}}) {
        LevelWorld level;
        if (c.aim) level.world.Prefs().SetFloat(StaticKey::AIMSensitivity, *c.aim);
        level.EnterLevel();
        EXPECT_FLOAT_EQ(level.At("/Player/FPS Camera").GetComponent<platform::FpsCamera>()->sensitivity, c.sensitivity);
    }
}

TEST(LevelSetUp, FirstFrameClearsTheCountersStartsTheMusicAndFindsTheHealthWidgets) {
    LevelWorld level;
    level.world.Prefs().SetInt(StaticKey::LevelKillShot, 5);
    level.world.Prefs().SetInt(StaticKey::LevelHeadShot, 2);
    level.world.Prefs().SetFloat(StaticKey::GlobalMusicVolume, 0.4f);
    level.EnterLevel();
    GameController& gc = level.Controller();
    // These are set between the scene's creation and the first frame, so finding them cleared
    // afterwards proves that the frame does it and not the creation.
    gc.dontRunAd = true;
    gc.levelBouns = gc.healthBouns = gc.timeBouns = gc.headShotBouns = gc.totalBouns = 7;
    gc.levelMedal = 7;
    level.world.RunFrames(1);

    EXPECT_EQ(level.Pref(StaticKey::LevelKillShot, -1), 0);
    EXPECT_EQ(level.Pref(StaticKey::LevelHeadShot, -1), 0);
    EXPECT_EQ(level.Pref(StaticKey::MiniMapSize, -1), 1);
    EXPECT_FALSE(gc.dontRunAd);
    EXPECT_EQ(gc.TotalEnemy, 3);
    EXPECT_EQ(gc.TotalEnemyCount, 3);
    EXPECT_EQ((std::vector<int>{gc.levelBouns, gc.healthBouns, gc.timeBouns, gc.headShotBouns, gc.totalBouns}),
              (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(gc.levelMedal, 7) << "the medal figure is left for the result screen to set";
    EXPECT_NEAR(gc.levelTime, 90.0f - 1.0f / 60.0f, 1e-4f) << "the limit, less the first frame's countdown";

    EXPECT_EQ(gc.PlayerHealth.Get(), &level.At("/Canvas/HUD/PlayerHealth/Health_inner"));
    EXPECT_EQ(gc.HealthBtn.Get(), &level.At("/Canvas/HUD/PlayerHealth/HealthBtn"));
    EXPECT_EQ(gc.Arrow.Get(), &level.At("/Canvas/HUD/PlayerHealth/Arrow"));
    // The scene built for the test adds no listener to this button, so the one found here was
    // added by the controller.
    EXPECT_EQ(gc.HealthBtn->GetComponent<platform::UiButton>()->ListenerDescriptions(),
              std::vector<std::string>{"GameController.HealthButtonClicked"});

    EXPECT_FLOAT_EQ(level.world.Sound().GlobalMusicVolume(), 0.4f);
    // The track follows the story: the first story plays the first entry of the story music list.
    const auto music = level.world.Sound().CurrentMusic();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->clip.Name(), "story0");
}

TEST(LevelSetUp, ChapterWithoutMusicTrackIsLoggedAndStillSetUp) {
    LevelWorld level;
    // Read when the splash is built, so it must be switched off before the level is entered.
    level.chapterTrack = false;
    level.PlayLevel();
    const std::vector<std::string> log = level.world.DrainLog();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.starts_with("GameController story music failed"); }),
              log.end());
    // The enemy count and the time limit show that the set-up carried on past the failed music
    // step. The time is 90 s less one frame, hence the bound of 89.
    EXPECT_EQ(level.Controller().TotalEnemy, 3);
    EXPECT_GT(level.Controller().levelTime, 89.0f);
}

TEST(LevelSetUp, StoredLevelOutsideTheContainerIsLoggedNotPlayed) {
    LevelWorld level;
    level.world.Prefs().SetInt(StaticKey::LevelToPlay, 9);
    // Only the creation is wanted: no level frame runs, so the failure stays the last line of the
    // log.
    level.EnterLevel();
    const std::vector<std::string> log = level.world.DrainLog();
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().ends_with("OnCreate failed: level to play index 9 outside the 4 children of AllLevels"))
        << log.back();
}

TEST(LevelSetUp, EveryDesignerReferenceLeftEmptyIsReportedWhenTheSceneIsBuiltAndTheLevelStillPlays) {
    // Compared as a list, so the order matters as well as the names. Each name has its reset or
    // clear in the dress step below; a new required reference needs an entry in both places.
    const std::vector<std::string> designerSet = {
        "levelText",          "levelText1",           "levelText2",          "levelStars",
        "gameControllerUi",   "gamePauseScreen",      "gameCompleteScreen",  "gameFailScreen",
        "gameLoadingScreen",  "loadingTopImage",      "loadingScreenProgress", "TotalEnemyCountText",
        "TotalGrenadeCountText", "TotalGunAmoCountText", "levelBounsText",    "levelMedalText",
        "healthBounsText",    "timeBounsText",        "headShotBounsText",   "totalBounsText",
        "levelTimeText"};
    LevelWorld level;
    // The dress step runs at the end of the level's building, after the references have been
    // wired, so what it clears stays empty when the controller is checked.
    level.dress = [](platform::Scene& scene) {
        GameController& gc = *scene.FindRoot("GameController")->GetComponent<GameController>();
        for (auto* text : {&gc.levelText, &gc.levelText1, &gc.levelText2, &gc.loadingScreenProgress,
                           &gc.TotalEnemyCountText, &gc.TotalGrenadeCountText, &gc.TotalGunAmoCountText,
                           &gc.levelBounsText, &gc.levelMedalText, &gc.healthBounsText, &gc.timeBounsText,
                           &gc.headShotBounsText, &gc.totalBounsText, &gc.levelTimeText}) {
            text->Reset();
        }
        for (auto* object : {&gc.gameControllerUi, &gc.gamePauseScreen, &gc.gameCompleteScreen, &gc.gameFailScreen,
                             &gc.gameLoadingScreen}) {
            object->Reset();
        }
        gc.loadingTopImage.Reset();
        gc.levelStars.clear();
    };
    // The level's own lines and failures; the adverts report their loads meanwhile.
    const auto levelLines = [&level] {
        std::vector<std::string> lines;
        // Draining takes the lines out of the log, so the second call below sees only what was
        // written after the first.
        for (std::string& line : level.world.DrainLog()) {
            if (line.starts_with("GameController") || line.find(" failed: ") != std::string::npos) {
                lines.push_back(std::move(line));
            }
        }
        return lines;
    };
    level.EnterLevel();
    std::vector<std::string> expected;
    for (const std::string& field : designerSet) {
        expected.push_back("GameController on /GameController: required field " + field + " refers to nothing");
    }
    EXPECT_EQ(levelLines(), expected) << "one line each";
    // A second of play drives the HUD refresh with no label, image or screen to write to; any step
    // that failed for lack of one would leave a line.
    level.world.RunSeconds(1);
    EXPECT_EQ(levelLines(), std::vector<std::string>{}) << "a level without its widgets still plays";
}

}  // namespace
}  // namespace leveltest
