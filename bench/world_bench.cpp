// The world room at the size of a level: a 40 x 40 m arena of 40 boxes and ramps holding 50
// enemies of three body parts each. Every figure comes with a baseline timed in the same run,
// in batches taking turns with its own, and their ratio (counter x_baseline), so that runs on
// different machines compare. The baseline of the ray cases is a plain loop of ray-versus-box slab tests over the
// same boxes; the walker's and the navigation figures use one such brute-force ray as their
// unit; the mesh builds are set against building the collision world of the same solids.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/world/CharacterMover.h"
#include "platform/world/CollisionWorld.h"
#include "platform/world/NavMesh.h"
#include "platform/world/NavQuery.h"
#include "platform/world/Solid.h"

#include "Baseline.h"

namespace {

using platform::Vec3;
using platform::world::Bounds;
using platform::world::CharacterMover;
using platform::world::CollisionWorld;
using platform::world::Layer;
using platform::world::NavMesh;
using platform::world::NavPoint;
using platform::world::NavQuery;
using platform::world::Solid;

// Side of the benchmarked arena, metres.
constexpr float kArenaSide = 40.0f;
// Side of the largest arena a level may have; its mesh must build in a few tens of ms.
constexpr float kLargeArenaSide = 60.0f;
// Solids of the arena: the ground, four outer walls and the pieces inside.
constexpr int kSolids = 40;
constexpr int kEnemies = 50;
constexpr int kPartsPerEnemy = 3;
// Precomputed queries cycled through, so that no single lucky case is measured.
constexpr int kQueries = 256;
// Calls of a query, and of its baseline, timed at a time.
constexpr int kCallsPerBatch = 64;
// Length of a shot, metres: across the arena.
constexpr float kShotLength = 60.0f;
// Height of the player's eyes and of an enemy's chest, metres.
constexpr float kEyeHeight = 1.6f;
// One frame at 60 frames a second.
constexpr float kFrame = 1.0f / 60.0f;
// Walking speeds, m/s: the player's and an enemy's.
constexpr float kPlayerSpeed = 5.0f;
constexpr float kEnemySpeed = 3.0f;
// Frames a walker keeps one heading before it turns.
constexpr int kFramesPerHeading = 60;
// Paths are asked between points at least this far apart, metres: across the arena.
constexpr float kMinPathLength = 25.0f;

// A fixed-seed generator: every run builds the same arena.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t state_;
};

// Ground, outer walls, and boxes and ramps on a jittered grid (one in four a ramp).
std::vector<Solid> MakeArena(float side, int solids) {
    const float half = side * 0.5f;
    std::vector<Solid> arena{
        {Solid::Shape::Box, {0, -0.25f, 0}, {side, 0.5f, side}, 0},
        {Solid::Shape::Box, {0, 2, half}, {side, 4, 0.5f}, 0},
        {Solid::Shape::Box, {0, 2, -half}, {side, 4, 0.5f}, 0},
        {Solid::Shape::Box, {half, 2, 0}, {0.5f, 4, side}, 0},
        {Solid::Shape::Box, {-half, 2, 0}, {0.5f, 4, side}, 0},
    };
    const int pieces = solids - static_cast<int>(arena.size());
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(pieces))));
    const float cell = (side - 4.0f) / static_cast<float>(perRow);
    Lcg random(20240601u);
    for (int i = 0; i < pieces; ++i) {
        const float x = -half + 2.0f + cell * (static_cast<float>(i % perRow) + random.Range(0.3f, 0.7f));
        const float z = -half + 2.0f + cell * (static_cast<float>(i / perRow) + random.Range(0.3f, 0.7f));
        if (i % 4 == 3) {
            const float height = random.Range(0.8f, 2.0f);
            const float depth = height / std::tan(random.Range(20.0f, 35.0f) * 3.14159265f / 180.0f);
            arena.push_back({Solid::Shape::Ramp, {x, height * 0.5f, z}, {2.5f, height, depth}, 90.0f * static_cast<float>((i / 4) % 4)});
        } else {
            const Vec3 size{random.Range(0.8f, 3.0f), random.Range(0.6f, 3.0f), random.Range(0.8f, 3.0f)};
            arena.push_back({Solid::Shape::Box, {x, size.y * 0.5f, z}, size, random.Range(0.0f, 90.0f)});
        }
    }
    return arena;
}

std::vector<Bounds> BoxesOf(const std::vector<Solid>& solids) {
    std::vector<Bounds> boxes;
    for (const Solid& solid : solids) boxes.push_back(platform::world::BoundsOf({&solid, 1}));
    return boxes;
}

// The brute-force ray: the nearest entry into any of the boxes, as a fraction of the segment.
float SlabNearest(const std::vector<Bounds>& boxes, const Vec3& from, const Vec3& to, bool anyHit) {
    const Vec3 d = to - from;
    const Vec3 inverse{1.0f / d.x, 1.0f / d.y, 1.0f / d.z};
    float nearest = 1.0f;
    for (const Bounds& b : boxes) {
        const float tx0 = (b.min.x - from.x) * inverse.x, tx1 = (b.max.x - from.x) * inverse.x;
        const float ty0 = (b.min.y - from.y) * inverse.y, ty1 = (b.max.y - from.y) * inverse.y;
        const float tz0 = (b.min.z - from.z) * inverse.z, tz1 = (b.max.z - from.z) * inverse.z;
        const float enter = std::max({std::min(tx0, tx1), std::min(ty0, ty1), std::min(tz0, tz1), 0.0f});
        const float leave = std::min({std::max(tx0, tx1), std::max(ty0, ty1), std::max(tz0, tz1)});
        if (enter <= leave && enter < nearest) {
            nearest = enter;
            if (anyHit) break;
        }
    }
    return nearest;
}

struct Shot {
    Vec3 from;
    Vec3 to;
};

std::vector<Shot> MakeShots(float side) {
    Lcg random(7u);
    std::vector<Shot> shots;
    const float reach = side * 0.45f;
    for (int i = 0; i < kQueries; ++i) {
        const Vec3 from{random.Range(-reach, reach), kEyeHeight, random.Range(-reach, reach)};
        const Vec3 direction = platform::DirectionFromAngles(random.Range(0.0f, 360.0f), random.Range(-10.0f, 10.0f));
        shots.push_back({from, from + direction * kShotLength});
    }
    return shots;
}

// The brute-force ray over the arena's boxes, as the unit of the non-ray figures.
auto SlabUnit(const std::vector<Bounds>& boxes, const std::vector<Shot>& shots) {
    return [&boxes, &shots, i = 0]() mutable {
        const Shot& shot = shots[static_cast<std::size_t>(i++ % kQueries)];
        benchmark::DoNotOptimize(SlabNearest(boxes, shot.from, shot.to, false));
    };
}

// 50 enemies of three parts (legs, chest, head) standing in a grid across the arena.
struct Crowd {
    struct Part {
        platform::world::BodyId id;
        Vec3 half;
        float height;  // of the part's centre above the feet
    };
    std::vector<Part> parts;
    std::vector<Vec3> feet;

    explicit Crowd(CollisionWorld& world) {
        const Part shapes[kPartsPerEnemy] = {{{}, {0.2f, 0.45f, 0.15f}, 0.45f},
                                             {{}, {0.25f, 0.3f, 0.15f}, 1.2f},
                                             {{}, {0.12f, 0.12f, 0.12f}, 1.65f}};
        for (int e = 0; e < kEnemies; ++e) {
            feet.push_back({-15.0f + 3.0f * static_cast<float>(e % 10), 0.0f, -12.0f + 6.0f * static_cast<float>(e / 10)});
            for (int p = 0; p < kPartsPerEnemy; ++p) {
                Part part = shapes[p];
                part.id = world.AddBox(part.half, Layer::Body, e, p);
                parts.push_back(part);
            }
        }
    }
    // Everyone steps a little; `frame` turns the crowd's heading.
    void Move(CollisionWorld& world, int frame) {
        const float yaw = static_cast<float>(frame % 360);
        const Vec3 step = platform::DirectionFromAngles(yaw, 0.0f) * (kEnemySpeed * kFrame);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Vec3& f = feet[i / kPartsPerEnemy];
            if (i % kPartsPerEnemy == 0) f += step;
            world.SetBodyPose(parts[i].id, f + Vec3{0, parts[i].height, 0}, yaw);
        }
    }
    // What the baseline moves: the parts' boxes around their new centres (a turned box fits
    // in the cube of its longest half extent).
    void Boxes(std::vector<Bounds>& out) const {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Vec3 c = feet[i / kPartsPerEnemy] + Vec3{0, parts[i].height, 0};
            const float r = std::max(parts[i].half.x, parts[i].half.z);
            out[i] = {c - Vec3{r, parts[i].half.y, r}, c + Vec3{r, parts[i].half.y, r}};
        }
    }
};

void BM_WorldCastRayGeometry(benchmark::State& state) {
    const auto shapes = static_cast<CollisionWorld::StaticShapes>(state.range(0));
    const std::vector<Solid> solids = MakeArena(kArenaSide, kSolids);
    const CollisionWorld world(solids, shapes);
    const std::vector<Bounds> boxes = BoxesOf(solids);
    const std::vector<Shot> shots = MakeShots(kArenaSide);
    int i = 0;
    int hits = 0;
    bench::AgainstBaseline(
        state, kCallsPerBatch,
        [&] {
            const Shot& shot = shots[static_cast<std::size_t>(i++ % kQueries)];
            hits += world.CastRay(shot.from, shot.to, Layer::Geometry) ? 1 : 0;
        },
        SlabUnit(boxes, shots));
    state.counters["hit_share"] = static_cast<double>(hits) / std::max(i, 1);
    state.SetLabel(shapes == CollisionWorld::StaticShapes::TriangleMesh ? "triangle mesh" : "convex pieces");
}
BENCHMARK(BM_WorldCastRayGeometry)->Arg(0)->Arg(1);

// One frame with a shot: every enemy moved, then a ray through geometry and bodies (the moves
// reach the broad phase here).
void BM_WorldCastRayAfterMovingEnemies(benchmark::State& state) {
    const std::vector<Solid> solids = MakeArena(kArenaSide, kSolids);
    CollisionWorld world(solids);
    Crowd crowd(world);
    std::vector<Bounds> boxes = BoxesOf(solids);
    const std::size_t geometryBoxes = boxes.size();
    boxes.resize(geometryBoxes + crowd.parts.size());
    const std::vector<Shot> shots = MakeShots(kArenaSide);
    std::vector<Bounds> bodyBoxes(crowd.parts.size());
    int frame = 0;
    int bodyHits = 0;
    int baselineFrame = 0;
    bench::AgainstBaseline(
        state, kCallsPerBatch,
        [&] {
            crowd.Move(world, frame);
            const Shot& shot = shots[static_cast<std::size_t>(frame++ % kQueries)];
            const auto hit = world.CastRay(shot.from, shot.to, Layer::Geometry | Layer::Body);
            bodyHits += hit && hit->layer == Layer::Body ? 1 : 0;
        },
        [&] {
            crowd.Boxes(bodyBoxes);
            std::copy(bodyBoxes.begin(), bodyBoxes.end(), boxes.begin() + static_cast<std::ptrdiff_t>(geometryBoxes));
            const Shot& shot = shots[static_cast<std::size_t>(baselineFrame++ % kQueries)];
            benchmark::DoNotOptimize(SlabNearest(boxes, shot.from, shot.to, false));
        });
    state.counters["body_hit_share"] = static_cast<double>(bodyHits) / std::max(frame, 1);
}
BENCHMARK(BM_WorldCastRayAfterMovingEnemies);

// A frame without a shot: the moves are only stored. Baseline: the same poses into an array.
void BM_WorldMoveEnemiesWithoutShots(benchmark::State& state) {
    const std::vector<Solid> solids = MakeArena(kArenaSide, kSolids);
    CollisionWorld world(solids);
    Crowd crowd(world);
    std::vector<Vec3> poses(crowd.parts.size());
    int frame = 0;
    int baselineFrame = 0;
    bench::AgainstBaseline(
        state, kCallsPerBatch, [&] { crowd.Move(world, frame++); },
        [&] {
            const Vec3 step = platform::DirectionFromAngles(static_cast<float>(baselineFrame++ % 360), 0.0f) * kFrame;
            for (std::size_t i = 0; i < poses.size(); ++i) poses[i] += step;
            benchmark::DoNotOptimize(poses.data());
        });
}
BENCHMARK(BM_WorldMoveEnemiesWithoutShots);

void BM_WorldLineClear(benchmark::State& state) {
    const std::vector<Solid> solids = MakeArena(kArenaSide, kSolids);
    const CollisionWorld world(solids);
    const std::vector<Bounds> boxes = BoxesOf(solids);
    // Sight lines between points inside the arena, at eye height.
    std::vector<Shot> lines = MakeShots(kArenaSide);
    for (Shot& line : lines) line.to = {std::clamp(line.to.x, -18.0f, 18.0f), kEyeHeight, std::clamp(line.to.z, -18.0f, 18.0f)};
    int i = 0;
    int j = 0;
    int clear = 0;
    bench::AgainstBaseline(
        state, kCallsPerBatch,
        [&] {
            const Shot& line = lines[static_cast<std::size_t>(i++ % kQueries)];
            clear += world.LineClear(line.from, line.to) ? 1 : 0;
        },
        [&] {
            const Shot& line = lines[static_cast<std::size_t>(j++ % kQueries)];
            benchmark::DoNotOptimize(SlabNearest(boxes, line.from, line.to, true));
        });
    state.counters["clear_share"] = static_cast<double>(clear) / std::max(i, 1);
}
BENCHMARK(BM_WorldLineClear);

// The player walking about the arena, turning every second, into walls, up ramps and steps.
void BM_WorldCharacterMoverStep(benchmark::State& state) {
    const auto shapes = static_cast<CollisionWorld::StaticShapes>(state.range(0));
    const std::vector<Solid> solids = MakeArena(kArenaSide, kSolids);
    const CollisionWorld world(solids, shapes);
    const CharacterMover mover(world, {});
    CharacterMover::State walker{{0.5f, 0.0f, 0.5f}, true, 0.0f};
    for (float x = 0.5f; world.CapsuleOverlaps(walker.feet, 0.4f, 1.8f, Layer::Geometry); x += 0.5f) walker.feet.x = x;
    const std::vector<Bounds> boxes = BoxesOf(solids);
    const std::vector<Shot> shots = MakeShots(kArenaSide);
    Lcg random(11u);
    int frame = 0;
    Vec3 heading{};
    bench::AgainstBaseline(
        state, kCallsPerBatch,
        [&] {
            if (frame++ % kFramesPerHeading == 0) {
                heading = platform::DirectionFromAngles(random.Range(0.0f, 360.0f), 0.0f) * (kPlayerSpeed * kFrame);
            }
            mover.Move(walker, heading, kFrame);
        },
        SlabUnit(boxes, shots));
    state.SetLabel(shapes == CollisionWorld::StaticShapes::TriangleMesh ? "triangle mesh; baseline: one slab ray"
                                                                        : "convex pieces; baseline: one slab ray");
}
BENCHMARK(BM_WorldCharacterMoverStep)->Arg(0)->Arg(1);

struct NavArena {
    std::vector<Solid> solids = MakeArena(kArenaSide, kSolids);
    NavMesh mesh{solids};
    NavQuery query{mesh};
    std::vector<Bounds> boxes = BoxesOf(solids);
    std::vector<Shot> shots = MakeShots(kArenaSide);

    std::vector<NavPoint> PointsOnMesh(int count, std::uint32_t seed) {
        Lcg random(seed);
        std::vector<NavPoint> points;
        while (static_cast<int>(points.size()) < count) {
            const Vec3 p{random.Range(-18.0f, 18.0f), 0.0f, random.Range(-18.0f, 18.0f)};
            if (const auto point = query.Locate(p, {0.5f, 1.0f, 0.5f})) points.push_back(*point);
        }
        return points;
    }
};

// One enemy's frame step along the mesh, the enemies taking turns.
void BM_WorldMoveAlongSurface(benchmark::State& state) {
    NavArena arena;
    std::vector<NavPoint> enemies = arena.PointsOnMesh(kEnemies, 3u);
    Lcg random(5u);
    std::vector<Vec3> headings;
    for (int e = 0; e < kEnemies; ++e) headings.push_back(platform::DirectionFromAngles(random.Range(0.0f, 360.0f), 0.0f));
    int i = 0;
    bench::AgainstBaseline(
        state, kCallsPerBatch,
        [&] {
            const auto e = static_cast<std::size_t>(i % kEnemies);
            if (i++ % (kEnemies * kFramesPerHeading) == 0) headings[e] = platform::DirectionFromAngles(random.Range(0.0f, 360.0f), 0.0f);
            enemies[e] = arena.query.MoveAlongSurface(enemies[e], enemies[e].position + headings[e] * (kEnemySpeed * kFrame));
        },
        SlabUnit(arena.boxes, arena.shots));
    state.SetLabel("baseline: one slab ray");
}
BENCHMARK(BM_WorldMoveAlongSurface);

// A path across the arena into a buffer of the caller's.
void BM_WorldFindPath(benchmark::State& state) {
    NavArena arena;
    const std::vector<NavPoint> points = arena.PointsOnMesh(4 * kQueries, 9u);
    std::vector<std::pair<NavPoint, Vec3>> trips;
    for (std::size_t i = 0; i + 1 < points.size() && trips.size() < kQueries; i += 2) {
        if (platform::DistanceXZ(points[i].position, points[i + 1].position) >= kMinPathLength) {
            trips.emplace_back(points[i], points[i + 1].position);
        }
    }
    std::array<Vec3, 64> corners{};
    int i = 0;
    long cornerCount = 0;
    int reached = 0;
    bench::AgainstBaseline(
        state, kCallsPerBatch,
        [&] {
            const auto& trip = trips[static_cast<std::size_t>(i++) % trips.size()];
            const auto path = arena.query.FindPath(trip.first, trip.second, corners);
            cornerCount += path.cornerCount;
            reached += path.reachesEnd ? 1 : 0;
        },
        SlabUnit(arena.boxes, arena.shots));
    state.counters["corners"] = static_cast<double>(cornerCount) / std::max(i, 1);
    state.counters["reached_share"] = static_cast<double>(reached) / std::max(i, 1);
    state.SetLabel("baseline: one slab ray");
}
BENCHMARK(BM_WorldFindPath);

// The mesh built at level load, for the benchmarked arena and the largest one.
void BM_WorldNavMeshBuild(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    const std::vector<Solid> solids = MakeArena(side, kSolids);
    int polygons = 0;
    bench::AgainstBaseline(
        state, 1,
        [&] {
            const NavMesh mesh(solids);
            polygons = mesh.PolygonCount();
        },
        [&] {
            const CollisionWorld world(solids);
            benchmark::DoNotOptimize(&world);
        });
    state.counters["polygons"] = polygons;
    state.counters["ms"] = state.counters["ns"] / 1e6;
    state.SetLabel("baseline: building the collision world");
}
BENCHMARK(BM_WorldNavMeshBuild)->Arg(static_cast<int>(kArenaSide))->Arg(static_cast<int>(kLargeArenaSide))->Unit(benchmark::kMillisecond);

}  // namespace
