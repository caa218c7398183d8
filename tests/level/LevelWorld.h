#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "catalogue/LevelInformation.h"
#include "combat/player/FpsPlayer.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "level/GameController.h"
#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/AdKind.h"
#include "platform/engine/Engine.h"
#include "support/GameWorld.h"

namespace leveltest {

// A level record with the figures the level tests vary.
Level::LevelInformation Record(std::string title, int primaryAmmo, int secondaryAmmo, int grenadeAmo, float time,
                               int cash, int medals);

// The game as it stands when a chapter's level starts, built in code:
//   "Splash"    GameEconomy, GameData (story 0 = `levels`), AudioClipFiles (click, menu music,
//               chapter track "story0") and AdsManager with its consent panel; consent given
//   "Chapter1"  the level scene, laid out as the shipped chapters are:
//     GameController               GameController, every designer reference set
//     Player                       an AudioSource; children:
//       FPS Weapons                11 slots: 2 and 3 primary guns (30 in the clip), 4 and 5
//                                  secondary guns (12 in the clip), 10 the grenade; none owned.
//                                  A gun's AudioSource, and one on an inactive "Holster" child
//       FPS Camera, FPS Player     100 of 200 hit points; overlay, crosshair and hit marker
//     Canvas / PlayerUi (PainFade inactive, Crosshair, Hitmarker), HUD (counters, mission,
//              timer, PlayerHealth / Health_inner, HealthBtn, Arrow), PauseScreen, CompleteScreen
//              (three grey stars, the bonus figures), FailScreen, LoadingScreen (Fill, Percent)
//     AllLevels / Level0..Level3   each a PlayerPosition and a LevelEnemy of
//                                  `enemiesPerLevel[k]` enemies (body parts NeckHead, Chest, Legs)
//   "Menu"      an empty menu
// The SDK's loads answer within a few frames; its events reach the main loop.
class LevelWorld {
public:
    LevelWorld();
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // Boots the splash with consent given, lets the first adverts load, then loads "Chapter1":
    // its creation steps have run, no frame of it has. Profile values set before are seen.
    void EnterLevel();
    // EnterLevel, then the level's first frame (its before-first-frame step).
    void PlayLevel();
    // Runs a call between frames, as a click or a console command; it must not throw.
    template <class F>
    void Input(F&& call) {
        EXPECT_TRUE(world.Input("test input", std::forward<F>(call))) << world.Engine().GetLog().Lines().back();
    }

    [[nodiscard]] GameController& Controller();
    [[nodiscard]] combat::FpsWeapons& Weapons();
    [[nodiscard]] combat::WeaponBehavior& Weapon(int slot) { return Weapons().WeaponAt(slot); }
    [[nodiscard]] combat::FpsPlayer& PlayerPart();
    // An object of the loaded scenes by "/Root/child/..." path; fails the test when missing.
    [[nodiscard]] platform::SceneNode& At(std::string_view path);
    [[nodiscard]] bool Shown(std::string_view path) { return At(path).ActiveInHierarchy(); }
    [[nodiscard]] std::string Text(std::string_view path);
    [[nodiscard]] platform::ads::AdCounts Counts(platform::ads::AdKind kind);
    // The player closes the advert on screen; false when none covers it.
    bool CloseAdvert();
    [[nodiscard]] int Pref(std::string_view key, int fallback = 0) { return world.Prefs().GetInt(key, fallback); }
    [[nodiscard]] float PrefFloat(std::string_view key, float fallback = 0.0f) {
        return world.Prefs().GetFloat(key, fallback);
    }
    [[nodiscard]] float TimeScale() { return world.Engine().Clock().TimeScale(); }

    // Set before EnterLevel.
    std::vector<Level::LevelInformation> levels;
    std::vector<int> enemiesPerLevel{1, 3, 2, 1};  // by child of AllLevels; child 0 is never played
    bool chapterTrack = true;                       // the audio front has a track for story 0
    std::function<void(platform::Scene&)> dress;    // changes the level scene as a designer would

    testsupport::GameWorld world;

private:
    void BuildSplash(platform::Engine& engine, platform::Scene& scene) const;
    void BuildLevel(platform::Engine& engine, platform::Scene& scene) const;

    // After the world: the adverts go quiet before the engine goes.
    std::unique_ptr<platform::ads::AdClient> client_;
};

}  // namespace leveltest
