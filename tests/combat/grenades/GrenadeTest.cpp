#include <cmath>

#include "KitScene.h"

namespace kittest {
namespace {

using combat::FpsWeapons;
using combat::GrenadeFlight;
using combat::PlayerController;
using platform::Vec3;

// Throws along a flat view (heading `yaw`) and runs the frames until the grenade bursts.
const GrenadeFlight* Throw(KitScene& scene, float yaw, float pitch = 0.0f) {
    scene.controller->LookAt(yaw, pitch);
    EXPECT_TRUE(scene.controller->ThrowGrenade());
    for (const auto& grenade : scene.controller->Grenades()) {
        if (grenade.InFlight()) return &grenade;
    }
    return nullptr;
}

TEST(GrenadeTest, ItFliesAnArcBouncesOffAWallAndBurstsOnItsFuse) {
    KitScene scene;
    scene.Blindfold();
    scene.Weapon(FpsWeapons::kGrenadeSlot).fuseTime = 2.5f;
    scene.AddSolid("Wall", {0.0f, 2.0f, 6.0f}, {20.0f, 4.0f, 0.5f});  // across the view, 5.75 ahead
    scene.RunFrames(1);
    const GrenadeFlight* grenade = Throw(scene, 0.0f);
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(scene.Weapon(FpsWeapons::kGrenadeSlot).ammo, 1);
    float highest = grenade->Position().y;
    float farthest = 0.0f;
    int frames = 0;
    while (grenade->InFlight() && frames < 600) {
        scene.RunFrames(1);
        ++frames;
        if (!grenade->InFlight()) break;
        highest = std::max(highest, grenade->Position().y);
        farthest = std::max(farthest, grenade->Position().z);
        EXPECT_LT(grenade->Position().z, 5.75f) << "it passed into the wall at frame " << frames;
        EXPECT_GT(grenade->Position().y, -0.01f) << "it fell through the floor at frame " << frames;
    }
    EXPECT_EQ(frames, 150) << "the fuse burns 2.5 s to the frame";
    EXPECT_GT(highest, 1.6f + 0.1f) << "it rose on its arc";
    EXPECT_GT(farthest, 5.0f) << "it reached the wall";
    EXPECT_GE(grenade->Bounces(), 2);  // the wall, then the floor
    EXPECT_LT(grenade->Position().z, 5.0f) << "and came back off it";
    EXPECT_NEAR(grenade->Position().y, GrenadeFlight::kGrenadeRadius, 0.05f) << "it lies on the floor";
}

// A blast hurts what it reaches in the open, less the farther away, and nothing behind a wall.
TEST(GrenadeTest, TheBlastFallsOffWithDistanceAndAWallShieldsWhatIsBehindIt) {
    struct Case {
        const char* name;
        float offset;  // of Enemy0 from where the grenade lies, along x
        bool wall;     // a wall between them
        float wantDamage;
    };
    // 200 at the centre, 0 at 20: the chest sits 1.2 up, the blast's centre 0.3 up.
    const auto falloff = [](float dx) { return 200.0f * (1.0f - std::hypot(dx, 0.9f) / 20.0f); };
    const Case cases[] = {
        {"close", 2.0f, false, falloff(2.0f)},
        {"farther", 8.0f, false, falloff(8.0f)},
        {"behind a wall", 8.0f, true, 0.0f},
        {"out of reach", 25.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitScene scene;
        scene.Blindfold();
        scene.enemy1->Node().SetActive(false);
        combat::EnemyNpc& enemy = *scene.enemy0;
        enemy.hitPoints = 1000.0f;
        // The grenade is dropped at the player's feet, world x 0; the player steps far away.
        enemy.Node().position = {c.offset - 5.0f, 0.0f, 0.0f};
        if (c.wall) scene.AddSolid("Wall", {c.offset / 2.0f - 5.0f, 2.0f, 0.0f}, {0.5f, 4.0f, 10.0f});
        scene.RunFrames(1);
        ASSERT_NE(Throw(scene, 0.0f, -85.0f), nullptr);
        scene.player->position = {0.0f, 0.0f, -30.0f};
        scene.RunSeconds(3.0);
        EXPECT_NEAR(1000.0f - enemy.hitPoints, c.wantDamage, 3.0f);
    }
}

TEST(GrenadeTest, AKillIsReportedOnThePartNearestTheBlastFromTheThrowersDistance) {
    KitScene scene;
    scene.Blindfold();
    scene.enemy1->Node().SetActive(false);
    scene.enemy0->Node().position = {-3.0f, 0.0f, 0.0f};  // world x 2
    scene.RunFrames(1);
    ASSERT_NE(Throw(scene, 0.0f, -85.0f), nullptr);
    scene.RunSeconds(3.0);
    ASSERT_EQ(scene.events->deaths.size(), 1u);
    const RecordingLevel::Death& death = scene.events->deaths[0];
    EXPECT_EQ(death.hitBody, "Legs");  // the blast starts at the floor
    EXPECT_EQ(death.killBy, scene.player);
    // From the thrower's eye (1.6 up at the origin) to the chest (1.2 up, 2 across).
    EXPECT_NEAR(death.distance, std::hypot(2.0f, 0.4f), 0.05f);
    EXPECT_TRUE(scene.playerPart->hitPoints < 100.0f) << "the thrower stood in the blast";
}

TEST(GrenadeTest, NoneLeftOrNoneOwnedThrowsNothing) {
    KitScene scene;
    scene.Blindfold();
    scene.RunFrames(1);
    EXPECT_TRUE(scene.controller->ThrowGrenade());
    EXPECT_FALSE(scene.controller->ThrowGrenade()) << "a second throw waits for the first to leave the hand";
    scene.RunSeconds(1.0);
    EXPECT_TRUE(scene.controller->ThrowGrenade());
    scene.RunSeconds(1.0);
    EXPECT_FALSE(scene.controller->ThrowGrenade()) << "none left";
    EXPECT_EQ(scene.Weapon(FpsWeapons::kGrenadeSlot).ammo, 0);

    scene.Weapon(FpsWeapons::kGrenadeSlot).ammo = 3;
    scene.Weapon(FpsWeapons::kGrenadeSlot).haveWeapon = false;
    EXPECT_FALSE(scene.controller->ThrowGrenade());
    EXPECT_EQ(scene.Weapon(FpsWeapons::kGrenadeSlot).ammo, 3);
    EXPECT_EQ(scene.Weapon(2).bulletsLeft, 3);  // the gun in hand was not touched
}

TEST(GrenadeTest, TheGrenadeInHandIsThrownByThePullOfTheTrigger) {
    KitScene scene;
    scene.Blindfold();
    scene.RunFrames(1);
    ASSERT_TRUE(scene.controller->SwitchTo(FpsWeapons::kGrenadeSlot));
    scene.controller->FireOnce();
    scene.RunFrames(1);
    EXPECT_EQ(scene.Weapon(FpsWeapons::kGrenadeSlot).ammo, 1);
    EXPECT_EQ(scene.controller->RoundsFired(), 0);
}

}  // namespace
}  // namespace kittest
