/*
 * Checks the collision queries the game relies on: rays, lines of sight, sphere casts and capsule
 * overlaps, against static solids and movable bodies. Most tests build a ground with a wall ahead,
 * add a body, pose it and then query with a layer mask that decides what can be hit. Where the
 * shape of static geometry could matter, the test repeats for each shaping and expects the same
 * answers. Body ids are followed through moves, removal and reuse, and malformed shapes or points
 * must be refused with an exception.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "WorldFixtures.h"
#include "platform/world/CollisionWorld.h"

namespace worldtest {
namespace {

using platform::world::BodyId;
using platform::world::CollisionWorld;
using platform::world::Layer;
using platform::world::LayerMask;
using platform::world::RayHit;
using Shapes = CollisionWorld::StaticShapes;

// A new shaping has to be added here as well as in NameOf, or the tests that loop over this list
// will not cover it.
constexpr Shapes kEveryShaping[] = {Shapes::TriangleMesh, Shapes::ConvexPieces, Shapes::RaysOnMeshSweepsOnPieces};

const char* NameOf(Shapes shapes) {
    switch (shapes) {
        case Shapes::TriangleMesh: return "triangle mesh";
        case Shapes::ConvexPieces: return "convex pieces";
        case Shapes::RaysOnMeshSweepsOnPieces: return "rays on the mesh, sweeps on the pieces";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

// Ground, and a wall across +z whose near face is at z = 4.9.
std::vector<Solid> WallAhead() { return {Ground(40, 40), Box({0, 1.5f, 5}, {10, 3, 0.2f})}; }

TEST(CollisionWorldTest, TheNearestOfWallAndBodyAmongTheLayersAskedStopsTheRay) {
    struct Case {
        const char* name;
        float bodyZ;  // body part centre (half depth 0.25)
        Layer bodyLayer;
        bool enabled;
        LayerMask mask;
        // Empty when the ray must hit nothing; distance is then not compared.
        std::optional<Layer> hitLayer;
        float distance;
    };
    const LayerMask shot = Layer::Geometry | Layer::Body;
    const Case cases[] = {
        {"wall in front of the body", 8.0f, Layer::Body, true, shot, Layer::Geometry, 4.9f},
        {"body in front of the wall", 3.0f, Layer::Body, true, shot, Layer::Body, 2.75f},
        {"disabled body: the wall", 3.0f, Layer::Body, false, shot, Layer::Geometry, 4.9f},
        {"bodies only: through the wall", 8.0f, Layer::Body, true, Layer::Body, Layer::Body, 7.75f},
        {"geometry only: through the body", 3.0f, Layer::Body, true, Layer::Geometry, Layer::Geometry, 4.9f},
        {"the player is not a body", 3.0f, Layer::Player, true, shot, Layer::Geometry, 4.9f},
        {"an enemy's shot hits the player", 3.0f, Layer::Player, true, Layer::Geometry | Layer::Player, Layer::Player,
         2.75f},
        {"nothing asked", 3.0f, Layer::Body, true, LayerMask{}, std::nullopt, 0.0f},
    };
    for (const Shapes shapes : kEveryShaping) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << NameOf(shapes) << ": " << c.name);
            CollisionWorld world(WallAhead(), shapes);
            // The box is given by half extents, so a centre at z = 3 puts its near face at 2.75.
            // Owner 7 and part 2 are arbitrary but distinct, so swapping them would show.
            const BodyId body = world.AddBox({0.25f, 0.25f, 0.25f}, c.bodyLayer, 7, 2);
            world.SetBodyPose(body, {0, 1.5f, c.bodyZ}, 0.0f);
            world.SetBodyEnabled(body, c.enabled);
            const std::optional<RayHit> hit = world.CastRay({0, 1.5f, 0}, {0, 1.5f, 20}, c.mask);
            ASSERT_EQ(hit.has_value(), c.hitLayer.has_value());
            // The assertion above has already matched hit against expectation, so an empty hit
            // here is an expected miss.
            if (!hit) continue;
            EXPECT_EQ(hit->layer, *c.hitLayer);
            EXPECT_NEAR(hit->distance, c.distance, 0.02f);
            // The ray starts at z = 0 and runs straight along z, so the distance travelled and the
            // hit's z are the same number.
            EXPECT_NEAR(hit->point.z, c.distance, 0.02f);
            EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
            // Static geometry belongs to nobody: its hits carry -1 for both owner and part.
            EXPECT_EQ(hit->owner, hit->layer == Layer::Geometry ? -1 : 7);
            EXPECT_EQ(hit->part, hit->layer == Layer::Geometry ? -1 : 2);
        }
    }
}

TEST(CollisionWorldTest, AMovedBodyIsHitWhereItMovedToOnlyByTheLayersThatAskAfterTheMove) {
    CollisionWorld world(std::vector<Solid>{Ground(40, 40)});
    // Long along its own z: turned 90 degrees it lies across the x axis.
    const BodyId arm = world.AddBox({0.1f, 0.1f, 1.0f}, Layer::Body, 1, 0);
    const BodyId player = world.AddCapsule(0.4f, 1.8f, Layer::Player, -1);
    world.SetBodyPose(arm, {0, 1, 5}, 0.0f);
    world.SetBodyPose(player, {3, 0.9f, 5}, 0.0f);
    // Shoots along +z at height 1 and reports whether something other than geometry was struck.
    auto hitsAt = [&](float x, LayerMask mask) {
        const auto hit = world.CastRay({x, 1, 0}, {x, 1, 10}, mask);
        return hit && hit->layer != Layer::Geometry;
    };
    EXPECT_TRUE(hitsAt(0.0f, Layer::Body));
    // Unturned, the arm is only 0.1 m to either side of x = 0.
    EXPECT_FALSE(hitsAt(0.8f, Layer::Body));

    // Many moves between shots: only the last one counts.
    for (int i = 0; i < 10; ++i) world.SetBodyPose(arm, {static_cast<float>(i), 1, 5}, 0.0f);
    // The 1 m half length now lies along x, so the arm covers x from -1 to 1: 0.8 and -0.8 hit
    // while 1.2 misses.
    world.SetBodyPose(arm, {0, 1, 5}, 90.0f);
    world.SetBodyPose(player, {-3, 0.9f, 5}, 0.0f);
    EXPECT_TRUE(hitsAt(0.8f, Layer::Body)) << "turned across the ray";
    EXPECT_TRUE(hitsAt(-0.8f, Layer::Body));
    EXPECT_FALSE(hitsAt(1.2f, Layer::Body));
    // The body query above left the player's move waiting; the player's own query sees it.
    EXPECT_TRUE(hitsAt(-3.0f, Layer::Player));
    // The place the player left must be empty too, not just the new one occupied.
    EXPECT_FALSE(hitsAt(3.0f, Layer::Player));
}

TEST(CollisionWorldTest, ARemovedBodyIsNotHitAndItsIdIsRefusedAlsoOnceTheSlotIsReused) {
    CollisionWorld world(std::vector<Solid>{Ground(40, 40)});
    const BodyId first = world.AddBox({0.5f, 0.5f, 0.5f}, Layer::Body, 1, 0);
    world.SetBodyPose(first, {0, 1, 5}, 0.0f);
    world.RemoveBody(first);
    // The box was posed in the ray's way but removed before any query, so its pending move must
    // not bring it back.
    EXPECT_FALSE(world.CastRay({0, 1, 0}, {0, 1, 10}, Layer::Body));

    const BodyId second = world.AddBox({0.5f, 0.5f, 0.5f}, Layer::Body, 2, 0);
    // Same size and place as the removed box, so only the owner in the hit tells which of the two
    // was struck.
    world.SetBodyPose(second, {0, 1, 5}, 0.0f);
    const auto hit = world.CastRay({0, 1, 0}, {0, 1, 10}, Layer::Body);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->owner, 2);
    // An id is a slot and a generation. If the second box took over slot 0, the slot alone would
    // let the old id move a stranger's body; the generation tells them apart.
    EXPECT_EQ(MessageOf([&] { world.SetBodyPose(first, {0, 1, 5}, 0.0f); }),
              "body 0 (generation 0) is not in this world: removed, or from another world");
    EXPECT_THROW(world.SetBodyEnabled(first, false), std::invalid_argument);
    EXPECT_THROW(world.RemoveBody(first), std::invalid_argument);
    // Slot 9 was not handed out by this world, which holds a single body.
    EXPECT_THROW(world.SetBodyPose(BodyId{9, 0}, {0, 1, 5}, 0.0f), std::invalid_argument);
}

// LineClear takes no mask: bodies do not block sight, whatever layer they are on.
TEST(CollisionWorldTest, SightIsBlockedByGeometryOnlyAndClearAroundIt) {
    for (const Shapes shapes : kEveryShaping) {
        SCOPED_TRACE(NameOf(shapes));
        CollisionWorld world(WallAhead(), shapes);
        const BodyId body = world.AddBox({0.5f, 0.5f, 0.5f}, Layer::Body, 1, 0);
        world.SetBodyPose(body, {8, 1.5f, 2}, 0.0f);
        EXPECT_FALSE(world.LineClear({0, 1.5f, 0}, {0, 1.5f, 10}));
        EXPECT_FALSE(world.LineClear({0, 1.5f, 10}, {0, 1.5f, 0})) << "from behind";
        // Ends at 4.8, 0.1 m before the wall's near face.
        EXPECT_TRUE(world.LineClear({0, 1.5f, 0}, {0, 1.5f, 4.8f})) << "stops short of the wall";
        EXPECT_TRUE(world.LineClear({0, 3.5f, 0}, {0, 3.5f, 10})) << "over the wall";
        // The wall ends at x = 5, and the diagonal passes through (8, 2), the centre of the body.
        EXPECT_TRUE(world.LineClear({6, 1.5f, 0}, {10, 1.5f, 4})) << "past its end, through a body";
        // A line of no length is clear.
        EXPECT_TRUE(world.LineClear({1, 1, 1}, {1, 1, 1}));
    }
}

TEST(CollisionWorldTest, ASphereCastGivesWhereAndOnWhatAGrenadeBounces) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        Vec3 normal;
        // A y of 0 marks the slope case, where the centre is checked against the hit's own point
        // and normal instead of this value.
        Vec3 centreAtHit;
    };
    // In the first case the centre falls from 2 to 0.1 at 45 degrees, so it has also moved 1.9 m
    // along z. At the wall it stops at 4.9 - 0.1 = 4.8.
    const float r = 0.1f;
    const Case cases[] = {
        {"falling onto the ground", {0, 2, 0}, {0, -1, 3}, {0, 1, 0}, {0, r, 2 - 0.1f}},
        {"thrown at the wall", {0, 1.5f, 0}, {0, 1.5f, 10}, {0, 0, -1}, {0, 1.5f, 4.9f - r}},
        {"off the ramp's slope", {0, 5, -13}, {0, -1, -13}, {0, 0.894f, -0.447f}, {0, 0, -13}},
    };
    std::vector<Solid> solids = WallAhead();
    // The drop at z = -13 is 2 m past the foot, where the surface is 1 m high.
    solids.push_back(RampUpZ(0, -15, 4, 2, 26.565f));  // rises 1 m in 2 m: normal (0, 2, -1) / sqrt 5
    for (const Shapes shapes : kEveryShaping) {
        CollisionWorld world(solids, shapes);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << NameOf(shapes) << ": " << c.name);
            const auto hit = world.CastSphere(c.from, c.to, r, Layer::Geometry);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->normal.x, c.normal.x, 0.01f);
            EXPECT_NEAR(hit->normal.y, c.normal.y, 0.01f);
            EXPECT_NEAR(hit->normal.z, c.normal.z, 0.01f);
            // The hit's distance is how far the centre travelled, not how far away the contact is,
            // so the centre is found by going that far along the cast.
            const Vec3 centre = c.from + platform::Normalized(c.to - c.from) * hit->distance;
            if (c.centreAtHit.y > 0.0f) {
                EXPECT_NEAR(Distance(centre, c.centreAtHit), 0.0f, 0.03f);
            } else {
                // On the slope: the centre is one radius off the surface, along the normal.
                EXPECT_NEAR(Dot(centre - hit->point, hit->normal), r, 0.01f);
            }
            EXPECT_NEAR(Distance(centre, hit->point), r, 0.01f) << "the contact is on the sphere";
        }
        // The sphere's front gets to z = 4.1, and at height 1 it stays clear of the ground.
        EXPECT_FALSE(world.CastSphere({0, 1, 0}, {0, 1, 4}, r, Layer::Geometry)) << "short of the wall";
    }
}

TEST(CollisionWorldTest, ACapsuleOverlapsWhatItStandsInNotWhatItTouches) {
    for (const Shapes shapes : kEveryShaping) {
        SCOPED_TRACE(NameOf(shapes));
        CollisionWorld world(WallAhead(), shapes);
        const BodyId body = world.AddCapsule(0.4f, 1.8f, Layer::Body, 3);
        // A body's pose is its centre, 0.9 m up for a 1.8 m capsule, whereas CapsuleOverlaps takes
        // the feet.
        world.SetBodyPose(body, {-3, 0.9f, 0}, 0.0f);
        EXPECT_FALSE(world.CapsuleOverlaps({0, 0, 0}, 0.4f, 1.8f, Layer::Geometry)) << "standing on the ground";
        // 4.49 + 0.4 leaves 1 cm to the near face at 4.9; at 4.7 the capsule reaches 5.1 and is
        // through it.
        EXPECT_FALSE(world.CapsuleOverlaps({0, 0, 4.49f}, 0.4f, 1.8f, Layer::Geometry)) << "against the wall";
        EXPECT_TRUE(world.CapsuleOverlaps({0, 0, 4.7f}, 0.4f, 1.8f, Layer::Geometry)) << "into the wall";
        EXPECT_TRUE(world.CapsuleOverlaps({0, -0.3f, 0}, 0.4f, 1.8f, Layer::Geometry)) << "sunk into the ground";
        // Same place as the next query with a different mask: the body counts only when its layer
        // is asked for.
        EXPECT_FALSE(world.CapsuleOverlaps({-3, 0.05f, 0}, 0.4f, 1.8f, Layer::Geometry));
        EXPECT_TRUE(world.CapsuleOverlaps({-3, 0.05f, 0}, 0.4f, 1.8f, Layer::Body)) << "on an enemy";
    }
}

TEST(CollisionWorldTest, ShapesAndPointsThatAreNoneAreRefused) {
    CollisionWorld world(WallAhead());
    EXPECT_EQ(MessageOf([&] { (void)world.AddBox({0.5f, 0, 0.5f}, Layer::Body, 0, 0); }),
              "box half extent y 0 must be above 0");
    // Two caps of radius 0.5 need at least 1 m of height.
    EXPECT_EQ(MessageOf([&] { (void)world.AddCapsule(0.5f, 0.8f, Layer::Player, 0); }),
              "a capsule of height 0.8 is shorter than its two end caps of radius 0.5");
    EXPECT_EQ(MessageOf([&] { (void)world.CastRay({0, std::nanf(""), 0}, {0, 1, 10}, Layer::Geometry); }),
              "ray start (0, nan, 0) is not a finite point");
    EXPECT_THROW((void)world.CastSphere({0, 1, 0}, {0, 1, 4}, -1.0f, Layer::Geometry), std::invalid_argument);
    // A ray of no length is a miss, not an error, unlike the NaN start above.
    EXPECT_FALSE(world.CastRay({0, 1, 0}, {0, 1, 0}, Layer::Geometry)) << "a ray of no length";
    const std::vector<Solid> broken{Box({0, 0, 0}, {1, -1, 1})};
    // The braces are needed: with parentheses the statement would declare a new variable named
    // broken instead of constructing a world from the list.
    EXPECT_THROW(CollisionWorld{broken}, std::invalid_argument);
}

}  // namespace
}  // namespace worldtest
