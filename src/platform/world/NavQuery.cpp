#include "platform/world/NavQuery.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include "platform/world/NavMesh.h"
#include "platform/world/NavMeshData.h"
#include "platform/world/WorldText.h"

namespace platform::world {

namespace {

// Search nodes one path query may open: several times the polygons of a large arena's mesh.
constexpr int kSearchNodes = 2048;
// Polygons a path may cross; a longer one comes back partial, ending on the way.
constexpr int kMaxPathPolygons = 256;
// Polygons one MoveAlongSurface step may cross.
constexpr int kMaxVisited = 16;
// Horizontal reach of the search for the mesh around a target, in agent radii ...
constexpr float kTargetReachRadii = 4.0f;
// ... and in cells, for an agent of no radius.
constexpr float kTargetReachCells = 4.0f;

void CheckPoint(const char* what, const Vec3& p) {
    if (!IsFinite(p)) throw std::invalid_argument(fmt::format("navigation {} {} is not a finite point", what, ToText(p)));
}

}  // namespace

struct NavQuery::Impl {
    struct FreeQuery {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    dtQueryFilter filter;
    std::array<dtPolyRef, kMaxPathPolygons> path{};
    std::array<float, 3 * kMaxPathPolygons> corners{};
    std::array<unsigned char, kMaxPathPolygons> cornerFlags{};
    std::array<dtPolyRef, kMaxPathPolygons> cornerPolygons{};
    std::array<dtPolyRef, kMaxVisited> visited{};

    dtPolyRef Polygon(const NavPoint& point) const {
        if (point.polygon > std::numeric_limits<dtPolyRef>::max() ||
            !query->getAttachedNavMesh()->isValidPolyRef(static_cast<dtPolyRef>(point.polygon))) {
            throw std::invalid_argument(
                fmt::format("navigation point {} names polygon {}, which is not of this mesh", ToText(point.position),
                            point.polygon));
        }
        CheckPoint("point", point.position);
        return static_cast<dtPolyRef>(point.polygon);
    }
};

NavQuery::NavQuery(const NavMesh& mesh) : mesh_(mesh), impl_(std::make_unique<Impl>()) {
    const NavSettings& settings = mesh.Settings();
    const float reach = std::max(kTargetReachRadii * settings.agentRadius, kTargetReachCells * settings.cellSize);
    targetExtents_ = {reach, settings.agentHeight, reach};
    impl_->query.reset(dtAllocNavMeshQuery());
    if (!impl_->query || dtStatusFailed(impl_->query->init(mesh.data_->mesh.get(), kSearchNodes))) {
        throw std::runtime_error(fmt::format("navigation query: Detour could not set up {} search nodes", kSearchNodes));
    }
    impl_->filter.setIncludeFlags(kWalkablePolygon);
    impl_->filter.setExcludeFlags(0);
}

NavQuery::~NavQuery() = default;

std::optional<NavPoint> NavQuery::Locate(Vec3 point, Vec3 searchHalfExtents) const {
    CheckPoint("point", point);
    if (!IsFinite(searchHalfExtents) || searchHalfExtents.x < 0.0f || searchHalfExtents.y < 0.0f ||
        searchHalfExtents.z < 0.0f) {
        throw std::invalid_argument(
            fmt::format("navigation search extents {} must be finite and 0 or more", ToText(searchHalfExtents)));
    }
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {searchHalfExtents.x, searchHalfExtents.y, searchHalfExtents.z};
    dtPolyRef polygon = 0;
    float nearest[3] = {};
    const dtStatus status = impl_->query->findNearestPoly(center, extents, &impl_->filter, &polygon, nearest);
    if (dtStatusFailed(status) || polygon == 0) return std::nullopt;
    return NavPoint{polygon, {nearest[0], nearest[1], nearest[2]}};
}

NavPoint NavQuery::MoveAlongSurface(const NavPoint& from, Vec3 to) {
    const dtPolyRef start = impl_->Polygon(from);
    CheckPoint("move target", to);
    const float startPos[3] = {from.position.x, from.position.y, from.position.z};
    const float endPos[3] = {to.x, to.y, to.z};
    float result[3] = {};
    int visited = 0;
    const dtStatus status = impl_->query->moveAlongSurface(start, startPos, endPos, &impl_->filter, result,
                                                           impl_->visited.data(), &visited, kMaxVisited);
    if (dtStatusFailed(status) || visited == 0) return from;
    const dtPolyRef end = impl_->visited[static_cast<std::size_t>(visited - 1)];
    // Detour moves across the polygons; the height of the surface there comes from its detail mesh.
    float height = 0.0f;
    if (dtStatusSucceed(impl_->query->getPolyHeight(end, result, &height))) {
        result[1] = height;
    } else {
        float onPolygon[3] = {};
        if (dtStatusSucceed(impl_->query->closestPointOnPoly(end, result, onPolygon, nullptr))) result[1] = onPolygon[1];
    }
    return NavPoint{end, {result[0], result[1], result[2]}};
}

NavPath NavQuery::FindPath(const NavPoint& from, Vec3 to, std::span<Vec3> corners) {
    const dtPolyRef start = impl_->Polygon(from);
    CheckPoint("path target", to);
    if (corners.size() < 2) {
        throw std::invalid_argument(
            fmt::format("a path buffer of {} corners has no room for a start and an end", corners.size()));
    }
    NavPath path;
    const std::optional<NavPoint> target = Locate(to, targetExtents_);
    if (!target) return path;
    const auto goal = static_cast<dtPolyRef>(target->polygon);
    const float startPos[3] = {from.position.x, from.position.y, from.position.z};
    float endPos[3] = {target->position.x, target->position.y, target->position.z};
    int polygons = 0;
    dtStatus status = impl_->query->findPath(start, goal, startPos, endPos, &impl_->filter, impl_->path.data(),
                                             &polygons, kMaxPathPolygons);
    if (dtStatusFailed(status) || polygons == 0) return path;
    const dtPolyRef last = impl_->path[static_cast<std::size_t>(polygons - 1)];
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || last != goal;
    if (partial) {
        float nearest[3] = {};
        if (dtStatusSucceed(impl_->query->closestPointOnPoly(last, endPos, nearest, nullptr))) std::copy_n(nearest, 3, endPos);
    }
    const int room = static_cast<int>(std::min<std::size_t>(corners.size(), kMaxPathPolygons));
    int count = 0;
    status = impl_->query->findStraightPath(startPos, endPos, impl_->path.data(), polygons, impl_->corners.data(),
                                            impl_->cornerFlags.data(), impl_->cornerPolygons.data(), &count, room);
    if (dtStatusFailed(status) || count == 0) return path;
    for (int i = 0; i < count; ++i) {
        const float* c = &impl_->corners[static_cast<std::size_t>(3 * i)];
        corners[static_cast<std::size_t>(i)] = {c[0], c[1], c[2]};
    }
    path.cornerCount = count;
    path.reachesEnd = !partial;
    path.truncated = (impl_->cornerFlags[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END) == 0;
    return path;
}

bool NavQuery::Reachable(Vec3 from, Vec3 to) {
    const std::optional<NavPoint> start = Locate(from, targetExtents_);
    const std::optional<NavPoint> goal = Locate(to, targetExtents_);
    if (!start || !goal) return false;
    if (start->polygon == goal->polygon) return true;
    const float startPos[3] = {start->position.x, start->position.y, start->position.z};
    const float endPos[3] = {goal->position.x, goal->position.y, goal->position.z};
    int polygons = 0;
    const dtStatus status =
        impl_->query->findPath(static_cast<dtPolyRef>(start->polygon), static_cast<dtPolyRef>(goal->polygon), startPos,
                               endPos, &impl_->filter, impl_->path.data(), &polygons, kMaxPathPolygons);
    return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && polygons > 0 &&
           impl_->path[static_cast<std::size_t>(polygons - 1)] == static_cast<dtPolyRef>(goal->polygon);
}

}  // namespace platform::world
