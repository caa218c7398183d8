#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WorldFixtures.h"
#include "platform/world/PhysicalWorld.h"
#include "platform/world/CoverPoints.h"

namespace worldtest {
namespace {

using platform::world::PhysicalWorld;
using platform::world::CoverPoint;

// The solid a cover point hides behind: the one whose side it is nearest.
struct Owner {
    int index = -1;
    float distance = 1e9f;
};

Owner NearestSide(const std::vector<Solid>& solids, const CoverPoint& point) {
    Owner owner;
    for (std::size_t i = 1; i < solids.size(); ++i) {  // solid 0 is the ground
        const Solid& s = solids[i];
        // Distance across the ground to the solid's footprint, in its own turned frame.
        const Vec3 d = point.position - s.center;
        const double yaw = s.yawDegrees * std::numbers::pi / 180.0;
        const float localX = static_cast<float>(d.x * std::cos(yaw) - d.z * std::sin(yaw));
        const float localZ = static_cast<float>(d.x * std::sin(yaw) + d.z * std::cos(yaw));
        const float outX = std::max(0.0f, std::abs(localX) - s.size.x * 0.5f);
        const float outZ = std::max(0.0f, std::abs(localZ) - s.size.z * 0.5f);
        const float distance = std::hypot(outX, outZ);
        if (distance < owner.distance) owner = {static_cast<int>(i), distance};
    }
    return owner;
}

TEST(CoverPointsTest, SpotsLieOnTheMeshBesideSolidsTallEnoughAndFaceAwayFromThem) {
    const std::vector<Solid> solids{
        Ground(30, 30),
        Crate(5, 5, {1.2f, 1.2f, 1.2f}),          // low cover
        Crate(-5, -5, {1, 2, 1}),                 // high cover
        Crate(-5, 6, {1.2f, 1.2f, 1.2f}, 45.0f),  // low cover, turned
        Crate(6, -6, {2, 0.6f, 2}),               // too low to hide behind
        Crate(0, 0, {6, 2.5f, 0.4f}),             // a long wall: several spots a side
    };
    const PhysicalWorld arena(solids);
    const auto cover = arena.Cover();
    std::vector<int> perSolid(solids.size(), 0);
    for (const CoverPoint& point : cover) {
        const Owner owner = NearestSide(solids, point);
        ASSERT_GE(owner.index, 1);
        SCOPED_TRACE(testing::Message() << "spot at " << point.position.x << ", " << point.position.z << " by solid "
                                        << owner.index);
        ++perSolid[static_cast<std::size_t>(owner.index)];
        const Solid& solid = solids[static_cast<std::size_t>(owner.index)];
        EXPECT_GT(owner.distance, 0.4f) << "clear of the face by the agent radius";
        EXPECT_LT(owner.distance, 0.9f) << "not out in the open";
        const auto onMesh = arena.Paths().Locate(point.position, {0.01f, 0.05f, 0.01f});
        ASSERT_TRUE(onMesh);
        EXPECT_LT(Distance(onMesh->position, point.position), 0.01f);
        EXPECT_NEAR(platform::Length(point.normal), 1.0f, 1e-4f);
        EXPECT_EQ(point.normal.y, 0.0f);
        EXPECT_GT(Dot(point.normal, point.position - solid.center), 0.0f) << "faces away from its solid";
        // The normal is the face's: the spot sits straight out from it.
        const Vec3 toSpot = point.position - solid.center;
        const Vec3 across = toSpot - point.normal * Dot(toSpot, point.normal);
        const float halfAcross = std::max(solid.size.x, solid.size.z) * 0.5f;
        EXPECT_LE(platform::LengthXZ(across), halfAcross + 0.01f);
        EXPECT_EQ(point.kind, solid.size.y >= 1.5f ? CoverPoint::Kind::High : CoverPoint::Kind::Low);
    }
    EXPECT_EQ(perSolid[1], 4) << "one spot a side of a small crate";
    EXPECT_EQ(perSolid[2], 4);
    EXPECT_EQ(perSolid[3], 4);
    EXPECT_EQ(perSolid[4], 0);
    EXPECT_GE(perSolid[5], 8) << "a long wall has several spots on each long side";
}

TEST(CoverPointsTest, NoSpotWhereTheGroundInFrontOfAFaceIsTakenOrMissing) {
    // Two crates side by side with no gap, and one at the ground's very edge.
    const std::vector<Solid> solids{
        Ground(20, 20),
        Crate(0, 0, {1.2f, 1.2f, 1.2f}),
        Crate(1.2f, 0, {1.2f, 1.2f, 1.2f}),
        Crate(0, 9.4f, {1.2f, 1.2f, 1.2f}),  // its +z face is flush with the ground's end
    };
    const PhysicalWorld arena(solids);
    for (const CoverPoint& point : arena.Cover()) {
        EXPECT_FALSE(point.position.x > 0 && point.position.x < 1.2f && std::abs(point.position.z) < 0.6f)
            << "between the touching crates";
        EXPECT_LT(point.position.z, 10.0f - 0.4f) << "past the ground's end";
    }
    EXPECT_EQ(arena.Cover().size(), 6u + 3u);
}

}  // namespace
}  // namespace worldtest
