/*
 * Turns look input into yaw and pitch and writes both to the object's rotation. Look goes through
 * SetAngles, which alone wraps, clamps and applies the angles.
 */
#include "platform/kit/FpsCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneNode.h"
#include "platform/kit/KitGeometry.h"

namespace platform {

void FpsCamera::Look(float horizontal, float vertical) {
    if (!std::isfinite(horizontal) || !std::isfinite(vertical) || !std::isfinite(sensitivity)) return;
    // At sensitivity 5 the scale is 0.5, so 10 units turn 5 degrees.
    const float scale = sensitivity * kDegreesPerInput;
    SetAngles(yaw + horizontal * scale, pitch + vertical * scale);
}

void FpsCamera::SetAngles(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    yaw = NormalizedDegrees(yawDegrees);
    pitch = std::clamp(pitchDegrees, -kMaxPitch, kMaxPitch);
    Node().rotation.x = -pitch;
    Node().rotation.y = yaw;
}

}  // namespace platform
