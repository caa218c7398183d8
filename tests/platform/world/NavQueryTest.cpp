/*
 * Builds a small arena out of boxes and asks its navigation mesh for paths, reachability and
 * surface moves, checking the answers against the same solids. A fixture gives each test a fresh
 * world and a query on it. Positions are first located on the mesh, and the point found is the
 * start of a path or a move. The last test builds meshes directly, since it is about which arenas
 * and settings the constructor refuses.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "WorldFixtures.h"
#include "platform/world/PhysicalWorld.h"
#include "platform/world/NavBuildError.h"

namespace worldtest {
namespace {

using platform::world::PhysicalWorld;
using platform::world::NavBuildError;
using platform::world::NavMesh;
using platform::world::NavPath;
using platform::world::NavPoint;
using platform::world::NavQuery;
using platform::world::NavSettings;

// Ground 30 m square with a wall across the middle (z = 0, x from -6 to 6), a closed room of
// 6 m inside at x, z 8..14, and a ramp up to a platform at the -x side.
std::vector<Solid> Arena() {
    // The order matters: the ramp test takes its ramp as solids[6], after the ground, the wall and
    // the four room walls.
    return {
        Ground(30, 30),
        Box({0, 1.5f, 0}, {12, 3, 0.4f}),
        // The room: four walls 0.4 m thick around x, z from 8 to 14.
        Box({11, 1.5f, 7.8f}, {6.8f, 3, 0.4f}),
        Box({11, 1.5f, 14.2f}, {6.8f, 3, 0.4f}),
        Box({7.8f, 1.5f, 11}, {0.4f, 3, 6.0f}),
        Box({14.2f, 1.5f, 11}, {0.4f, 3, 6.0f}),
        RampUpZ(-10, -10, 3, 1, 20),
        Box({-10, 0.5f, -5.25f}, {3, 1, 4}),  // the platform the ramp climbs to, z from -7.25
    };
}

// Recast lays the mesh on its height grid: up to about a cell height (0.05 m) above the surface,
// a little more on a ramp.
constexpr float kMeshHeightSlack = 0.1f;

class NavQueryTest : public testing::Test {
protected:
    // Declared before the world built from it, and the world before the reference into it: members
    // are initialised in this order.
    const std::vector<Solid> solids = Arena();
    PhysicalWorld arena{solids};
    NavQuery& query = arena.Paths();
    const Vec3 nearby{1, 1, 1};

    // A miss fails the test but still returns a default point, because a fatal assertion cannot be
    // used in a function that returns a value.
    NavPoint On(Vec3 p) {
        const auto point = query.Locate(p, nearby);
        EXPECT_TRUE(point) << "no mesh near " << p.x << ", " << p.y << ", " << p.z;
        return point.value_or(NavPoint{});
    }
};

TEST_F(NavQueryTest, APathGoesAroundTheWallInStraightClearLegsOutsideEverySolid) {
    std::array<Vec3, 32> corners{};
    const NavPath path = query.FindPath(On({0, 0, -5}), {0, 0, 5}, corners);
    // Start, end and at least one bend: the wall spans x from -6 to 6, right across the line x =
    // 0.
    ASSERT_GE(path.cornerCount, 3) << "a straight line would cross the wall";
    EXPECT_TRUE(path.reachesEnd);
    EXPECT_FALSE(path.truncated);
    EXPECT_LT(DistanceXZ(corners[0], {0, 0, -5}), 0.05f);
    EXPECT_LT(DistanceXZ(corners[static_cast<std::size_t>(path.cornerCount - 1)], {0, 0, 5}), 0.05f);
    const Vec3 waist{0, 0.9f, 0};
    for (int i = 0; i < path.cornerCount; ++i) {
        const Vec3 corner = corners[static_cast<std::size_t>(i)];
        // Lifted 5 cm, so that a corner resting on the ground's top is not taken for one inside
        // the ground.
        for (const Solid& solid : solids) EXPECT_FALSE(InsideBox(solid, corner + Vec3{0, 0.05f, 0})) << "corner " << i;
        if (i == 0) continue;
        const Vec3 previous = corners[static_cast<std::size_t>(i - 1)];
        EXPECT_TRUE(arena.Collision().LineClear(previous + waist, corner + waist)) << "leg " << i;
    }
}

TEST_F(NavQueryTest, AClosedRoomCannotBeReachedAndAPathTowardItEndsOutside) {
    EXPECT_TRUE(query.Reachable({0, 0, -5}, {0, 0, 5}));
    EXPECT_TRUE(query.Reachable({10, 0, 10}, {12, 0, 12})) << "inside the room";
    EXPECT_FALSE(query.Reachable({0, 0, -5}, {11, 0, 11}));
    EXPECT_FALSE(query.Reachable({11, 0, 11}, {0, 0, -5}));
    EXPECT_TRUE(query.Reachable({0, 0, -8}, {-10, 1, -4})) << "up the ramp onto the platform";

    std::array<Vec3, 32> corners{};
    const NavPath path = query.FindPath(On({0, 0, -5}), {11, 0, 11}, corners);
    EXPECT_FALSE(path.reachesEnd);
    ASSERT_GE(path.cornerCount, 1);
    const Vec3 last = corners[static_cast<std::size_t>(path.cornerCount - 1)];
    EXPECT_FALSE(last.x > 8 && last.x < 14 && last.z > 8 && last.z < 14) << "it stays outside";
    // The room's outer face is at x = 7.6, 3.4 m from its middle; with the agent radius of 0.4 the
    // nearest standing place is 3.8 m away, so 5 leaves some slack.
    EXPECT_LT(DistanceXZ(last, {11, 0, 11}), 5.0f) << "but comes close";

    // An end with no mesh near it gives no corners at all, unlike the walled-in end above, which
    // gives a partial path.
    EXPECT_EQ(query.FindPath(On({0, 0, -5}), {0, 50, 0}, corners).cornerCount, 0) << "far above the arena";
}

TEST_F(NavQueryTest, AShortBufferHoldsTheFirstCornersOfALongerPath) {
    // One fewer than the three corners this path has at the least, so it must be cut short.
    std::array<Vec3, 2> corners{};
    const NavPath path = query.FindPath(On({0, 0, -5}), {0, 0, 5}, corners);
    EXPECT_EQ(path.cornerCount, 2);
    EXPECT_TRUE(path.truncated);
    std::array<Vec3, 1> tooShort{};
    EXPECT_THROW((void)query.FindPath(On({0, 0, -5}), {0, 0, 5}, tooShort), std::invalid_argument);
}

TEST_F(NavQueryTest, MovingAlongTheSurfaceStopsAnAgentRadiusShortOfAWallAndFollowsTheRamp) {
    // The wall's face is at z = -0.2.
    NavPoint walker = On({0, 0, -5});
    // Ten steps of 1 m would end at z = 5, well past the wall, if nothing stopped them. Each
    // result is the start of the next step.
    for (int i = 0; i < 10; ++i) walker = query.MoveAlongSurface(walker, walker.position + Vec3{0, 0, 1.0f});
    EXPECT_NEAR(walker.position.z, -0.2f - 0.4f, 0.15f);
    EXPECT_NEAR(walker.position.x, 0.0f, 0.01f);
    EXPECT_NEAR(walker.position.y, 0.0f, kMeshHeightSlack);

    const Solid& ramp = solids[6];
    NavPoint climber = On({-10, 0, -11});
    // Six steps of 0.5 m lead from z = -11 to -8, which is on the ramp. The z is asserted first
    // because the expected height is worked out for exactly that place.
    for (int i = 0; i < 6; ++i) climber = query.MoveAlongSurface(climber, climber.position + Vec3{0, 0, 0.5f});
    ASSERT_NEAR(climber.position.z, -8.0f, 0.01f);
    EXPECT_NEAR(climber.position.y, RampHeightAt(ramp, -8.0f), kMeshHeightSlack) << "the height comes from the mesh";

    const NavPoint stranger{123456789, {0, 0, 0}};
    EXPECT_THROW((void)query.MoveAlongSurface(stranger, {0, 0, 1}), std::invalid_argument);
}

TEST(NavMeshTest, AnArenaWithoutAWalkableSurfaceOrWithBadSettingsIsRefusedWithTheReason) {
    EXPECT_EQ(MessageOf([] { NavMesh mesh(std::vector<Solid>{}); }), "navigation mesh: the arena has no solids to walk on");
    // The crate's top is 0.6 m wide, and keeping 0.4 m from both edges would take 0.8 m, so
    // nothing is left to stand on.
    EXPECT_EQ(MessageOf([] { NavMesh mesh(std::vector<Solid>{Crate(0, 0, {0.6f, 1, 0.6f})}); }),
              "navigation mesh: no walkable surface in the arena of 1 solids for an agent of radius 0.4 and height 1.8 "
              "(every top is too small, too steep or too low under what is above it)");
    EXPECT_THROW(NavMesh(std::vector<Solid>{Ground(10, 10)}, NavSettings{.cellSize = 0}), NavBuildError);
    EXPECT_THROW(NavMesh(std::vector<Solid>{Ground(10, 10)}, NavSettings{.agentMaxSlopeDegrees = 90}), NavBuildError);
    EXPECT_THROW(NavMesh(std::vector<Solid>{Ground(5000, 10)}), NavBuildError) << "too large for one tile";
    // Low headroom: a slab 1.5 m over the ground leaves no room under it.
    const std::vector<Solid> underRoof{Ground(10, 10), Box({0, 1.6f, 0}, {20, 0.2f, 20})};
    const NavMesh roofed(underRoof);
    const NavQuery query(roofed);
    // The vertical reach of 0.5 keeps the two lookups apart: a search at the ground cannot find
    // the roof's top at 1.7 m and pass for a walkable floor.
    EXPECT_FALSE(query.Locate({0, 0, 0}, {1, 0.5f, 1})) << "nothing to walk under the roof";
    EXPECT_TRUE(query.Locate({0, 1.7f, 0}, {1, 0.5f, 1})) << "the roof's top is walkable";
}

}  // namespace
}  // namespace worldtest
