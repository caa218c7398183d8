// The navigation mesh on Recast and Detour: the library's half of NavMesh.
#include "platform/world/library/RecastSurface.h"

#include <cmath>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include "platform/world/NavBuildError.h"
#include "platform/world/library/DetourPathQuery.h"
#include "platform/world/library/NavMeshData.h"

namespace platform::world::library {

namespace {

// Longest edge of the mesh's outline, metres: a long wall's side splits into several edges, so
// polygons along it stay reasonably shaped.
constexpr float kMaxEdgeLength = 12.0f;
// How far, in cells, the simplified outline may stray from the eroded edge.
constexpr float kMaxEdgeError = 1.3f;
// Walkable islands of fewer cells than this (a crate's top) are dropped.
constexpr int kMinRegionCells = 8 * 8;
// Regions of fewer cells than this merge into a neighbour: fewer, larger polygons.
constexpr int kMergeRegionCells = 20 * 20;
// Vertices per polygon: Detour's most, for the fewest polygons.
constexpr int kVertsPerPolygon = DT_VERTS_PER_POLYGON;
// Spacing, in cells, of the height samples of the detail mesh that carries ramp heights.
constexpr float kDetailSampleCells = 6.0f;
// Largest height error, in cell heights, left in the detail mesh.
constexpr float kDetailMaxErrorCells = 1.0f;
// Largest grid side, in cells, of the one tile the arena is built in.
constexpr int kMaxGridSide = 4096;
// Fewest cells of headroom Recast accepts for an agent.
constexpr int kMinAgentHeightCells = 3;

// Keeps Recast's last error, so that a failed step can say why.
class BuildLog final : public rcContext {
public:
    // The flag of rcContext turns on logging and timing together, and only the log is read here.
    BuildLog() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    // Each error replaces the one before it, and messages of other categories are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<std::size_t>(length));
    }
};

// When a step fails without logging anything, such as an allocation that returned null, the
// message ends after the step's name with no colon.
[[noreturn]] void Fail(const BuildLog& log, const char* step) {
    throw NavBuildError(fmt::format("navigation mesh: Recast could not {}{}{}", step, log.lastError.empty() ? "" : ": ",
                                    log.lastError));
}

// The free function is a template argument, so the deleter holds no state. What Recast's
// allocators hand out has to go back through Recast's matching free functions, not through delete.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Throws on the first setting that is out of range. The build divides by both cell sizes and casts
// the results to int, so nothing may be computed from the settings before this has passed.
void CheckSettings(const NavSettings& s) {
    auto positive = [](const char* what, float value) {
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // rejected too; isfinite then catches infinity.
        if (!(value > 0.0f) || !std::isfinite(value)) {
            throw NavBuildError(fmt::format("navigation mesh: {} {} must be above 0", what, value));
        }
    };
    // Zero is let through here: a radius of 0 erodes nothing, and a climb of 0 is a valid number
    // of cells.
    auto notNegative = [](const char* what, float value) {
        if (!(value >= 0.0f) || !std::isfinite(value)) {
            throw NavBuildError(fmt::format("navigation mesh: {} {} must be 0 or more", what, value));
        }
    };
    positive("cell size", s.cellSize);
    positive("cell height", s.cellHeight);
    notNegative("agent radius", s.agentRadius);
    positive("agent height", s.agentHeight);
    notNegative("agent max climb", s.agentMaxClimb);
    // NaN fails both comparisons and is rejected. 90 itself is excluded, since at that limit
    // nearly vertical faces would pass as ground.
    if (!(s.agentMaxSlopeDegrees >= 0.0f && s.agentMaxSlopeDegrees < 90.0f)) {
        throw NavBuildError(
            fmt::format("navigation mesh: agent max slope {} must be from 0 up to below 90 degrees", s.agentMaxSlopeDegrees));
    }
    // With cells 0.25 high the agent must be at least 0.75 tall. This keeps the rounded-up
    // walkableHeight below at 3 or more.
    if (s.agentHeight < kMinAgentHeightCells * s.cellHeight) {
        throw NavBuildError(fmt::format("navigation mesh: agent height {} is less than {} cells of height {}",
                                        s.agentHeight, kMinAgentHeightCells, s.cellHeight));
    }
}

// Owns the finished mesh and answers from it. Each query made by NewQuery is given a reference
// into data_, not a share of it, so the surface has to outlive its queries.
class RecastSurface final : public Surface {
public:
    explicit RecastSurface(std::unique_ptr<NavMeshData> data) : data_(std::move(data)) {}

    const Bounds& BuildBounds() const override { return data_->bounds; }
    int PolygonCount() const override { return data_->polygons; }
    std::unique_ptr<PathQuery> NewQuery(std::string& error) const override { return NewDetourPathQuery(*data_, error); }

private:
    std::unique_ptr<NavMeshData> data_;
};

}  // namespace

// Turns the solids into one triangle list, rasterises it into a height field, and narrows that
// step by step to regions, contours and polygons, which Detour packs into a single tile. Every
// failure leaves as an exception, and the smart pointers release whatever had been built by then.
std::unique_ptr<Surface> BuildRecastSurface(std::span<const Solid> solids, const NavSettings& settings) {
    auto data = std::make_unique<NavMeshData>();
    CheckSettings(settings);
    if (solids.empty()) throw NavBuildError("navigation mesh: the arena has no solids to walk on");
    Bounds bounds = BoundsOf(solids);
    bounds.max.y += settings.agentHeight;  // headroom above the highest top, so it counts as walkable
    // The raised top is what BuildBounds reports later, and it counts toward the height limit
    // checked below.
    data->bounds = bounds;

    std::vector<float> vertices;
    std::vector<int> triangles;
    for (const Solid& solid : solids) {
        // Each shape's indexes count from its own first corner, so they are shifted by the
        // vertices already stored. If 24 floats are in the list, this solid starts at vertex 8 and
        // its index 3 becomes 11.
        const int first = static_cast<int>(vertices.size() / 3);
        for (const Vec3& corner : Corners(solid)) vertices.insert(vertices.end(), {corner.x, corner.y, corner.z});
        for (const int index : TriangleIndexes(solid.shape)) triangles.push_back(first + index);
    }
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    const int triangleCount = static_cast<int>(triangles.size() / 3);

    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    const float bmin[3] = {bounds.min.x, bounds.min.y, bounds.min.z};
    const float bmax[3] = {bounds.max.x, bounds.max.y, bounds.max.z};
    int width = 0;
    int depth = 0;
    // The grid lies in x and z, rounded to the nearest cell: 50 m with cells of 0.25 m gives 200.
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);
    const Vec3 size = bounds.Size();
    // Tested before the height field is allocated, as its memory grows with width times depth.
    // With cells of 0.25 m, 4096 a side covers 1024 m.
    if (width > kMaxGridSide || depth > kMaxGridSide) {
        throw NavBuildError(fmt::format(
            "navigation mesh: an arena of {} x {} m needs a grid of {} x {} cells of {} m; at most {} a side fit",
            size.x, size.z, width, depth, cs, kMaxGridSide));
    }
    // Recast clamps span heights to this limit, so a taller arena would have its upper parts
    // flattened together instead of failing.
    if (size.y / ch > RC_SPAN_MAX_HEIGHT) {
        throw NavBuildError(fmt::format("navigation mesh: an arena {} m tall needs more than {} cells of height {}",
                                        size.y, RC_SPAN_MAX_HEIGHT, ch));
    }
    // Conservative in every direction: more headroom and clearance, less climb than asked.
    const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    // With cells 0.25 high, a climb of 0.4 is 1.6 cells and becomes 1, while a height of 1.8 is
    // 7.2 cells and becomes 8.
    const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));

    BuildLog log;
    Heightfield heightfield(rcAllocHeightfield());
    if (!heightfield || !rcCreateHeightfield(&log, *heightfield, width, depth, bmin, bmax, cs, ch)) {
        Fail(log, "create the height field");
    }
    // Marking only sets the triangles that are flat enough and leaves the others as they are, so
    // all must start as unwalkable. Steep triangles are still rasterised and stand as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&log, settings.agentMaxSlopeDegrees, vertices.data(), vertexCount, triangles.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&log, vertices.data(), vertexCount, triangles.data(), areas.data(), triangleCount,
                              *heightfield, walkableClimb)) {
        Fail(log, "rasterise the solids");
    }
    // The order matters: this filter makes low steps beside walkable ground walkable again, and
    // the next two then take away ledges and places without headroom. Run after them, it could
    // restore spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&log, walkableClimb, *heightfield);
    rcFilterLedgeSpans(&log, walkableHeight, walkableClimb, *heightfield);
    rcFilterWalkableLowHeightSpans(&log, walkableHeight, *heightfield);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&log, walkableHeight, walkableClimb, *heightfield, *compact)) {
        Fail(log, "compact the height field");
    }
    // The steps below read only the compact field, so the larger one's memory is released early.
    heightfield.reset();
    // Shrinking the area by the radius lets a path treat the agent as a point. It has to come
    // before the distance field and the regions, which are built from what remains walkable.
    if (!rcErodeWalkableArea(&log, walkableRadius, *compact)) Fail(log, "erode the walkable area by the agent radius");
    // Watershed regions: the best-shaped polygons, and fast enough for a one-tile arena.
    if (!rcBuildDistanceField(&log, *compact)) Fail(log, "build the distance field");
    // The 0 is the border width: a single tile has no neighbours to overlap. The watershed needs
    // the distance field from the step before.
    if (!rcBuildRegions(&log, *compact, 0, kMinRegionCells, kMergeRegionCells)) Fail(log, "build the regions");

    ContourSet contours(rcAllocContourSet());
    // Recast takes the edge length in cells: 12 m with cells of 0.25 m is 48.
    if (!contours || !rcBuildContours(&log, *compact, kMaxEdgeError, static_cast<int>(kMaxEdgeLength / cs), *contours)) {
        Fail(log, "trace the contours");
    }
    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&log, *contours, kVertsPerPolygon, *polygons)) Fail(log, "build the polygons");
    if (polygons->npolys == 0) {
        throw NavBuildError(fmt::format(
            "navigation mesh: no walkable surface in the arena of {} solids for an agent of radius {} and height {} "
            "(every top is too small, too steep or too low under what is above it)",
            solids.size(), settings.agentRadius, settings.agentHeight));
    }
    // Detour's vertex indexes are 16 bits wide with 0xffff reserved, so 65534 passes and 65535
    // does not. Testing here gives a clearer message than Detour's plain refusal.
    if (polygons->nverts >= 0xffff) {
        throw NavBuildError(
            fmt::format("navigation mesh: {} vertices are more than one tile holds (65534)", polygons->nverts));
    }
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    // The sample spacing and height error go in as metres: 6 cells of 0.25 m make 1.5 m. Heights
    // are read from the compact field, which must still be alive here.
    if (!detail || !rcBuildPolyMeshDetail(&log, *polygons, *compact, kDetailSampleCells * cs, kDetailMaxErrorCells * ch,
                                          *detail)) {
        Fail(log, "build the detail heights");
    }
    // Recast leaves the flags for the caller to fill. Without this loop the query filter would
    // accept no polygon.
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkablePolygon : 0;
    }

    // Zeroed first, so the fields not set below, such as the off-mesh connections, count as none.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in metres, unlike the cell counts given to Recast.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // The polygon vertices are stored as cell offsets from this corner, so the bounds must come
    // from the same mesh.
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) {
        throw NavBuildError(fmt::format("navigation mesh: Detour could not pack {} polygons into a tile", polygons->npolys));
    }
    data->mesh.reset(dtAllocNavMesh());
    if (!data->mesh) {
        dtFree(tile);
        throw NavBuildError("navigation mesh: Detour could not allocate the mesh");
    }
    // On success the mesh owns the tile and frees it with itself. On failure it has not taken it,
    // so the tile is freed here, as it is when the mesh could not be allocated.
    const dtStatus status = data->mesh->init(tile, tileSize, DT_TILE_FREE_DATA);
    if (dtStatusFailed(status)) {
        dtFree(tile);
        throw NavBuildError(fmt::format("navigation mesh: Detour refused the tile (status {:#x})", status));
    }
    // The tile holds its own copy of the polygons and detail, so the Recast meshes can go when
    // this returns.
    data->polygons = polygons->npolys;
    return std::make_unique<RecastSurface>(std::move(data));
}

}  // namespace platform::world::library
