#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/engine/Math.h"
#include "platform/world/NavPath.h"
#include "platform/world/NavPoint.h"

namespace platform::world {

class NavMesh;

namespace library {
class PathQuery;
}

// Questions to a navigation mesh: one per level, shared by all its enemies (it keeps scratch
// space for the searches, sized once, so it is not for two threads at a time). Nothing here
// allocates. The mesh must outlive the query.
class NavQuery {
public:
    explicit NavQuery(const NavMesh& mesh);
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    [[nodiscard]] const NavMesh& Mesh() const { return mesh_; }
    // How far around a target FindPath and Reachable look for the mesh: a few radii across and
    // the agent's height up and down.
    [[nodiscard]] Vec3 TargetSearchExtents() const { return targetExtents_; }

    // The nearest point of the mesh within the box of `searchHalfExtents` around `point`.
    [[nodiscard]] std::optional<NavPoint> Locate(Vec3 point, Vec3 searchHalfExtents) const;
    // Walks from `from` toward `to` along the surface, stopping where the mesh ends: a walker
    // kept on it never leaves it or touches a wall. The height comes from the mesh. Meant for
    // one frame's step, not for crossing the arena.
    [[nodiscard]] NavPoint MoveAlongSurface(const NavPoint& from, Vec3 to);
    // The path from `from` to the mesh nearest `to` (within TargetSearchExtents) as straight-line
    // corners in `corners`. No path (0 corners) when `to` is nowhere near the mesh.
    [[nodiscard]] NavPath FindPath(const NavPoint& from, Vec3 to, std::span<Vec3> corners);
    // True when the mesh near `to` can be walked to from the mesh near `from`.
    [[nodiscard]] bool Reachable(Vec3 from, Vec3 to);
    // These throw std::invalid_argument for a point that is not finite or a NavPoint whose
    // polygon is not of this mesh.

private:
    const NavMesh& mesh_;
    Vec3 targetExtents_;
    // Detour's half, in the world library.
    std::unique_ptr<library::PathQuery> impl_;
};

}  // namespace platform::world
