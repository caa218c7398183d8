#include "platform/kit/FpsCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneNode.h"

namespace platform {

void FpsCamera::Look(float horizontal, float vertical) {
    if (!std::isfinite(horizontal) || !std::isfinite(vertical) || !std::isfinite(sensitivity)) return;
    const float scale = sensitivity * kDegreesPerInput;
    yaw = std::fmod(yaw + horizontal * scale, 360.0f);
    if (yaw < 0.0f) yaw += 360.0f;
    if (yaw >= 360.0f) yaw -= 360.0f;  // -0.00001 + 360 rounds to 360
    pitch = std::clamp(pitch + vertical * scale, -kMaxPitch, kMaxPitch);
    Node().rotation.x = -pitch;
    Node().rotation.y = yaw;
}

}  // namespace platform
