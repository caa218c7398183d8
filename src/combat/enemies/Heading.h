#pragma once

#include "platform/engine/Math.h"

namespace combat {

// Which way an enemy faces: its heading in degrees (0 along +z, 90 along +x, 0 up to 360), which
// its object's rotation and its body's pose take, kept together with the same as a unit direction
// on the ground. A turn toward a target is judged against that direction, with no angle: only a
// turn made, or a target off by about the slack, asks for the target's heading.
class Heading {
public:
    // A target off the heading by less than this needs no turn: a body stays put for a target
    // that stays put.
    static constexpr float kSlackDegrees = 0.25f;
    // A target nearer than this on the ground gives no direction to turn to.
    static constexpr float kNearest = 0.01f;

    // Facing `degrees` (brought into 0 up to 360).
    explicit Heading(float degrees = 0.0f);

    [[nodiscard]] float Degrees() const { return degrees_; }
    // Turns to face along `toward` (its height left out) unless that is off by less than the
    // slack or too short to tell; returns whether it turned. A turn takes the heading of
    // `toward` exactly, as platform::YawOf gives it.
    bool TurnToward(const platform::Vec3& toward);

private:
    float degrees_ = 0.0f;
    float x_ = 0.0f;  // the direction on the ground
    float z_ = 1.0f;
};

}  // namespace combat
