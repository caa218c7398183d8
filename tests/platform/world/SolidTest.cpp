/*
 * Checks the geometry derived from a Solid and the validation of lists of them. Triangles are
 * judged by count, facing and total area, corners and ToWorld by where a yaw carries them, and
 * BoundsOf by the box around turned and unturned solids together. Expected values are worked out
 * from center, size and yaw, so a sign or winding error shows as a wrong number.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "WorldFixtures.h"
#include "platform/world/Solid.h"

namespace worldtest {
namespace {

using platform::world::Bounds;
using platform::world::BoundsOf;
using platform::world::CheckSolids;
using platform::world::Triangles;

// Recast marks floors walkable and Bullet reports normals by this winding: a face wound the
// wrong way reads as a ceiling.
TEST(SolidTest, EveryTriangleFacesOutOfItsSolidAtAnyTurn) {
    const Solid cases[] = {
        Box({1, 2, 3}, {2, 1, 4}),
        Box({1, 2, 3}, {2, 1, 4}, 37.0f),
        {Solid::Shape::Ramp, {0, 1, 0}, {2, 2, 3}, 0.0f},
        {Solid::Shape::Ramp, {-4, 1, 2}, {2, 2, 3}, 120.0f},
    };
    for (const Solid& solid : cases) {
        SCOPED_TRACE(testing::Message() << (solid.shape == Solid::Shape::Box ? "box" : "ramp") << " yaw "
                                        << solid.yawDegrees);
        const auto triangles = Triangles(solid);
        // A box has six rectangles of two triangles each; a ramp has three rectangles and two
        // triangular sides, 3 * 2 + 2 = 8.
        EXPECT_EQ(triangles.size(), solid.shape == Solid::Shape::Box ? 12u : 8u);
        float area = 0.0f;
        for (const auto& t : triangles) {
            const Vec3 normal = Cross(t.b - t.a, t.c - t.a);
            const Vec3 centroid = (t.a + t.b + t.c) / 3.0f;
            EXPECT_GT(Dot(normal, centroid - solid.center), 0.0f);
            // The cross product's length is twice the triangle's area.
            area += Length(normal) * 0.5f;
        }
        const Vec3 s = solid.size;
        const float boxArea = 2.0f * (s.x * s.y + s.y * s.z + s.x * s.z);
        // Bottom, slope, back, and two side triangles of y * z / 2 each: for size (2, 2, 3) that
        // is 6 + 7.21 + 4 + 6 = 23.21.
        const float rampArea = s.x * s.z + s.x * std::hypot(s.y, s.z) + s.x * s.y + s.y * s.z;
        EXPECT_NEAR(area, solid.shape == Solid::Shape::Box ? boxArea : rampArea, 1e-3f) << "a closed surface";
    }
}

TEST(SolidTest, TurningFollowsHeadingsAndTheRampRisesTowardItsLocalFront) {
    // Yaw 90: the ramp's high end, local +z, lies toward world +x.
    const Solid ramp{Solid::Shape::Ramp, {0, 1, 0}, {2, 2, 4}, 90.0f};
    int highCorners = 0;
    for (const Vec3& corner : Corners(ramp)) {
        // Corners lie at y = 0 or y = 2, so 1.5 keeps just the high edge.
        if (corner.y < 1.5f) continue;
        ++highCorners;
        EXPECT_NEAR(corner.x, 2.0f, 1e-5f);
    }
    // Without this count, a ramp with no high corners would pass the loop unchecked.
    EXPECT_EQ(highCorners, 2);
    const Vec3 front = ToWorld(ramp, {0, 0, 1}) - ramp.center;
    const Vec3 heading = platform::DirectionFromAngles(90.0f, 0.0f);
    EXPECT_NEAR(front.x, heading.x, 1e-5f);
    EXPECT_NEAR(front.z, heading.z, 1e-5f);
}

TEST(SolidTest, BoundsHoldEveryCornerOfTurnedSolids) {
    const Solid solids[] = {Box({0, 0.5f, 0}, {2, 1, 2}, 45.0f), Box({5, 2, 0}, {1, 4, 1})};
    const Bounds b = BoundsOf(solids);
    // A 2 by 2 footprint turned 45 degrees reaches half its diagonal, about 1.414, from its
    // center.
    EXPECT_NEAR(b.min.x, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.min.z, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.max.x, 5.5f, 1e-5f);
    EXPECT_NEAR(b.max.y, 4.0f, 1e-5f);
    EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
    EXPECT_THROW((void)BoundsOf({}), std::invalid_argument);
}

TEST(SolidTest, UnusableSolidsAreNamedWithWhatIsWrong) {
    // The valid ground comes first, so the message must give the zero-based index of the bad box.
    const std::vector<Solid> flat{Ground(4, 4), Box({1, 2, 3}, {1, 0, 1})};
    EXPECT_EQ(MessageOf([&] { CheckSolids(flat); }),
              "solid 1 (a box at (1, 2, 3)) has size (1, 0, 1); every extent must be above 0");
    const std::vector<Solid> lost{Box({std::nanf(""), 0, 0}, {1, 1, 1})};
    EXPECT_THROW(CheckSolids(lost), std::invalid_argument);
    EXPECT_NO_THROW(CheckSolids(std::vector<Solid>{Ground(4, 4)}));
}

}  // namespace
}  // namespace worldtest
