/*
 * Checks that the per-frame collision, mover and navigation queries take no heap memory once
 * warmed up. The first test shows that the counter sees Bullet's allocations, without which a
 * count of zero would prove little. The second fills a world with moving bodies, runs a table of
 * queries a few rounds to warm up, then measures them one at a time. The queries share the frame
 * number, which varies their input, and a hit count showing that they found something.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "WorldFixtures.h"
#include "platform/world/PhysicalWorld.h"
#include "platform/world/CharacterMover.h"
#include "support/AllocationCounter.h"

namespace worldtest {
namespace {

using platform::world::PhysicalWorld;
using platform::world::BodyId;
using platform::world::CharacterMover;
using platform::world::Layer;
using platform::world::NavPoint;

TEST(WorldAllocationTest, TheCounterSeesBulletsOwnAllocations) {
    const long before = testsupport::AllocationCount();
    void* memory = btAlignedAlloc(64, 16);
    EXPECT_EQ(testsupport::AllocationCount() - before, 1);
    btAlignedFree(memory);
}

TEST(WorldAllocationTest, FrameTimeQueriesAllocateNothingInTheSteadyState) {
    const std::vector<Solid> solids{
        Ground(40, 40),
        Box({0, 1.5f, 0}, {12, 3, 0.4f}),
        Crate(6, 6, {1.2f, 1.2f, 1.2f}),
        RampUpZ(-8, -10, 3, 1.5f, 25),
    };
    PhysicalWorld arena(solids);
    auto& world = arena.Collision();
    auto& paths = arena.Paths();
    // 20 enemies of three parts and the player.
    std::vector<BodyId> parts;
    for (int enemy = 0; enemy < 20; ++enemy) {
        for (int part = 0; part < 3; ++part) parts.push_back(world.AddBox({0.2f, 0.3f, 0.2f}, Layer::Body, enemy, part));
    }
    const BodyId player = world.AddCapsule(0.4f, 1.8f, Layer::Player, -1);
    const CharacterMover mover(world, {});
    CharacterMover::State walker{{3, 0, -6}, true, 0.0f};
    const NavPoint start = *paths.Locate({-5, 0, -5}, {1, 1, 1});
    NavPoint enemy = start;
    std::array<Vec3, 32> corners{};
    int hits = 0;
    int frame = 0;
    // Poses follow from the frame number and the part's index. Index 21 gives column 1 and height
    // 0, so x = -9 plus the sway and y = 0.5. As 20 and 3 share no divisor, the 60 parts take 60
    // different places.
    auto moveEnemies = [&] {
        const float t = static_cast<float>(frame) * 0.1f;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const float x = -10.0f + static_cast<float>(i % 20) + std::sin(t);
            world.SetBodyPose(parts[i], {x, 0.5f + 0.6f * static_cast<float>(i % 3), 5.0f}, t * 10.0f);
        }
        // The pose is the capsule's middle, half of its 1.8 m above the feet.
        world.SetBodyPose(player, walker.feet + Vec3{0, 0.9f, 0}, 0.0f);
    };
    struct Query {
        const char* name;
        std::function<void()> run;
    };
    // The table is built before any count is read, so whatever its function objects allocate is
    // not measured.
    const Query queries[] = {
        {"ray at geometry", [&] { hits += world.CastRay({0, 1, -10}, {0, 1, 10}, Layer::Geometry) ? 1 : 0; }},
        {"moves, then a ray at geometry and bodies",
         [&] {
             moveEnemies();
             const Vec3 to{static_cast<float>(frame % 20) - 10.0f, 1, 10};
             hits += world.CastRay({-10, 1, -10}, to, Layer::Geometry | Layer::Body) ? 1 : 0;
         }},
        {"sight", [&] { hits += world.LineClear({-10, 1.5f, -10}, {10, 1.5f, 10}) ? 0 : 1; }},
        {"moves, then a grenade's step",
         [&] {
             moveEnemies();
             hits += world.CastSphere({0, 2, -5}, {0.5f, -1, -3}, 0.1f, Layer::Geometry | Layer::Player) ? 1 : 0;
         }},
        {"capsule overlap", [&] { hits += world.CapsuleOverlaps({6, 0, 6}, 0.4f, 1.8f, Layer::Geometry) ? 1 : 0; }},
        {"mover step, into the wall and along it",
         [&] {
             // The signs flip every 20 and every 10 frames, so the walker goes to and fro instead
             // of leaving the arena.
             const Vec3 step{0.05f * (frame % 40 < 20 ? 1.0f : -1.0f), 0, 0.1f * (frame % 20 < 10 ? 1.0f : -1.0f)};
             mover.Move(walker, step, 1.0f / 60.0f);
             hits += walker.grounded ? 1 : 0;
         }},
        {"nav move",
         [&] {
             // The sideways steps cancel in pairs while x grows by 0.3 a frame, so the point keeps
             // travelling over the mesh.
             enemy = paths.MoveAlongSurface(enemy, enemy.position + Vec3{0.3f, 0, 0.3f * (frame % 2 == 0 ? 1.0f : -1.0f)});
             hits += enemy.polygon != 0 ? 1 : 0;
         }},
        {"path into a fixed buffer",
         [&] { hits += paths.FindPath(start, {static_cast<float>(frame % 10), 0, 8}, corners).cornerCount > 2 ? 1 : 0; }},
        {"reachable", [&] { hits += paths.Reachable({-5, 0, -5}, {5, 0, 5}) ? 1 : 0; }},
    };
    // Warm-up: Bullet's stacks and pools reach their size.
    for (frame = 0; frame < 5; ++frame) {
        for (const Query& query : queries) query.run();
    }
    for (const Query& query : queries) {
        SCOPED_TRACE(query.name);
        // Cleared for each query, so that hits from the warm-up or an earlier query cannot hide
        // one that finds nothing.
        hits = 0;
        // Read after the trace is set, since the trace itself may allocate.
        const long before = testsupport::AllocationCount();
        // The frame number runs on from the warm-up and from query to query, so the bodies move on
        // smoothly instead of jumping back.
        for (int i = 0; i < 50; ++i, ++frame) query.run();
        EXPECT_EQ(testsupport::AllocationCount() - before, 0);
        EXPECT_GT(hits, 0) << "the query did its work";
    }
}

}  // namespace
}  // namespace worldtest
