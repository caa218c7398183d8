#pragma once

#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/world/Bounds.h"
#include "platform/world/Triangle.h"

namespace platform::world {

// One piece of the arena's static geometry: a box, or a ramp inside that box.
//
// `center` is the centre of the box before it is turned, `size` its full extents (x width,
// y height, z depth). The box turns by `yawDegrees` about the vertical line through its centre,
// the way headings turn: at yaw 0 its local +z is world +z, at yaw 90 it is world +x.
//
// A ramp is the wedge of that box whose walkable top rises from the bottom at local
// z = -size.z / 2 to the full height at local z = +size.z / 2, where a vertical face closes it.
// Its slope is atan(size.y / size.z).
struct Solid {
    enum class Shape { Box, Ramp };

    Shape shape = Shape::Box;
    Vec3 center;
    Vec3 size;
    float yawDegrees = 0.0f;
    friend bool operator==(const Solid&, const Solid&) = default;
};

// The corners in world space: 8 for a box (bottom four, then top four), 6 for a ramp (bottom
// four, then the two of its high edge).
[[nodiscard]] std::vector<Vec3> Corners(const Solid& solid);
// The closed surface (12 triangles for a box, 8 for a ramp), each as three indexes into
// Corners(solid), wound so that the normal points out.
[[nodiscard]] std::span<const int> TriangleIndexes(Solid::Shape shape);
// The same surface as world-space triangles: what the renderer draws and Recast rasterises.
[[nodiscard]] std::vector<Triangle> Triangles(const Solid& solid);
// The world-space position of a point given in the solid's own frame (origin at its centre,
// before the turn).
[[nodiscard]] Vec3 ToWorld(const Solid& solid, const Vec3& local);
// The axis-aligned box around every corner of the solids. Throws std::invalid_argument when
// there are none.
[[nodiscard]] Bounds BoundsOf(std::span<const Solid> solids);
// Throws std::invalid_argument naming the first solid with an extent that is not above 0, or a
// centre or turn that is not finite.
void CheckSolids(std::span<const Solid> solids);

}  // namespace platform::world
