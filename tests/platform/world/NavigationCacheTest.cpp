// Arena navigation shared between games: one per set of solids and settings, and a world built
// on a shared one answers exactly as one built afresh.
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixtures.h"
#include "platform/world/NavigationCache.h"
#include "platform/world/PhysicalWorld.h"

namespace worldtest {
namespace {

using platform::world::NavigationCache;
using platform::world::PhysicalWorld;
using platform::world::NavSettings;

std::vector<Solid> Yard(float crateX) { return {Ground(20, 20), Crate(crateX, 0, {2, 1.6f, 2})}; }

TEST(NavigationCacheTest, OneNavigationPerSetOfSolidsAndSettings) {
    NavigationCache cache;
    const auto first = cache.Get(Yard(0), {}).mesh;
    EXPECT_EQ(cache.Get(Yard(0), {}).mesh, first) << "the same solids share the mesh";
    EXPECT_NE(cache.Get(Yard(3), {}).mesh, first) << "a crate moved is another arena";
    EXPECT_NE(cache.Get(Yard(0), NavSettings{.agentRadius = 0.5f}).mesh, first) << "another walker is another mesh";
    EXPECT_EQ(cache.Size(), 3u);
}

TEST(NavigationCacheTest, AWorldOnSharedNavigationFindsTheSamePathsAndCover) {
    NavigationCache cache;
    PhysicalWorld fresh(Yard(0));
    PhysicalWorld first(Yard(0), cache.Get(Yard(0), {}));
    PhysicalWorld second(Yard(0), cache.Get(Yard(0), {}));
    EXPECT_EQ(&first.Mesh(), &second.Mesh());
    const std::vector<platform::world::CoverPoint> cover(fresh.Cover().begin(), fresh.Cover().end());
    EXPECT_EQ(std::vector(second.Cover().begin(), second.Cover().end()), cover);
    ASSERT_FALSE(cover.empty());

    // Around the crate: the same corners, whichever world is asked.
    auto path = [](PhysicalWorld& world) {
        std::array<Vec3, 16> corners{};
        const auto start = world.Paths().Locate({0, 0, -6}, {1, 2, 1});
        EXPECT_TRUE(start.has_value());
        const int count = world.Paths().FindPath(*start, {0, 0, 6}, corners).cornerCount;
        return std::vector<Vec3>(corners.begin(), corners.begin() + count);
    };
    const std::vector<Vec3> expected = path(fresh);
    EXPECT_GT(expected.size(), 2u) << "the crate stands in the way";
    EXPECT_EQ(path(second), expected);
}

}  // namespace
}  // namespace worldtest
