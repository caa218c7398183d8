// The first level of chapter 1 played through the window: walking and turning with the keys
// and the mouse, the trigger and the gun keys reaching the player's controller, and the view
// drawing the arena, the enemies and the sky from the player's eye.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayedLevel.h"
#include "ViewProbe.h"
#include "WindowHarness.h"
#include "app/window/FirstPersonView.h"
#include "app/window/LevelControls.h"
#include "app/window/WindowFrontEnd.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/kit/SceneLook.h"
#include "platform/kit/FpsRig.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/StaticKey.h"

namespace windowtest {
namespace {

using platform::Vec3;


float AngleBetween(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

float PlainDistance(const Rgb& a, const Rgb& b) {
    return static_cast<float>(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
}
// The style's material whose colour, under some light, the pixel is.
std::string MaterialOf(const platform::SceneLook& style, const Rgb& pixel) {
    std::string best;
    float bestDistance = 1e9f;
    for (const auto& m : style.materials) {
        const float d = LitDistance(pixel, ToRgb(m.color));
        if (d < bestDistance) {
            bestDistance = d;
            best = m.name;
        }
    }
    return bestDistance <= 3.0f ? best : std::string();
}
platform::SceneLook& StyleOf(platform::Engine& engine) {
    auto* style = engine.FindComponent<platform::SceneLook>();
    EXPECT_NE(style, nullptr) << "the chapter's scene carries its look";
    return *style;
}
// Gives the style's materials colours far apart, before the view first colours the arena, so
// that a pixel tells its material.
void SeparateMaterialColours(platform::SceneLook& style) {
    static constexpr std::array<platform::Color, 8> kApart{{{0.9f, 0.1f, 0.1f, 1.0f},
                                                            {0.1f, 0.8f, 0.1f, 1.0f},
                                                            {0.1f, 0.2f, 0.9f, 1.0f},
                                                            {0.9f, 0.9f, 0.1f, 1.0f},
                                                            {0.1f, 0.9f, 0.9f, 1.0f},
                                                            {0.9f, 0.1f, 0.9f, 1.0f},
                                                            {0.9f, 0.5f, 0.1f, 1.0f},
                                                            {0.5f, 0.1f, 0.9f, 1.0f}}};
    ASSERT_LE(style.materials.size(), kApart.size());
    for (std::size_t i = 0; i < style.materials.size(); ++i) style.materials[i].color = kApart[i];
}

TEST(LevelWalkTest, WalkTurnAndAHeadShotKillReportedAsNeckHeadWithTheMeasuredDistance) {
    Harness h;
    PlayedLevel level(h);
    ASSERT_TRUE(h.FrontEnd().MouseCaptured());
    combat::PlayerController& player = level.Controller();

    // Look away, then turn back with the mouse: 180 counts at the level's sensitivity of 5 are
    // 90 degrees, applied by the next frame.
    player.LookAt(90.0f, 0.0f);
    h.MouseMove(640, 360, -180, 0);
    h.Frames(1);
    EXPECT_LT(AngleBetween(player.ViewYaw(), 0.0f), 1e-3f);

    const Vec3 start = player.Feet();
    h.Key(SDLK_w, true);
    h.Frames(60);  // one second of walking
    h.Key(SDLK_w, false);
    h.Frames(5);
    EXPECT_NEAR(player.Feet().z - start.z, player.walkSpeed, 0.05f);
    EXPECT_NEAR(player.Feet().x, start.x, 1e-3f);

    combat::EnemyNpc& enemy = level.Enemy(kOpenEnemy);
    const Vec3 head = combat::Combatants::BodyPartCentre(enemy, combat::FpsWeapons::kHeadShotPart);
    player.AimAt(head);
    const float toCentre = platform::Distance(player.Eye(), head);
    level.Click();

    EXPECT_FALSE(enemy.alive);
    const combat::PlayerGun::ShotReport& shot = player.LastShot();
    EXPECT_EQ(shot.part, combat::FpsWeapons::kHeadShotPart);
    // The round stopped where it entered the head's box: at least its half depth, at most its
    // half diagonal short of the centre (the content's head is 0.3 x 0.34 x 0.3).
    EXPECT_LE(shot.distance, toCentre - 0.15f + 1e-3f);
    EXPECT_GE(shot.distance, toCentre - 0.272f - 1e-3f);
    platform::PrefsStore& prefs = h.Engine().Prefs();
    EXPECT_EQ(prefs.GetInt(StaticKey::LevelHeadShot, 0), 1) << "the kill reached the level as a NeckHead kill";
    EXPECT_EQ(prefs.GetInt(StaticKey::LevelKillShot, 0), 1) << "credited to the player";
    EXPECT_FLOAT_EQ(prefs.GetFloat(StaticKey::LongestShot, 0.0f), shot.distance) << "with the measured distance";
    EXPECT_EQ(level.Clip(kRifleSlot), 29);
}

TEST(LevelWalkTest, TheRoundMeetsThePartTheViewPointsAtOrAWallInFrontOfIt) {
    struct Case {
        const char* what;
        int enemy;         // -1: the view points at the sky
        const char* part;  // the part aimed at
        bool reaches;      // the round meets that part (else what stands before it, or nothing)
    };
    const Case cases[] = {
        {"the head", kOpenEnemy, "NeckHead", true},
        {"the chest", kOpenEnemy, "Chest", true},
        {"the legs", kOpenEnemy, "Legs", true},
        {"an enemy behind the high cover", kCoveredEnemy, "Chest", false},
        {"the sky", -1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        PlayedLevel level(h);
        combat::PlayerController& player = level.Controller();
        std::vector<float> hitPoints;
        for (const combat::EnemyNpc* enemy : level.Enemies()) hitPoints.push_back(enemy->hitPoints);
        std::optional<Vec3> target;
        if (c.enemy >= 0) {
            target = combat::Combatants::BodyPartCentre(level.Enemy(c.enemy), c.part);
            player.AimAt(*target);
        } else {
            player.LookAt(0.0f, 60.0f);
        }
        level.Click();

        const combat::PlayerGun::ShotReport& shot = player.LastShot();
        EXPECT_EQ(level.Clip(kRifleSlot), 29) << "a miss spends a round as a hit does";
        EXPECT_EQ(shot.hitEnemy, c.reaches);
        if (c.reaches) {
            EXPECT_EQ(shot.part, c.part);
            EXPECT_LT(level.Enemy(c.enemy).hitPoints, hitPoints[static_cast<std::size_t>(c.enemy)]);
            continue;
        }
        const std::vector<combat::EnemyNpc*> enemies = level.Enemies();
        for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(enemies[i]->hitPoints, hitPoints[i]) << "enemy " << i;
        if (target) {
            EXPECT_LT(shot.distance, platform::Distance(player.Eye(), *target) - 1.0f) << "stopped well short of the enemy";
        }
    }
}

TEST(LevelWalkTest, HeldTriggerFiresAtTheGunsOwnRateOnlyWithAutomaticFireOn) {
    constexpr int kHeldFrames = 30;
    for (const int autoFire : {1, 0}) {
        SCOPED_TRACE(autoFire);
        Harness h;
        PlayedLevel level(h, {.enemiesAct = false, .autoFire = autoFire});
        level.Controller().LookAt(0.0f, 60.0f);  // at the sky: nothing dies, nothing stops the burst
        const float rate = level.Gun(kRifleSlot).fireRate;

        std::vector<int> fired;  // frames, from the press, in which a round left
        int before = level.Controller().RoundsFired();
        level.Trigger(true);
        for (int frame = 0; frame < kHeldFrames; ++frame) {
            h.Frames(1);
            if (level.Controller().RoundsFired() != before) {
                fired.push_back(frame);
                EXPECT_TRUE(h.FrontEnd().Controls().MuzzleFlash()) << "the frame a round left shows its flash";
            }
            before = level.Controller().RoundsFired();
        }
        level.Trigger(false);

        // Round n leaves in the first frame at or after n fire intervals from the first.
        std::vector<int> expected{0};
        if (autoFire == 1) {
            for (int n = 1;; ++n) {
                const int frame = static_cast<int>(std::ceil(n * 60.0 / rate - 1e-6));
                if (frame >= kHeldFrames) break;
                expected.push_back(frame);
            }
        }
        EXPECT_EQ(fired, expected);
    }
}

TEST(LevelWalkTest, KeysSwitchGunsReloadAndThrowAGrenadeThatBurstsAfterItsFuse) {
    Harness h;
    PlayedLevel level(h);
    combat::PlayerController& player = level.Controller();

    h.Tap(SDLK_2);
    EXPECT_EQ(level.Weapons().currentWeapon, kPistolSlot);
    h.Tap(SDLK_1);
    EXPECT_EQ(level.Weapons().currentWeapon, kRifleSlot);

    player.LookAt(0.0f, 60.0f);
    level.Click();
    h.Frames(10);  // past the rifle's fire interval
    level.Click();
    ASSERT_EQ(level.Clip(kRifleSlot), 28);
    h.Tap(SDLK_r);
    const int reloadFrames = static_cast<int>(std::lround(level.Gun(kRifleSlot).reloadTime * 60.0f));
    h.Frames(reloadFrames - 1);
    EXPECT_EQ(level.Clip(kRifleSlot), 28) << "still reloading";
    h.Frames(1);
    EXPECT_EQ(level.Clip(kRifleSlot), 30);

    // The first level gives no grenades: one is armed here. Thrown steeply down from 3 units in
    // front of the enemy, it bounces to rest between them.
    combat::WeaponBehavior& grenade = level.Gun(combat::FpsWeapons::kGrenadeSlot);
    grenade.haveWeapon = true;
    grenade.ammo = 1;
    combat::EnemyNpc& enemy = level.Enemy(kOpenEnemy);
    level.StandAt(enemy.Feet() - Vec3{0.0f, 0.0f, 3.0f});
    player.LookAt(0.0f, -85.0f);
    h.Tap(SDLK_g);
    EXPECT_EQ(grenade.ammo, 0);
    auto inFlight = [&] {
        const auto& grenades = player.Grenades();
        return std::count_if(grenades.begin(), grenades.end(), [](const auto& g) { return g.InFlight(); });
    };
    EXPECT_EQ(inFlight(), 1);
    const int fuseFrames = static_cast<int>(std::lround(grenade.fuseTime * 60.0f));
    h.Frames(fuseFrames - 1);
    EXPECT_EQ(inFlight(), 1);
    EXPECT_TRUE(enemy.alive);
    h.Frames(1);
    EXPECT_EQ(inFlight(), 0);
    EXPECT_FALSE(enemy.alive) << "the blast took the enemy";
    EXPECT_EQ(h.Engine().Prefs().GetInt(StaticKey::LevelKillShot, 0), 1) << "credited to the player";
}

TEST(LevelWalkTest, TheViewDrawsAtBothQualitiesAndTheMouseIsFreedWhenTheClockStops) {
    for (const int quality : {1, 0}) {
        SCOPED_TRACE(quality);
        Harness h;
        PlayedLevel level(h);
        h.Engine().Prefs().SetInt(StaticKey::GraphicHighLow, quality);
        level.Sight(combat::Combatants::BodyPartCentre(level.Enemy(kOpenEnemy), "Chest"));
        SDL_Surface& surface = h.shot->Render();
        EXPECT_TRUE(h.FrontEnd().Painter().Problems().empty());
        // The enemy stands in the middle of the view: its pixels are not the sky's.
        const Rgb sky = ToRgb(StyleOf(h.Engine()).sky);
        EXPECT_GT(PlainDistance(PixelAt(surface, kProbeX, kProbeY), sky), 3.0f);
        h.Engine().Clock().SetTimeScale(0.0f);
        EXPECT_FALSE(h.FrontEnd().MouseCaptured());
    }
}

TEST(LevelWalkTest, TheViewDrawsTheArenaInItsChaptersMaterialsSkyAndFog) {
    struct Case {
        const char* what;
        Vec3 feet;
        std::optional<Vec3> lookAt;  // else straight ahead at `pitch`
        float pitch;
        const char* material;  // nullptr: the colour below
        bool sky;              // the sky's colour, else the fog's
        float fogEnd;          // 0: the chapter's fog
    };
    const Case cases[] = {
        {"the far wall, near", {0.0f, 0.0f, 12.0f}, Vec3{0.0f, 1.7f, 18.0f}, 0.0f, "wall", false, 0.0f},
        {"a crate", {9.5f, 0.0f, 7.5f}, Vec3{9.5f, 0.6f, 10.0f}, 0.0f, "crate", false, 0.0f},
        {"the floor at the feet", {0.0f, 0.0f, -10.0f}, std::nullopt, -60.0f, "ground", false, 0.0f},
        {"the open sky", {0.0f, 0.0f, -15.0f}, std::nullopt, 60.0f, nullptr, true, 0.0f},
        {"the far wall in a fog that ends at 2 units", {0.0f, 0.0f, 12.0f}, Vec3{0.0f, 1.7f, 18.0f}, 0.0f, nullptr, false,
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        PlayedLevel level(h);
        platform::SceneLook& style = StyleOf(h.Engine());
        SeparateMaterialColours(style);
        if (c.fogEnd > 0.0f) {
            style.fogStart = c.fogEnd / 2.0f;
            style.fogEnd = c.fogEnd;
        }
        level.StandAt(c.feet);
        if (c.lookAt) {
            level.Sight(*c.lookAt);
        } else {
            level.Controller().LookAt(0.0f, c.pitch);
        }
        const Rgb pixel = PixelAt(h.shot->Render(), kProbeX, kProbeY);
        SCOPED_TRACE(testing::Message() << "pixel " << pixel.r << " " << pixel.g << " " << pixel.b);
        if (c.material != nullptr) {
            EXPECT_EQ(MaterialOf(style, pixel), c.material);
        } else {
            EXPECT_LE(PlainDistance(pixel, ToRgb(c.sky ? style.sky : style.fog)), 1.0f);
        }
    }
}

// The aligned 2 x 2 blocks of the view below the crosshair and above the HUD's bottom row (the
// HUD is drawn at full resolution over it) whose four pixels are not one colour: a view drawn
// at half resolution and doubled has none.
int MixedBlocks(const SDL_Surface& surface) {
    const auto* pixels = static_cast<const Uint32*>(surface.pixels);
    const int stride = surface.pitch / 4;
    int mixed = 0;
    for (int y = 400; y + 1 < std::min(surface.h, 600); y += 2) {
        for (int x = 0; x + 1 < surface.w; x += 2) {
            const Uint32 corner = pixels[y * stride + x];
            if (pixels[y * stride + x + 1] != corner || pixels[(y + 1) * stride + x] != corner ||
                pixels[(y + 1) * stride + x + 1] != corner) {
                ++mixed;
            }
        }
    }
    return mixed;
}

TEST(LevelWalkTest, LowGraphicsDrawTheViewAtHalfResolutionAndHighAtFull) {
    struct Case {
        int graphics;  // the settings screen's GraphicHighLow
        bool halfResolution;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.graphics);
        Harness h;
        PlayedLevel level(h);
        h.Engine().Prefs().SetInt(StaticKey::GraphicHighLow, c.graphics);
        const int mixed = MixedBlocks(h.shot->Render());
        if (c.halfResolution) {
            EXPECT_EQ(mixed, 0) << "every pixel of the view is doubled";
        } else {
            EXPECT_GT(mixed, 100) << "the tiles' slanted edges fall inside blocks";
        }
    }
}

TEST(LevelWalkTest, AKilledEnemyFallsOverAndLiesWhereItFell) {
    Harness h;
    PlayedLevel level(h);
    platform::SceneLook& style = StyleOf(h.Engine());
    SeparateMaterialColours(style);
    combat::EnemyNpc& enemy = level.Enemy(kOpenEnemy);
    const Vec3 feet = enemy.Feet();
    // In front of the enemy, which faces the player's start, looking at its chest.
    level.StandAt(feet - Vec3{0.0f, 0.0f, 4.0f});
    level.Sight(combat::Combatants::BodyPartCentre(enemy, "Chest"));
    auto probe = [&] { return PixelAt(h.shot->Render(), kProbeX, kProbeY); };
    const auto isArenaOrSky = [&](const Rgb& pixel) {
        return !MaterialOf(style, pixel).empty() || PlainDistance(pixel, ToRgb(style.sky)) <= 3.0f;
    };
    EXPECT_FALSE(isArenaOrSky(probe())) << "the standing enemy covers the view's middle";

    combat::Combatants::KillEnemy(h.Engine(), kOpenEnemy, "Chest", 4.0f, &platform::FpsRig::FindPlayer(h.Engine()));
    h.Frames(static_cast<int>(std::ceil(FirstPersonView::kFallSeconds * 60.0)) + 1);
    EXPECT_TRUE(isArenaOrSky(probe())) << "fallen, it no longer stands there";

    // It lies on its back behind its feet (away from where it faced), on the ground.
    const float yaw = enemy.Yaw() * 3.14159265f / 180.0f;
    const Vec3 behind{-std::sin(yaw), 0.0f, -std::cos(yaw)};
    level.Sight(feet + behind * 0.9f + Vec3{0.0f, 0.15f, 0.0f});
    EXPECT_FALSE(isArenaOrSky(probe())) << "the body lies where it fell";
    EXPECT_EQ(enemy.Feet(), feet);
}

}  // namespace
}  // namespace windowtest
