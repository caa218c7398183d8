#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/world/Solid.h"

// Arenas of a few solids, built in a line each: the ground's top is at y = 0.
namespace worldtest {

using platform::Vec3;
using platform::world::Solid;

inline Solid Box(Vec3 center, Vec3 size, float yawDegrees = 0.0f) {
    return {Solid::Shape::Box, center, size, yawDegrees};
}
// A box standing on the ground, its footprint centred on (x, z).
inline Solid Crate(float x, float z, Vec3 size, float yawDegrees = 0.0f) {
    return Box({x, size.y * 0.5f, z}, size, yawDegrees);
}
// Ground of the given width (x) and depth (z), 0.2 m thick, centred on the origin.
inline Solid Ground(float width, float depth) { return Box({0.0f, -0.1f, 0.0f}, {width, 0.2f, depth}); }
// A ramp on the ground rising toward +z at `degrees`, `height` tall and `width` wide, whose low
// edge lies at z = lowZ.
inline Solid RampUpZ(float x, float lowZ, float width, float height, float degrees) {
    const float depth = height / static_cast<float>(std::tan(degrees * std::numbers::pi / 180.0));
    return {Solid::Shape::Ramp, {x, height * 0.5f, lowZ + depth * 0.5f}, {width, height, depth}, 0.0f};
}
// The height of such a ramp's surface at z.
inline float RampHeightAt(const Solid& ramp, float z) {
    const float low = ramp.center.z - ramp.size.z * 0.5f;
    return std::clamp((z - low) / ramp.size.z, 0.0f, 1.0f) * ramp.size.y;
}
// True when p lies inside an unturned box.
inline bool InsideBox(const Solid& box, const Vec3& p) {
    const Vec3 d = p - box.center;
    return std::abs(d.x) < box.size.x * 0.5f && std::abs(d.y) < box.size.y * 0.5f && std::abs(d.z) < box.size.z * 0.5f;
}
// The message of the exception `call` throws; "no error" when it throws none.
template <class Call>
std::string MessageOf(Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace worldtest
