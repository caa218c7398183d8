#include "app/window/WorldVertices.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {
using platform::Vec3;

// A face this upright or less takes its pattern across the ground.
constexpr float kFlatFace = 0.7f;
}  // namespace

platform::Vec2 WorldVertices::SurfaceUv(const Vec3& p, const Vec3& n) {
    if (std::abs(n.y) > kFlatFace) return {p.x, p.z};
    const Vec3 along = platform::Normalized(platform::Cross(Vec3{0.0f, 1.0f, 0.0f}, n));
    return {platform::Dot(p, along), p.y};
}

void WorldVertices::Vertex(const Vec3& p, const Vec3& n, platform::Vec2 uv, platform::Color c, Surface s) {
    floats_.insert(floats_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y,
                                   static_cast<float>(s.pattern), s.glow});
}

void WorldVertices::Face(const std::array<Vec3, 4>& p, const Vec3& n, const std::array<platform::Vec2, 4>& uv,
                         platform::Color colour, Surface surface) {
    // The world's axes (x right, y up, z ahead) are left-handed, GL's camera right-handed: a
    // face seen from its front turns counter-clockwise on the screen when its corners turn
    // clockwise about its normal here.
    const bool clockwise = platform::Dot(platform::Cross(p[1] - p[0], p[2] - p[0]), n) < 0.0f;
    const std::array<int, 6> order = clockwise ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 2, 1, 0, 3, 2};
    for (const int i : order) Vertex(p[static_cast<std::size_t>(i)], n, uv[static_cast<std::size_t>(i)], colour, surface);
}

void WorldVertices::Face(const std::array<Vec3, 4>& p, const Vec3& n, platform::Color colour, Surface surface) {
    Face(p, n, {SurfaceUv(p[0], n), SurfaceUv(p[1], n), SurfaceUv(p[2], n), SurfaceUv(p[3], n)}, colour, surface);
}

void WorldVertices::Box(const Mat4& transform, const Vec3& centre, const Vec3& half, platform::Color colour, Surface surface) {
    for (const BoxFace& face : kBoxFaces) {
        std::array<Vec3, 4> corners{};
        std::array<platform::Vec2, 4> uv{};
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec3 local{centre.x + face.signs[i].x * half.x, centre.y + face.signs[i].y * half.y,
                             centre.z + face.signs[i].z * half.z};
            uv[i] = SurfaceUv(local, face.normal);
            corners[i] = transform.Point(local);
        }
        Face(corners, platform::Normalized(transform.Direction(face.normal)), uv, colour, surface);
    }
}

void WorldVertices::Box(const Mat4& transform, const Vec3& centre, const Vec3& half, platform::Color colour) {
    Box(transform, centre, half, colour, Surface{});
}

void WorldVertices::Patch(const Vec3& centre, float size, platform::Color colour, Surface surface) {
    // Seen from above, the ground's x and z are its right and up.
    Puff(centre, size, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, colour, surface);
}

void WorldVertices::Puff(const Vec3& centre, float size, const Vec3& right, const Vec3& up, platform::Color colour,
                         Surface surface) {
    // A fan of wedges in two rings, the inner at full strength to half the radius, fading to
    // nothing at the rim; drawn without culling, so its winding does not matter.
    constexpr int kWedges = 20;
    constexpr float kInner = 0.45f;  // share of the radius at full strength
    const Vec3 facing = -platform::Cross(right, up);
    const platform::Color middle{colour.r, colour.g, colour.b, colour.a * 0.6f};
    const platform::Color rim{colour.r, colour.g, colour.b, 0.0f};
    const float r = size / 2.0f;
    auto at = [&](int i, float share) {
        const double a = 2.0 * std::numbers::pi * i / kWedges;
        return centre + right * (r * share * static_cast<float>(std::cos(a))) + up * (r * share * static_cast<float>(std::sin(a)));
    };
    for (int i = 0; i < kWedges; ++i) {
        const Vec3 in0 = at(i, kInner);
        const Vec3 in1 = at(i + 1, kInner);
        const Vec3 out0 = at(i, 1.0f);
        const Vec3 out1 = at(i + 1, 1.0f);
        for (const auto& [p, c] : {std::pair{centre, colour}, std::pair{in0, middle}, std::pair{in1, middle},
                                   std::pair{in0, middle}, std::pair{out0, rim}, std::pair{out1, rim},
                                   std::pair{in0, middle}, std::pair{out1, rim}, std::pair{in1, middle}}) {
            Vertex(p, facing, {0.5f, 0.5f}, c, surface);
        }
    }
}
