#include "platform/engine/Math.h"

#include <numbers>

namespace platform {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}  // namespace

Vec3 DirectionFromAngles(float yawDegrees, float pitchDegrees) {
    const double yaw = yawDegrees * kRadiansPerDegree;
    const double pitch = pitchDegrees * kRadiansPerDegree;
    return {static_cast<float>(std::sin(yaw) * std::cos(pitch)), static_cast<float>(std::sin(pitch)),
            static_cast<float>(std::cos(yaw) * std::cos(pitch))};
}

float YawOf(const Vec3& v) {
    if (v.x == 0.0f && v.z == 0.0f) return 0.0f;
    double yaw = std::atan2(static_cast<double>(v.x), static_cast<double>(v.z)) / kRadiansPerDegree;
    if (yaw < 0.0) yaw += 360.0;
    return yaw >= 360.0 ? 0.0f : static_cast<float>(yaw);
}

float PitchOf(const Vec3& v) {
    const double ground = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.z) * v.z);
    if (ground == 0.0 && v.y == 0.0f) return 0.0f;
    return static_cast<float>(std::atan2(static_cast<double>(v.y), ground) / kRadiansPerDegree);
}

}  // namespace platform
