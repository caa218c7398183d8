#pragma once

#include "platform/engine/Component.h"

namespace platform {

// The player's look camera (on "FPS Camera"): look sensitivity and the look angles, in degrees,
// relative to the player object, which the player's controller turns by its input.
class FpsCamera : public Component {
public:
    // Pitch stops short of straight up and down, where yaw would lose its meaning.
    static constexpr float kMaxPitch = 85.0f;
    // Degrees turned per unit of look input at sensitivity 1.
    static constexpr float kDegreesPerInput = 0.1f;

    float sensitivity = 5.0f;
    float yaw = 0.0f;    // 0 up to 360, around the vertical axis
    float pitch = 0.0f;  // -kMaxPitch up to kMaxPitch, positive looks up

    // Turns by a look input (horizontal, vertical), scaled by the sensitivity; non-finite input
    // is ignored. The object's rotation follows (x = -pitch, y = yaw).
    void Look(float horizontal, float vertical);
    // Sets both angles at once (yaw brought into 0..360, pitch held short of vertical).
    void SetAngles(float yawDegrees, float pitchDegrees);
};

}  // namespace platform
