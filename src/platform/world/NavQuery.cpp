/*
 * Answers navigation questions by checking the arguments and passing them to a query object made
 * from the mesh's surface. Paths and reachability take free world points, so these are first
 * snapped to the mesh through Locate, using search extents fixed at construction. Starting points
 * given as a NavPoint are not snapped; their polygon must already belong to this mesh.
 */
#include "platform/world/NavQuery.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/world/NavMesh.h"
#include "platform/world/WorldLibrary.h"
#include "platform/world/WorldText.h"

namespace platform::world {

namespace {

// Horizontal reach of the search for the mesh around a target, in agent radii ...
constexpr float kTargetReachRadii = 4.0f;
// ... and in cells, for an agent of no radius.
constexpr float kTargetReachCells = 4.0f;

void CheckPoint(const char* what, const Vec3& p) {
    if (!IsFinite(p)) throw std::invalid_argument(fmt::format("navigation {} {} is not a finite point", what, ToText(p)));
}

void CheckOnMesh(const library::PathQuery& query, const NavPoint& point) {
    if (!query.Knows(point)) {
        throw std::invalid_argument(fmt::format("navigation point {} names polygon {}, which is not of this mesh",
                                                ToText(point.position), point.polygon));
    }
    CheckPoint("point", point.position);
}

}  // namespace

NavQuery::NavQuery(const NavMesh& mesh) : mesh_(mesh) {
    const NavSettings& settings = mesh.Settings();
    // With the default settings this is max(4 * 0.4, 4 * 0.2) = 1.6 m. With a radius of 0 the cell
    // term takes over and gives 0.8 m, so the search box never shrinks to nothing across the
    // ground.
    const float reach = std::max(kTargetReachRadii * settings.agentRadius, kTargetReachCells * settings.cellSize);
    targetExtents_ = {reach, settings.agentHeight, reach};
    std::string error;
    impl_ = mesh.surface_->NewQuery(error);
    if (!impl_) throw std::runtime_error(error);
}

NavQuery::~NavQuery() = default;

std::optional<NavPoint> NavQuery::Locate(Vec3 point, Vec3 searchHalfExtents) const {
    CheckPoint("point", point);
    // Zero extents are allowed. NaN has to be caught by IsFinite, since it would slip past the
    // "less than 0" comparisons.
    if (!IsFinite(searchHalfExtents) || searchHalfExtents.x < 0.0f || searchHalfExtents.y < 0.0f ||
        searchHalfExtents.z < 0.0f) {
        throw std::invalid_argument(
            fmt::format("navigation search extents {} must be finite and 0 or more", ToText(searchHalfExtents)));
    }
    return impl_->Locate(point, searchHalfExtents);
}

NavPoint NavQuery::MoveAlongSurface(const NavPoint& from, Vec3 to) {
    CheckOnMesh(*impl_, from);
    CheckPoint("move target", to);
    return impl_->MoveAlongSurface(from, to);
}

NavPath NavQuery::FindPath(const NavPoint& from, Vec3 to, std::span<Vec3> corners) {
    CheckOnMesh(*impl_, from);
    CheckPoint("path target", to);
    // A path holds at least its start and its end, so a smaller buffer is a caller's mistake and
    // throws, unlike an unreachable target, which is an ordinary result.
    if (corners.size() < 2) {
        throw std::invalid_argument(
            fmt::format("a path buffer of {} corners has no room for a start and an end", corners.size()));
    }
    const std::optional<NavPoint> target = Locate(to, targetExtents_);
    // The value-initialised NavPath has a cornerCount of 0, which means no path.
    if (!target) return {};
    return impl_->FindPath(from, *target, corners);
}

bool NavQuery::Reachable(Vec3 from, Vec3 to) {
    // Both ends are located before either result is tested, so a non-finite `to` throws even when
    // `from` is off the mesh.
    const std::optional<NavPoint> start = Locate(from, targetExtents_);
    const std::optional<NavPoint> goal = Locate(to, targetExtents_);
    return start && goal && impl_->Reachable(*start, *goal);
}

}  // namespace platform::world
