/*
 * Converts between direction vectors and yaw and pitch in degrees, doing the trigonometry in
 * double and narrowing to float at the end.
 */
#include "platform/engine/Math.h"

namespace platform {

Vec3 DirectionFromAngles(float yawDegrees, float pitchDegrees) {
    const double yaw = Radians(yawDegrees);
    const double pitch = Radians(pitchDegrees);
    return {static_cast<float>(std::sin(yaw) * std::cos(pitch)), static_cast<float>(std::sin(pitch)),
            static_cast<float>(std::cos(yaw) * std::cos(pitch))};
}

float YawOf(const Vec3& v) {
    if (v.x == 0.0f && v.z == 0.0f) return 0.0f;
    double yaw = Degrees(std::atan2(static_cast<double>(v.x), static_cast<double>(v.z)));
    // atan2 gives -180 to 180 degrees: for x = -1, z = 0 it is -90, which becomes 270.
    if (yaw < 0.0) yaw += 360.0;
    return yaw >= 360.0 ? 0.0f : static_cast<float>(yaw);
}

float PitchOf(const Vec3& v) {
    const double ground = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.z) * v.z);
    if (ground == 0.0 && v.y == 0.0f) return 0.0f;
    return static_cast<float>(Degrees(std::atan2(static_cast<double>(v.y), ground)));
}

}  // namespace platform
