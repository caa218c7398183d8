// A level played through the window's controls: walking, turning with the mouse, and shots
// that the ray test sends to the body part under the crosshair with the measured distance.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "app/window/AimRay.h"
#include "app/window/LevelControls.h"
#include "app/window/LevelRig.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRigEvents.h"
#include "platform/kit/FpsWeapons.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/StaticKey.h"

namespace windowtest {
namespace {

class RecordingLevel : public platform::Component, public platform::FpsRigEvents {
public:
    struct Death {
        std::string hitBody;
        float distance = 0.0f;
        bool byPlayer = false;
    };
    std::vector<Death> deaths;
    void NPCDie(const std::string& hitBody, float maximumDistance, platform::SceneNode* killBy) override {
        deaths.push_back({hitBody, maximumDistance, killBy != nullptr && killBy->Name() == "Player"});
    }
    void LevelFaild() override {}
};

// A level laid out as the level scenes do: the player at the origin looking along +z (yaw 0)
// with a rifle in slot 2 (damage 30, a head shot 120) and a pistol in slot 4; one enemy of
// 100 hit points standing 12 units ahead with the parts NeckHead, Chest and Legs.
struct LevelScene {
    static constexpr float kEnemyZ = 12.0f;

    explicit LevelScene(Harness& h) {
        h.AcceptConsent();
        platform::Engine& engine = h.Engine();
        auto scene = std::make_unique<platform::Scene>("WalkTest");
        events = &scene->AddRoot(engine, "GameController").AddComponent<RecordingLevel>();
        player = &scene->AddRoot(engine, "Player");
        platform::SceneNode& weaponsNode = player->AddChild("FPS Weapons");
        weapons = &weaponsNode.AddComponent<platform::FpsWeapons>();
        for (int slot = 0; slot < platform::FpsWeapons::kMinimumSlots; ++slot) {
            auto& weapon = weaponsNode.AddChild("Weapon" + std::to_string(slot)).AddComponent<platform::WeaponBehavior>();
            weapons->weaponOrder.emplace_back(&weapon);
        }
        Arm(2, 30.0f);
        Arm(4, 10.0f);
        weapons->firstWeapon = 2;
        camera = &player->AddChild("FPS Camera").AddComponent<platform::FpsCamera>();
        player->AddChild("FPS Player").AddComponent<platform::FpsPlayer>();
        platform::SceneNode& enemies = scene->AddRoot(engine, "AllLevels").AddChild("Level0").AddChild("LevelEnemy");
        platform::SceneNode& enemyNode = enemies.AddChild("Enemy0");
        enemyNode.position = {0.0f, 0.0f, kEnemyZ};
        enemy = &enemyNode.AddComponent<platform::EnemyNpc>();
        for (const char* part : {"NeckHead", "Chest", "Legs"}) {
            enemyNode.AddChild(part).AddComponent<platform::BodyPart>().partName = part;
        }
        engine.SwitchScene(std::move(scene));
        engine.EndInput();
        h.Frames(1);
        engine.Clock().SetTimeScale(1.0f);
    }

    void Arm(int slot, float damage) {
        platform::WeaponBehavior& weapon = weapons->WeaponAt(slot);
        weapon.haveWeapon = true;
        weapon.bulletsLeft = 30;
        weapon.bulletsPerClip = 30;
        weapon.ammo = 90;
        weapon.damage = damage;
    }
    int RoundsIn(int slot) const { return weapons->WeaponAt(slot).bulletsLeft; }

    RecordingLevel* events = nullptr;
    platform::SceneNode* player = nullptr;
    platform::FpsWeapons* weapons = nullptr;
    platform::FpsCamera* camera = nullptr;
    platform::EnemyNpc* enemy = nullptr;
};

void MouseButton(Harness& h, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 640;
    event.button.y = 360;
    h.FrontEnd().HandleEvent(event);
}

TEST(LevelWalkTest, WalkTurnAndAHeadShotKillReportedAsNeckHeadWithTheMeasuredDistance) {
    Harness h;
    LevelScene level(h);
    ASSERT_TRUE(h.FrontEnd().MouseCaptured());

    // Look away, then turn back with the mouse: 180 counts at sensitivity 5 are 90 degrees.
    level.camera->yaw = 90.0f;
    h.MouseMove(640, 360, -180, 0);
    EXPECT_NEAR(level.camera->yaw, 0.0f, 1e-3f);

    h.Key(SDLK_w, true);
    h.Frames(60);  // one second of walking
    h.Key(SDLK_w, false);
    h.Frames(5);
    const float walked = level.player->position.z;
    EXPECT_NEAR(walked, LevelControls::kWalkSpeed, 0.2f);
    EXPECT_NEAR(level.player->position.x, 0.0f, 1e-4f);

    MouseButton(h, true);
    MouseButton(h, false);
    ASSERT_EQ(level.events->deaths.size(), 1u);
    const auto& death = level.events->deaths[0];
    EXPECT_EQ(death.hitBody, "NeckHead");
    EXPECT_TRUE(death.byPlayer);
    // The ray enters the head box at its near face.
    EXPECT_NEAR(death.distance, LevelScene::kEnemyZ - AimRay::kDepth / 2.0f - walked, 1e-3f);
    EXPECT_EQ(level.RoundsIn(2), 29);
}

TEST(LevelWalkTest, TheCrosshairPicksThePartItCovers) {
    struct Case {
        int yrel;  // mouse counts down: 0.5 degrees each
        const char* part;  // nullptr: a miss
    };
    const Case cases[] = {{0, "NeckHead"}, {4, "Chest"}, {12, "Legs"}, {-40, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yrel);
        Harness h;
        LevelScene level(h);
        h.MouseMove(640, 360, 0, c.yrel);
        const auto hit = h.FrontEnd().Controls().Fire();
        if (c.part == nullptr) {
            EXPECT_FALSE(hit.has_value());
        } else {
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->part, c.part);
        }
        EXPECT_EQ(level.RoundsIn(2), 29) << "a miss spends a round as a hit does";
    }
}

TEST(LevelWalkTest, HeldTriggerFiresAtTheAutomaticRateOnlyWhenAutomaticFireIsOn) {
    for (const int autoFire : {1, 0}) {
        SCOPED_TRACE(autoFire);
        Harness h;
        LevelScene level(h);
        h.Engine().Prefs().SetInt(LevelControls::kAutoFireKey, autoFire);
        level.camera->pitch = 60.0f;  // at the sky: no kill ends the burst
        MouseButton(h, true);
        h.Frames(30);  // half a second held
        MouseButton(h, false);
        const int expected = autoFire == 1 ? 1 + static_cast<int>(0.5 / LevelControls::kAutoFireInterval + 1e-6) : 1;
        EXPECT_NEAR(30 - level.RoundsIn(2), expected, 1);
        if (autoFire == 0) {
            EXPECT_EQ(level.RoundsIn(2), 29);
        }
    }
}

TEST(LevelWalkTest, KeysSwitchGunsReloadAndThrowAGrenadeAtTheEnemyInSight) {
    Harness h;
    LevelScene level(h);
    platform::WeaponBehavior& grenade = level.weapons->WeaponAt(platform::FpsWeapons::kGrenadeSlot);
    grenade.isGrenade = true;
    grenade.haveWeapon = true;
    grenade.ammo = 1;
    grenade.damage = 200.0f;

    h.Tap(SDLK_2);
    EXPECT_EQ(level.weapons->currentWeapon, 4);
    h.Engine().Prefs().SetInt(LevelControls::kPrimaryKey, 2);
    h.Tap(SDLK_1);
    EXPECT_EQ(level.weapons->currentWeapon, 2);
    h.FrontEnd().Controls().Fire();
    level.camera->pitch = 60.0f;
    h.FrontEnd().Controls().Fire();  // two rounds gone (the first one hit the head)
    h.Tap(SDLK_r);
    EXPECT_EQ(level.RoundsIn(2), 30);
    EXPECT_EQ(level.events->deaths.size(), 1u);

    Harness h2;
    LevelScene level2(h2);
    platform::WeaponBehavior& grenade2 = level2.weapons->WeaponAt(platform::FpsWeapons::kGrenadeSlot);
    grenade2.isGrenade = true;
    grenade2.haveWeapon = true;
    grenade2.ammo = 1;
    grenade2.damage = 200.0f;
    h2.Tap(SDLK_g);
    EXPECT_EQ(grenade2.ammo, 0);
    ASSERT_EQ(level2.events->deaths.size(), 1u);
    EXPECT_EQ(level2.events->deaths[0].hitBody, platform::FpsWeapons::kGrenadeHitBody);
}

TEST(LevelWalkTest, TheViewDrawsAtBothQualitiesAndTheMouseIsFreedWhenTheClockStops) {
    for (const int quality : {1, 0}) {
        Harness h;
        LevelScene level(h);
        h.Engine().Prefs().SetInt(StaticKey::GraphicHighLow, quality);
        SDL_Surface& surface = h.shot->Render();
        EXPECT_TRUE(h.FrontEnd().Painter().Problems().empty());
        // The enemy stands at the centre of the view: its pixels are not the sky's.
        const auto* pixels = static_cast<const Uint32*>(surface.pixels);
        const Uint32 centre = pixels[360 * (surface.pitch / 4) + 640];
        const Uint32 sky = pixels[5 * (surface.pitch / 4) + 640];
        EXPECT_NE(centre, sky);
        h.Engine().Clock().SetTimeScale(0.0f);
        EXPECT_FALSE(h.FrontEnd().MouseCaptured());
    }
}

// The aligned 2 x 2 blocks of the floor below the crosshair whose four pixels are not one colour:
// a view drawn at half resolution and doubled has none.
int MixedBlocks(const SDL_Surface& surface) {
    const auto* pixels = static_cast<const Uint32*>(surface.pixels);
    const int stride = surface.pitch / 4;
    int mixed = 0;
    for (int y = 400; y + 1 < surface.h; y += 2) {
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
        LevelScene level(h);
        h.Engine().Prefs().SetInt(StaticKey::GraphicHighLow, c.graphics);
        const int mixed = MixedBlocks(h.shot->Render());
        if (c.halfResolution) {
            EXPECT_EQ(mixed, 0) << "every pixel of the view is doubled";
        } else {
            EXPECT_GT(mixed, 100) << "the tiles' slanted edges fall inside blocks";
        }
    }
}

TEST(LevelWalkTest, RayEntersBoxesFromOutsideAndInside) {
    const AimRay::PartBox box{"Chest", {-1.0f, 0.0f, 4.0f}, {1.0f, 2.0f, 6.0f}};
    EXPECT_NEAR(AimRay::Enter(box, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}).value_or(-1.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(AimRay::Enter(box, {0.0f, 1.0f, 5.0f}, {0.0f, 0.0f, 1.0f}).value_or(-1.0f), 0.0f, 1e-5f);
    EXPECT_FALSE(AimRay::Enter(box, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}).has_value());
    EXPECT_FALSE(AimRay::Enter(box, {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f}).has_value());
    EXPECT_FALSE(AimRay::Enter(box, {5.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}).has_value());
}

}  // namespace
}  // namespace windowtest
