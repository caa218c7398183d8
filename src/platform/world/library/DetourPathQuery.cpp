// Path queries on Detour: the library's half of NavQuery.
#include "platform/world/library/DetourPathQuery.h"

#include <algorithm>
#include <array>
#include <limits>

#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include "platform/world/library/NavMeshData.h"

namespace platform::world::library {

namespace {

// Search nodes one path query may open: several times the polygons of a large arena's mesh.
constexpr int kSearchNodes = 2048;
// Polygons a path may cross; a longer one comes back partial, ending on the way.
constexpr int kMaxPathPolygons = 256;
// Polygons one MoveAlongSurface step may cross.
constexpr int kMaxVisited = 16;

// Answers every query through one Detour query object and a set of member buffers. Init must have
// succeeded first, since the other methods use query_ without a null check. Each search overwrites
// the buffers, so one instance can serve only one call at a time.
class DetourPathQuery final : public PathQuery {
public:
    DetourPathQuery() {
        // Detour passes a polygon that has at least one included flag and no excluded one, so this
        // mask alone decides where searches may go.
        filter_.setIncludeFlags(kWalkablePolygon);
        filter_.setExcludeFlags(0);
    }

    // False when Detour cannot set up the search.
    bool Init(const dtNavMesh& mesh) {
        query_.reset(dtAllocNavMeshQuery());
        return query_ && !dtStatusFailed(query_->init(&mesh, kSearchNodes));
    }

    bool Knows(const NavPoint& point) const override {
        // The range is checked before the cast, which would cut a larger value down to one that
        // might name a real polygon: with 32-bit references, 2^32 + 5 would become 5.
        return point.polygon <= std::numeric_limits<dtPolyRef>::max() &&
               query_->getAttachedNavMesh()->isValidPolyRef(static_cast<dtPolyRef>(point.polygon));
    }

    std::optional<NavPoint> Locate(Vec3 point, Vec3 searchHalfExtents) override {
        const float center[3] = {point.x, point.y, point.z};
        const float extents[3] = {searchHalfExtents.x, searchHalfExtents.y, searchHalfExtents.z};
        dtPolyRef polygon = 0;
        float nearest[3] = {};
        const dtStatus status = query_->findNearestPoly(center, extents, &filter_, &polygon, nearest);
        // Detour reports success even when the search box holds no polygon, and then leaves the
        // reference at 0.
        if (dtStatusFailed(status) || polygon == 0) return std::nullopt;
        return NavPoint{polygon, {nearest[0], nearest[1], nearest[2]}};
    }

    NavPoint MoveAlongSurface(const NavPoint& from, Vec3 to) override {
        const auto start = static_cast<dtPolyRef>(from.polygon);
        const float startPos[3] = {from.position.x, from.position.y, from.position.z};
        const float endPos[3] = {to.x, to.y, to.z};
        float result[3] = {};
        int visited = 0;
        const dtStatus status =
            query_->moveAlongSurface(start, startPos, endPos, &filter_, result, visited_.data(), &visited, kMaxVisited);
        // On failure the point stays where it was, still on a polygon the caller knows.
        if (dtStatusFailed(status) || visited == 0) return from;
        // The visited polygons are listed in the order crossed, so the last one holds the end
        // position.
        const dtPolyRef end = visited_[static_cast<std::size_t>(visited - 1)];
        // Detour moves across the polygons; the height of the surface there comes from its detail mesh.
        float height = 0.0f;
        if (dtStatusSucceed(query_->getPolyHeight(end, result, &height))) {
            result[1] = height;
        } else {
            // The height lookup can fail when the position falls just outside the polygon. Only
            // the height is taken from the closest point then; x and z stay as moved.
            float onPolygon[3] = {};
            if (dtStatusSucceed(query_->closestPointOnPoly(end, result, onPolygon, nullptr))) result[1] = onPolygon[1];
        }
        return NavPoint{end, {result[0], result[1], result[2]}};
    }

    // Works in two stages: findPath gives the row of polygons to cross, then findStraightPath
    // pulls a line taut through them and yields its corners. If either stage fails, the path goes
    // back without corners.
    NavPath FindPath(const NavPoint& from, const NavPoint& target, std::span<Vec3> corners) override {
        NavPath path;
        const auto start = static_cast<dtPolyRef>(from.polygon);
        const auto goal = static_cast<dtPolyRef>(target.polygon);
        const float startPos[3] = {from.position.x, from.position.y, from.position.z};
        float endPos[3] = {target.position.x, target.position.y, target.position.z};
        int polygons = 0;
        dtStatus status =
            query_->findPath(start, goal, startPos, endPos, &filter_, path_.data(), &polygons, kMaxPathPolygons);
        if (dtStatusFailed(status) || polygons == 0) return path;
        const dtPolyRef last = path_[static_cast<std::size_t>(polygons - 1)];
        // Both tests are needed: a route cut off by the size of path_ is not flagged as partial by
        // Detour, but its last polygon is not the goal.
        const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || last != goal;
        if (partial) {
            float nearest[3] = {};
            // The line should end where the route does, so its end moves to the point of the last
            // polygon nearest the target.
            if (dtStatusSucceed(query_->closestPointOnPoly(last, endPos, nearest, nullptr))) std::copy_n(nearest, 3, endPos);
        }
        // Corners pass through corners_ before they reach the caller, so neither buffer may
        // overflow: a span of 8 gives room for 8, one of 1000 only for 256.
        const int room = static_cast<int>(std::min<std::size_t>(corners.size(), kMaxPathPolygons));
        int count = 0;
        status = query_->findStraightPath(startPos, endPos, path_.data(), polygons, corners_.data(), cornerFlags_.data(),
                                          cornerPolygons_.data(), &count, room);
        if (dtStatusFailed(status) || count == 0) return path;
        for (int i = 0; i < count; ++i) {
            const float* c = &corners_[static_cast<std::size_t>(3 * i)];
            corners[static_cast<std::size_t>(i)] = {c[0], c[1], c[2]};
        }
        path.cornerCount = count;
        path.reachesEnd = !partial;
        // Detour marks the final corner with the end flag. A route of 12 corners into a span of 8
        // stops on an unmarked one: truncated is true, while reachesEnd can still be true.
        path.truncated = (cornerFlags_[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END) == 0;
        return path;
    }

    // Two points on one polygon need no search, as Detour's polygons are convex. Otherwise the
    // route must arrive at the goal's polygon within the node and polygon limits, so a goal more
    // than 256 polygons away counts as not reachable.
    bool Reachable(const NavPoint& start, const NavPoint& goal) override {
        if (start.polygon == goal.polygon) return true;
        const float startPos[3] = {start.position.x, start.position.y, start.position.z};
        const float endPos[3] = {goal.position.x, goal.position.y, goal.position.z};
        int polygons = 0;
        const dtStatus status =
            query_->findPath(static_cast<dtPolyRef>(start.polygon), static_cast<dtPolyRef>(goal.polygon), startPos,
                             endPos, &filter_, path_.data(), &polygons, kMaxPathPolygons);
        return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && polygons > 0 &&
               path_[static_cast<std::size_t>(polygons - 1)] == static_cast<dtPolyRef>(goal.polygon);
    }

private:
    // Detour allocates the query with its own allocator, so it must be released by Detour's
    // matching function and not by delete.
    struct FreeQuery {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    dtQueryFilter filter_;
    std::array<dtPolyRef, kMaxPathPolygons> path_{};
    std::array<float, 3 * kMaxPathPolygons> corners_{};
    std::array<unsigned char, kMaxPathPolygons> cornerFlags_{};
    std::array<dtPolyRef, kMaxPathPolygons> cornerPolygons_{};
    std::array<dtPolyRef, kMaxVisited> visited_{};
};

}  // namespace

// The query keeps a pointer to the Detour mesh and does not own it, so the mesh data must outlive
// the query returned here.
std::unique_ptr<PathQuery> NewDetourPathQuery(const NavMeshData& mesh, std::string& error) {
    auto query = std::make_unique<DetourPathQuery>();
    if (!query->Init(*mesh.mesh)) {
        error = fmt::format("navigation query: Detour could not set up {} search nodes", kSearchNodes);
        return nullptr;
    }
    return query;
}

}  // namespace platform::world::library
