/*
 * Turns stick input into a ground stride and carries it out against the collision world. Plan
 * changes nothing and reads the grounded state and vertical speed that the previous Walk left;
 * Walk then updates both along with the moving flag. Without a world the stride is applied in full
 * and the vertical state stays as it was.
 */
#include "platform/kit/PlayerMover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneNode.h"
#include "platform/kit/KitGeometry.h"
#include "platform/world/CharacterMover.h"

namespace platform {

PlayerMover::Stride PlayerMover::Plan(float forward, float strafe, float yawDegrees, float speed,
                                      float deltaTime) const {
    Vec3 stick{strafe, 0.0f, forward};
    const float amount = LengthXZ(stick);
    // Keeps diagonals from being faster: a push of (1, 1) has length 1.41 and becomes about (0.71,
    // 0.71). Shorter pushes keep their length, so half a push walks at half speed.
    if (amount > 1.0f) stick = stick / amount;
    const float yaw = static_cast<float>(Radians(yawDegrees));
    const Vec3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    Stride stride;
    stride.delta = (ahead * stick.z + right * stick.x) * (std::max(speed, 0.0f) * deltaTime);
    // An idle stick is not enough: a player in the air or with vertical speed left must still go
    // through Walk to fall and land.
    stride.still = stick.x == 0.0f && stick.z == 0.0f && grounded_ && verticalSpeed_ == 0.0f;
    return stride;
}

PlayerMover::Step PlayerMover::Walk(SceneNode& body, const Stride& stride, const world::CollisionWorld* world,
                                    const Capsule& capsule, float deltaTime) {
    const Vec3 before = WorldPosition(body);
    Vec3 after = before + stride.delta;
    if (world != nullptr) {
        world::CharacterMover::Settings settings;
        settings.radius = capsule.radius;
        settings.height = capsule.height;
        settings.stepHeight = capsule.stepHeight;
        settings.maxSlopeDegrees = capsule.maxSlope;
        const world::CharacterMover mover(*world, settings);
        world::CharacterMover::State state{before, grounded_, verticalSpeed_};
        mover.Move(state, {stride.delta.x, 0.0f, stride.delta.z}, deltaTime);
        after = state.feet;
        grounded_ = state.grounded;
        verticalSpeed_ = state.verticalSpeed;
    }
    // The node's position is relative to its parent, so the world-space difference is added rather
    // than the world position assigned.
    body.position += after - before;
    const float walked = DistanceXZ(before, after);
    // Uses the distance really covered, so pushing against a wall does not count as moving, nor
    // does a straight fall.
    moving_ = walked / deltaTime > kMovingSpeed;
    return {after, walked};
}

}  // namespace platform
