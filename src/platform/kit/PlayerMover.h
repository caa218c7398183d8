#pragma once

#include "platform/engine/Math.h"

namespace platform {

class SceneNode;
namespace world {
class CollisionWorld;
}  // namespace world

// Walks the player's capsule: the stick's forward and strafe (each -1..1, a longer push counting
// as full) along the view's heading, on the ground whatever the pitch, through the arena's
// collision world when there is one (walls stop and slide it, it climbs steps and ramps and falls
// off edges), moving the player object with it. A frame asks first what the stick wants (Plan),
// so that a player standing still on the ground costs no collision work at all, then walks it.
class PlayerMover {
public:
    // The capsule, designer-set on the player.
    struct Capsule {
        float radius = 0.35f;     // of the capsule
        float height = 1.8f;      // feet to crown
        float stepHeight = 0.45f; // tallest ledge walked up without a jump
        float maxSlope = 50.0f;   // steepest ramp walked up, in degrees
    };
    // The move the stick asks for in one frame.
    struct Stride {
        Vec3 delta;          // on the ground plane
        bool still = false;  // no push, standing on the ground: nothing can move the player
    };
    // Where a walk ended and how far it went on the ground.
    struct Step {
        Vec3 feet;
        float walked = 0.0f;
    };

    // Speed above which the player counts as moving (enemies hit a moving player less often).
    static constexpr float kMovingSpeed = 0.5f;

    // The stride of `deltaTime` seconds at `speed` (negative counts as 0) along the heading
    // `yawDegrees`.
    [[nodiscard]] Stride Plan(float forward, float strafe, float yawDegrees, float speed, float deltaTime) const;
    // Walks `body` by the stride through `world` (null: nothing stands in the way, nor holds the
    // player up). Throws std::invalid_argument for a capsule that makes no walker.
    Step Walk(SceneNode& body, const Stride& stride, const world::CollisionWorld* world, const Capsule& capsule,
              float deltaTime);

    [[nodiscard]] bool IsMoving() const { return moving_; }
    [[nodiscard]] bool IsGrounded() const { return grounded_; }
    // The player no longer walks (dead): it counts as standing.
    void Stop() { moving_ = false; }

private:
    bool moving_ = false;
    bool grounded_ = true;
    float verticalSpeed_ = 0.0f;
};

}  // namespace platform
