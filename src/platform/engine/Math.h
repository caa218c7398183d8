#pragma once

namespace platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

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
