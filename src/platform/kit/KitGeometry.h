#pragma once

#include <cmath>

#include "platform/engine/Math.h"
#include "platform/engine/SceneNode.h"

namespace platform {

// Objects carry translations only as far as the kit is concerned: a world position is the sum
// of the positions up the parent chain, and moving an object by d moves it by d in the world.
[[nodiscard]] inline Vec3 WorldPosition(const SceneNode& node) {
    Vec3 sum{};
    for (const SceneNode* n = &node; n != nullptr; n = n->Parent()) sum += n->position;
    return sum;
}

// A point given on an object's own axes (x right, y up, z ahead) as an offset in the world, for
// an object turned by `yawDegrees` about the vertical axis (0 faces +z, 90 faces +x).
[[nodiscard]] inline Vec3 TurnedOffset(const Vec3& local, float yawDegrees) {
    const double yaw = Radians(yawDegrees);
    const float c = static_cast<float>(std::cos(yaw));
    const float s = static_cast<float>(std::sin(yaw));
    return {local.x * c + local.z * s, local.y, -local.x * s + local.z * c};
}

// An angle in degrees brought into 0 up to 360.
[[nodiscard]] inline float NormalizedDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;  // -0.00001 + 360 rounds to 360
    return d;
}

}  // namespace platform
