#pragma once

#include "platform/engine/Math.h"

namespace platform::world {

class CollisionWorld;
struct RayHit;

// Walks an upright capsule through the arena's geometry without a physics step: it slides
// along walls, steps up ledges no higher than its step height, keeps to walkable ramps going up
// and down, and falls under gravity off edges. Every move is swept, so no speed passes through
// a wall, and a move never ends inside geometry. The capsule hovers a skin (1 cm) above what it
// stands on. Only the Geometry layer blocks it. Moves allocate nothing.
class CharacterMover {
public:
    struct Settings {
        float radius = 0.4f;            // capsule radius, metres
        float height = 1.8f;            // feet to the top of the head, metres
        float stepHeight = 0.45f;       // tallest ledge walked up without a jump, metres
        float maxSlopeDegrees = 45.0f;  // steepest ground that holds the walker
        float gravity = 9.81f;          // downward acceleration while airborne, m/s²
    };

    struct State {
        Vec3 feet;                   // the bottom of the capsule
        bool grounded = false;       // standing on walkable ground after the last move
        float verticalSpeed = 0.0f;  // m/s, up positive; set it above 0 to jump
    };

    // Throws std::invalid_argument for settings that make no walker (radius or height not above
    // 0, height below the width, step height below 0 or not below the height, slope outside
    // 0..90 degrees, gravity below 0). The world must outlive the mover.
    CharacterMover(const CollisionWorld& world, const Settings& settings);

    [[nodiscard]] const Settings& GetSettings() const { return settings_; }

    // One frame: walks by `horizontalDelta` (its y is ignored) and applies `dt` seconds of
    // gravity while airborne. Throws std::invalid_argument for a delta or a state that is not
    // finite, or a negative dt.
    void Move(State& state, Vec3 horizontalDelta, float dt) const;

private:
    struct Landing;

    void Walk(State& state, Vec3 delta) const;
    void Fall(State& state, Vec3 motion) const;
    [[nodiscard]] Vec3 Slide(Vec3 feet, Vec3 delta) const;
    [[nodiscard]] Landing Settle(Vec3 feet, float depth, float highestEdge) const;
    [[nodiscard]] float Rise(Vec3 feet) const;
    [[nodiscard]] bool Walkable(const Vec3& normal) const;
    [[nodiscard]] bool Supports(const Vec3& feet, const RayHit& hit, float highestEdge) const;

    const CollisionWorld& world_;
    Settings settings_;
    float minWalkableNormalY_;  // cos(maxSlopeDegrees)
    float substep_;             // longest piece of a walk checked for ground at once
};

}  // namespace platform::world
