#pragma once

#include <array>
#include <cstddef>

#include "platform/engine/Math.h"

namespace combat {

class Arena;

// One thrown grenade, from the throw to the burst: it flies under gravity, swept as a small
// sphere against the arena's geometry; it bounces off what it meets (keeping a share of its speed
// across the surface and of its speed along it), and once it lands slowly it rolls, slowing
// until it lies still, and falls again off an edge. Its fuse burns on scaled game time.
class GrenadeFlight {
public:
    // Gravity on a thrown grenade, world units a second squared.
    static constexpr float kGravity = 9.81f;
    // Share of a grenade's speed kept across a bounce, and of its sliding speed per bounce.
    static constexpr float kBounceRestitution = 0.35f;
    static constexpr float kBounceFriction = 0.6f;
    // A grenade landing slower than this (across the ground) stops bouncing and rolls, losing
    // kRollingDeceleration of its speed every second until it lies still.
    static constexpr float kRollingSpeed = 2.0f;
    static constexpr float kRollingDeceleration = 6.0f;
    // A grenade's radius for its flight against the arena.
    static constexpr float kGrenadeRadius = 0.08f;
    // A ground slope whose normal rises at least this steeply holds a rolling grenade.
    static constexpr float kGroundNormalY = 0.7f;
    // Sweeps of one flight in one step: each bounce starts a new one.
    static constexpr int kSweepsPerStep = 3;

    // The bounces of one step loud enough to be heard, where each happened, in order.
    struct Heard {
        std::array<platform::Vec3, kSweepsPerStep> at{};
        std::size_t count = 0;
    };

    // Starts a flight from `position` at `velocity`, bursting after `fuseSeconds`.
    void Launch(const platform::Vec3& position, const platform::Vec3& velocity, float fuseSeconds);
    // Flies `deltaTime` seconds against the arena's geometry (null: nothing to meet) and burns
    // the fuse. A bounce is heard when it meets a surface faster than `heardSpeed`.
    Heard Advance(float deltaTime, Arena* arena, float heardSpeed);
    // The fuse has burnt out: the grenade bursts where it lies.
    [[nodiscard]] bool FuseOut() const;
    // The flight is over (the grenade burst).
    void End() { inFlight_ = false; }

    [[nodiscard]] bool InFlight() const { return inFlight_; }
    [[nodiscard]] const platform::Vec3& Position() const { return position_; }
    [[nodiscard]] const platform::Vec3& Velocity() const { return velocity_; }
    [[nodiscard]] float FuseLeft() const { return fuseLeft_; }
    [[nodiscard]] int Bounces() const { return bounces_; }
    // On the ground: it rolls and bounces no more.
    [[nodiscard]] bool Rolling() const { return rolling_; }

private:
    bool inFlight_ = false;
    platform::Vec3 position_;
    platform::Vec3 velocity_;
    float fuseLeft_ = 0.0f;
    int bounces_ = 0;
    bool rolling_ = false;
};

}  // namespace combat
