#pragma once

#include <cmath>
#include <numbers>

namespace platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A point or direction in the level's world: x right, y up, z ahead (yaw 0 looks along +z).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Vec3&, const Vec3&) = default;

    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float k) {
        x *= k;
        y *= k;
        z *= k;
        return *this;
    }
    friend constexpr Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
    friend constexpr Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
    friend constexpr Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float k) { return a *= k; }
    friend constexpr Vec3 operator*(float k, Vec3 a) { return a *= k; }
    friend constexpr Vec3 operator/(const Vec3& a, float k) { return {a.x / k, a.y / k, a.z / k}; }
};

[[nodiscard]] constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
[[nodiscard]] constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] inline float Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }
[[nodiscard]] inline float Distance(const Vec3& a, const Vec3& b) { return Length(b - a); }
// Length on the ground plane, ignoring height: how far a walker is from a point.
[[nodiscard]] inline float LengthXZ(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
[[nodiscard]] inline float DistanceXZ(const Vec3& a, const Vec3& b) { return LengthXZ(b - a); }
// The unit vector along v; the zero vector for a zero or non-finite v.
[[nodiscard]] inline Vec3 Normalized(const Vec3& v) {
    const float length = Length(v);
    if (!(length > 0.0f) || !std::isfinite(length)) return {};
    return v / length;
}
[[nodiscard]] inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Degrees to radians, and back.
[[nodiscard]] constexpr double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
[[nodiscard]] constexpr double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
// The direction of a heading and pitch in degrees: yaw 0 looks along +z, yaw 90 along +x,
// positive pitch looks up.
[[nodiscard]] Vec3 DirectionFromAngles(float yawDegrees, float pitchDegrees);
// The heading in degrees (0 up to 360) that looks along v on the ground plane; 0 for a vertical v.
[[nodiscard]] float YawOf(const Vec3& v);
// The pitch in degrees that looks along v.
[[nodiscard]] float PitchOf(const Vec3& v);

// Four floats in 0..1 (red, green, blue, alpha).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;

    // Designers often give colours as four 8-bit channels.
    static constexpr Color FromBytes(int r8, int g8, int b8, int a8) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
};

// Where a UI object sits on the 1280 x 720 reference canvas: the anchor is a point of the
// parent's rectangle (0,0 top-left, 1,1 bottom-right); position is the offset of the
// object's centre from that point; size is the object's width and height.
struct RectLayout {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100.0f, 30.0f};
    friend bool operator==(const RectLayout&, const RectLayout&) = default;
};

}  // namespace platform
