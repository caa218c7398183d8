#pragma once

#include <array>

#include "platform/engine/Math.h"

// A 4 x 4 transform in GL's column-major order, for the view's cameras and posed parts.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] static Mat4 Identity() { return {}; }
    [[nodiscard]] static Mat4 Translation(const platform::Vec3& by);
    // Turns about the axis through the origin by the angle in degrees, counter-clockwise looking
    // down the axis toward the origin (right-handed).
    [[nodiscard]] static Mat4 RotationX(float degrees);
    [[nodiscard]] static Mat4 RotationY(float degrees);
    [[nodiscard]] static Mat4 RotationZ(float degrees);
    [[nodiscard]] static Mat4 Scale(const platform::Vec3& by);
    // GL's perspective: vertical field of view in degrees, width over height, near and far planes.
    [[nodiscard]] static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // The camera at `eye` along the unit axes (right, up, forward) of the game's world, as GL
    // sees it (looking down its -z).
    [[nodiscard]] static Mat4 Camera(const platform::Vec3& eye, const platform::Vec3& right, const platform::Vec3& up,
                                     const platform::Vec3& forward);

    [[nodiscard]] platform::Vec3 Point(const platform::Vec3& p) const;      // with the translation
    [[nodiscard]] platform::Vec3 Direction(const platform::Vec3& d) const;  // without it
    // The inverse; the identity for a transform that has none.
    [[nodiscard]] Mat4 Inverse() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};
