/*
 * Turns boxes and ramps given by centre, size and yaw into world-space corners, outward-facing
 * triangles and bounds, and checks such descriptions. Corners scales a table of signs by the half
 * extents and sends each result through ToWorld; Triangles then joins those corners by the shape's
 * index table. The sign and index tables share one corner numbering, so a change of order in one
 * must be carried into the other. CheckSolids stands apart: the other functions compute with
 * whatever numbers they get.
 */
#include "platform/world/Solid.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/world/WorldText.h"

namespace platform::world {

namespace {

// Local corner signs (of the half extents) in the order Corners() returns them.
constexpr std::array<Vec3, 8> kBoxCornerSigns{{
    {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},  // bottom
    {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},  {-1, 1, 1},   // top
}};
// A ramp keeps the box's bottom and only the top edge at local +z.
constexpr std::array<Vec3, 6> kRampCornerSigns{{
    {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},  // bottom
    {-1, 1, 1},   {1, 1, 1},                             // high edge
}};

// Winding decides the normal: 4, 7, 6 has edges (0, 0, 2) and (2, 0, 2) in sign units, whose cross
// product (0, 4, 0) points up.
constexpr std::array<int, 36> kBoxTriangles{
    4, 7, 6, 4, 6, 5,  // top
    0, 1, 2, 0, 2, 3,  // bottom
    3, 2, 6, 3, 6, 7,  // +z
    0, 5, 1, 0, 4, 5,  // -z
    1, 5, 6, 1, 6, 2,  // +x
    0, 3, 7, 0, 7, 4,  // -x
};
// Here 4 and 5 are the high edge, not the box's corners of those numbers. The slope's 0, 4, 5
// gives the normal (0, 4, -4), up and towards the low end.
constexpr std::array<int, 24> kRampTriangles{
    0, 4, 5, 0, 5, 1,  // slope
    0, 1, 2, 0, 2, 3,  // bottom
    3, 2, 5, 3, 5, 4,  // high end
    1, 5, 2,           // +x side
    0, 3, 4,           // -x side
};

const char* ShapeName(Solid::Shape shape) { return shape == Solid::Shape::Box ? "box" : "ramp"; }

}  // namespace

Vec3 ToWorld(const Solid& solid, const Vec3& local) {
    const double yaw = solid.yawDegrees * (std::numbers::pi / 180.0);
    const auto c = static_cast<float>(std::cos(yaw));
    const auto s = static_cast<float>(std::sin(yaw));
    // At yaw 90, c is 0 and s is 1, so local (0, 0, 1) lands one unit along world +x. Height is
    // never turned.
    return solid.center + Vec3{local.x * c + local.z * s, local.y, -local.x * s + local.z * c};
}

std::vector<Vec3> Corners(const Solid& solid) {
    const Vec3 half = solid.size * 0.5f;
    std::vector<Vec3> corners;
    auto add = [&](const auto& signs) {
        corners.reserve(signs.size());
        for (const Vec3& sign : signs) corners.push_back(ToWorld(solid, {sign.x * half.x, sign.y * half.y, sign.z * half.z}));
    };
    if (solid.shape == Solid::Shape::Box) {
        add(kBoxCornerSigns);
    } else {
        add(kRampCornerSigns);
    }
    return corners;
}

std::span<const int> TriangleIndexes(Solid::Shape shape) {
    if (shape == Solid::Shape::Box) return kBoxTriangles;
    return kRampTriangles;
}

std::vector<Triangle> Triangles(const Solid& solid) {
    const std::vector<Vec3> corners = Corners(solid);
    const std::span<const int> indexes = TriangleIndexes(solid.shape);
    std::vector<Triangle> triangles;
    triangles.reserve(indexes.size() / 3);
    for (std::size_t i = 0; i < indexes.size(); i += 3) {
        triangles.push_back({corners[indexes[i]], corners[indexes[i + 1]], corners[indexes[i + 2]]});
    }
    return triangles;
}

Bounds BoundsOf(std::span<const Solid> solids) {
    if (solids.empty()) throw std::invalid_argument("the bounds of no solids were asked for");
    // Starting from a centre adds nothing to the result, as it lies between that solid's own
    // corners; starting from zero would pull the world origin in.
    Bounds bounds{solids[0].center, solids[0].center};
    for (const Solid& solid : solids) {
        for (const Vec3& p : Corners(solid)) {
            bounds.min = {std::fmin(bounds.min.x, p.x), std::fmin(bounds.min.y, p.y), std::fmin(bounds.min.z, p.z)};
            bounds.max = {std::fmax(bounds.max.x, p.x), std::fmax(bounds.max.y, p.y), std::fmax(bounds.max.z, p.z)};
        }
    }
    return bounds;
}

void CheckSolids(std::span<const Solid> solids) {
    for (std::size_t i = 0; i < solids.size(); ++i) {
        const Solid& s = solids[i];
        if (!IsFinite(s.center) || !std::isfinite(s.yawDegrees)) {
            throw std::invalid_argument(fmt::format("solid {} (a {}) has centre {} and yaw {}; both must be finite", i,
                                                    ShapeName(s.shape), ToText(s.center), s.yawDegrees));
        }
        // Asking for "not above 0" also catches NaN, which fails every comparison. Infinity passes
        // that test and is left to IsFinite.
        if (!(s.size.x > 0.0f && s.size.y > 0.0f && s.size.z > 0.0f) || !IsFinite(s.size)) {
            throw std::invalid_argument(fmt::format("solid {} (a {} at {}) has size {}; every extent must be above 0", i,
                                                    ShapeName(s.shape), ToText(s.center), ToText(s.size)));
        }
    }
}

}  // namespace platform::world
