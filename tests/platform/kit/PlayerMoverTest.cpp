#include <algorithm>
#include <vector>

#include "KitBody.h"
#include "platform/kit/PlayerMover.h"
#include "platform/world/CollisionWorld.h"
#include "platform/world/Solid.h"

namespace kittest {
namespace {

using platform::PlayerMover;
using platform::Vec3;
using platform::world::Solid;

constexpr float kStep = 1.0f / 60.0f;

// Walks the player at full stick along its view for `seconds` through `world` (null: none).
void WalkAhead(KitBody& body, PlayerMover& mover, const platform::world::CollisionWorld* world, float seconds,
               float* highest = nullptr) {
    const PlayerMover::Capsule capsule;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
        const PlayerMover::Stride stride = mover.Plan(1.0f, 0.0f, body.View().Yaw(), 4.5f, kStep);
        (void)mover.Walk(*body.player, stride, world, capsule, kStep);
        if (highest != nullptr) *highest = std::max(*highest, body.View().Feet().y);
    }
}

TEST(PlayerWalkTest, WallsStopThePlayerStepsAreClimbedAndRampsWalked) {
    struct Case {
        const char* name;
        Vec3 centre;  // of the solid
        Vec3 size;
        Solid::Shape shape;
        float yaw;
        bool passes;      // the player gets past x 6 walking +x for three seconds
        float topHeight;  // the highest the feet rose
    };
    const Case cases[] = {
        {"a wall stops it", {5.0f, 1.5f, 0.0f}, {0.4f, 3.0f, 20.0f}, Solid::Shape::Box, 0.0f, false, 0.0f},
        {"a 0.3 step is climbed", {7.0f, 0.15f, 0.0f}, {4.0f, 0.3f, 20.0f}, Solid::Shape::Box, 0.0f, true, 0.3f},
        {"a 0.8 box is not", {7.0f, 0.4f, 0.0f}, {4.0f, 0.8f, 20.0f}, Solid::Shape::Box, 0.0f, false, 0.0f},
        {"a 20 degree ramp is walked up", {6.0f, 0.5f, 0.0f}, {20.0f, 1.0f, 2.75f}, Solid::Shape::Ramp, 90.0f, true,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Solid> solids{{Solid::Shape::Box, {5.0f, -0.25f, 0.0f}, {80.0f, 0.5f, 80.0f}, 0.0f},
                                        {c.shape, c.centre, c.size, c.yaw}};
        // Shaped as a level's arena shapes them.
        const platform::world::CollisionWorld world(
            solids, platform::world::CollisionWorld::StaticShapes::RaysOnMeshSweepsOnPieces);
        KitBody body;
        body.View().LookAt(90.0f, 0.0f);
        PlayerMover mover;
        float highest = 0.0f;
        WalkAhead(body, mover, &world, 3.0f, &highest);
        const Vec3 feet = body.View().Feet();
        EXPECT_EQ(feet.x > 6.0f, c.passes) << feet.x;
        EXPECT_NEAR(highest, c.topHeight, 0.1f);
        EXPECT_NEAR(feet.z, 0.0f, 1e-3f);
        EXPECT_TRUE(mover.IsGrounded());
    }
}

// A push longer than the stick's reach walks at full speed, not faster; the pitch does not lift
// the walk off the ground; standing still on the ground asks nothing of the world.
TEST(PlayerWalkTest, TheStickWalksAtMostFullSpeedOnTheGroundAndStandingStillAsksNothing) {
    KitBody body;
    body.View().LookAt(0.0f, 60.0f);
    PlayerMover mover;
    struct Case {
        float forward, strafe;
        float wantLength;
        bool still;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 4.5f * kStep, false},
        {1.0f, 1.0f, 4.5f * kStep, false},
        {0.5f, 0.0f, 2.25f * kStep, false},
        {0.0f, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        const PlayerMover::Stride stride = mover.Plan(c.forward, c.strafe, body.View().Yaw(), 4.5f, kStep);
        EXPECT_NEAR(platform::Length(stride.delta), c.wantLength, 1e-6f) << c.forward << ", " << c.strafe;
        EXPECT_FLOAT_EQ(stride.delta.y, 0.0f);
        EXPECT_EQ(stride.still, c.still);
    }
    // Without a world nothing stands in the way: a second walks 4.5 along +z, and the player moves.
    WalkAhead(body, mover, nullptr, 1.0f);
    EXPECT_NEAR(body.View().Feet().z, 4.5f, 1e-3f);
    EXPECT_TRUE(mover.IsMoving());
    mover.Stop();
    EXPECT_FALSE(mover.IsMoving());
}

}  // namespace
}  // namespace kittest
