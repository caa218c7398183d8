/*
 * Walks a capsule character over small arenas and checks where it ends, whether it kept to the
 * ground and whether it sank into a solid. A table gives each walk its solids, start, motion per
 * frame and check; WalkFor runs it in a fresh world and gathers what happened after each frame
 * into a Walk. The whole table repeats for three ways of shaping the static geometry, so the mover
 * has to meet the same bounds on each. Separate tests cover a fall from the air and refused
 * settings and inputs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "WorldFixtures.h"
#include "platform/world/CharacterMover.h"
#include "platform/world/CollisionWorld.h"

namespace worldtest {
namespace {

using platform::world::CharacterMover;
using platform::world::CollisionWorld;
using platform::world::Layer;

constexpr float kFrame = 1.0f / 60.0f;
// The movers that walk here use default settings, so this and the 1.8 m height in WalkFor have to
// agree with those defaults; otherwise the stopping distances and the overlap check would describe
// another capsule.
constexpr float kRadius = 0.4f;

// What a walk went through, frame by frame.
struct Walk {
    // Handed to Move each frame and updated in place, so it holds the current state during the
    // walk and the last one afterwards.
    CharacterMover::State end;
    bool alwaysGrounded = true;
    bool everAirborne = false;
    // Starts far below any real position so that the first frame replaces it; the start position
    // itself is not counted.
    float highest = -1e9f;
    float farthestZ = -1e9f;
    bool everInside = false;  // the capsule overlapped geometry after some frame
};

// deltaPerFrame is a distance, not a speed: 0.1 m per frame at 60 frames a second is 6 m/s. The
// walker starts grounded, so startFeet should lie on or just above a surface.
Walk WalkFor(CollisionWorld::StaticShapes shapes, const std::vector<Solid>& solids, Vec3 startFeet, Vec3 deltaPerFrame,
             int frames) {
    const CollisionWorld world(solids, shapes);
    const CharacterMover mover(world, {});
    Walk walk;
    walk.end.feet = startFeet;
    walk.end.grounded = true;
    for (int i = 0; i < frames; ++i) {
        mover.Move(walk.end, deltaPerFrame, kFrame);
        walk.alwaysGrounded = walk.alwaysGrounded && walk.end.grounded;
        walk.everAirborne = walk.everAirborne || !walk.end.grounded;
        walk.highest = std::max(walk.highest, walk.end.feet.y);
        walk.farthestZ = std::max(walk.farthestZ, walk.end.feet.z);
        walk.everInside = walk.everInside || world.CapsuleOverlaps(walk.end.feet, kRadius, 1.8f, Layer::Geometry);
    }
    return walk;
}

TEST(CharacterMoverTest, WalksSlidesStepsClimbsAndFallsAsTheGroundAllows) {
    // A wall across +z, its near face at z = 2.9.
    const Solid wall = Box({0, 1.5f, 3}, {30, 3, 0.2f});
    // The foot is at z = 2 and the rise is 2 m, so the top is reached near z = 5.46, beyond where
    // the 4.5 m walks turn or end.
    const Solid ramp30 = RampUpZ(0, 2, 3, 2, 30);
    const Solid ledge = Box({0, 1, 0}, {4, 2, 4});  // top at 2, its +z edge at z = 2
    struct Case {
        const char* name;
        std::vector<Solid> solids;
        Vec3 start;
        Vec3 perFrame;
        int frames;
        std::function<void(const Walk&)> check;
    };
    const Case cases[] = {
        {"into a wall at an angle: stops at it and slides along", {Ground(40, 40), wall}, {0, 0, 0}, {0.05f, 0, 0.1f}, 120,
         [](const Walk& w) {
             EXPECT_NEAR(w.end.feet.z, 2.9f - kRadius, 0.03f);
             // 120 frames of 0.05 m ask for 6 m sideways, so the wall may cost less than 1 m of
             // it.
             EXPECT_GT(w.end.feet.x, 5.0f) << "kept most of its sideways motion";
             EXPECT_TRUE(w.alwaysGrounded);
         }},
        {"10 m in one step into a 0.2 m wall", {Ground(40, 40), wall}, {0, 0, 0}, {0, 0, 10}, 1,
         [](const Walk& w) {
             // The step would end at z = 10, well behind the wall, so a mover that tested only the
             // end position would pass through.
             EXPECT_NEAR(w.end.feet.z, 2.9f - kRadius, 0.03f);
             EXPECT_LT(w.farthestZ, 2.9f - kRadius + 0.01f);
         }},
        {"10 m steps at an angle, frame after frame", {Ground(40, 40), wall}, {0, 0, 2.0f}, {1, 0, 10}, 5,
         [](const Walk& w) { EXPECT_LT(w.farthestZ, 2.9f - kRadius + 0.01f); }},
        {"a 0.3 m step is climbed", {Ground(40, 40), Crate(0, 4, {4, 0.3f, 4})}, {0, 0, 0}, {0, 0, 0.1f}, 40,
         [](const Walk& w) {
             EXPECT_NEAR(w.end.feet.y, 0.3f, 0.03f);
             EXPECT_GT(w.end.feet.z, 3.0f);
             EXPECT_TRUE(w.end.grounded);
         }},
        {"a 0.8 m box is not", {Ground(40, 40), Crate(0, 4, {4, 0.8f, 4})}, {0, 0, 0}, {0, 0, 0.1f}, 40,
         [](const Walk& w) {
             // The box's near face is at z = 2, and the capsule's axis stops one radius before it.
             EXPECT_NEAR(w.end.feet.z, 2.0f - kRadius, 0.03f);
             EXPECT_LT(w.highest, 0.05f);
         }},
        {"up a 30 degree ramp, on it all the way", {Ground(40, 40), ramp30}, {0, 0, 0}, {0, 0, 0.05f}, 90,
         [ramp30](const Walk& w) {
             EXPECT_TRUE(w.alwaysGrounded);
             EXPECT_NEAR(w.end.feet.z, 4.5f, 0.01f);
             // A round bottom rests a little above the slope under its axis.
             EXPECT_GT(w.end.feet.y, RampHeightAt(ramp30, w.end.feet.z));
             // With radius 0.4 on 30 degrees the gap is 0.4 * (1 / cos 30 - 1), about 0.06 m,
             // which leaves the 0.12 bound some slack.
             EXPECT_LT(w.end.feet.y, RampHeightAt(ramp30, w.end.feet.z) + 0.12f);
         }},
        {"down a 30 degree ramp, on it all the way", {Ground(40, 40), ramp30}, {0, 1.55f, 4.5f}, {0, 0, -0.05f}, 90,
         [](const Walk& w) {
             // Each frame the slope drops about 0.03 m under a level step, so the mover has to
             // follow the ground down or the walker would be airborne.
             EXPECT_TRUE(w.alwaysGrounded);
             EXPECT_NEAR(w.end.feet.z, 0.0f, 0.01f);
             EXPECT_NEAR(w.end.feet.y, 0.0f, 0.03f);
         }},
        {"a 60 degree ramp is not climbed", {Ground(40, 40), RampUpZ(0, 2, 3, 2, 60)}, {0, 0, 0}, {0, 0, 0.05f}, 120,
         [](const Walk& w) {
             EXPECT_LT(w.highest, 0.3f);
             // The capsule's side meets the slope before its axis reaches the ramp's foot at z =
             // 2.
             EXPECT_LT(w.farthestZ, 2.0f);
         }},
        {"off a ledge: falls and lands", {Ground(40, 40), ledge}, {0, 2, 0}, {0, 0, 0.1f}, 90,
         [](const Walk& w) {
             EXPECT_TRUE(w.everAirborne);
             // The edge is about 20 frames away and a 2 m fall takes about 38 more, so 90 frames
             // leave time to land and walk on.
             EXPECT_TRUE(w.end.grounded);
             EXPECT_NEAR(w.end.feet.y, 0.0f, 0.03f);
             EXPECT_GT(w.end.feet.z, 4.0f) << "kept walking once down";
         }},
    };
    for (const auto shapes : {CollisionWorld::StaticShapes::TriangleMesh, CollisionWorld::StaticShapes::ConvexPieces,
                              CollisionWorld::StaticShapes::RaysOnMeshSweepsOnPieces}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (shapes == CollisionWorld::StaticShapes::TriangleMesh ? "mesh: " : shapes == CollisionWorld::StaticShapes::ConvexPieces ? "convex: " : "both: ")
                                            << c.name);
            const Walk walk = WalkFor(shapes, c.solids, c.start, c.perFrame, c.frames);
            // Holds for every case, so the individual checks need not repeat it.
            EXPECT_FALSE(walk.everInside);
            c.check(walk);
        }
    }
}

TEST(CharacterMoverTest, AWalkerSpawnedInTheAirFallsUnderGravity) {
    const CollisionWorld world(std::vector<Solid>{Ground(40, 40)});
    const CharacterMover mover(world, {});
    CharacterMover::State state{{0, 5, 0}, false, 0.0f};
    mover.Move(state, {}, 0.5f);
    EXPECT_NEAR(state.verticalSpeed, -9.81f * 0.5f, 1e-4f);
    // The new speed is applied to the whole step: -4.905 m/s over 0.5 s is a drop of 2.45 m. Exact
    // free fall would drop half that, so changing the integration order breaks this line.
    EXPECT_NEAR(state.feet.y, 5.0f - 9.81f * 0.25f, 1e-3f);
    // The limit of 2 s keeps a walker that never lands from looping forever; the remaining 2.5 m
    // need about 0.4 s.
    for (int i = 0; i < 120 && !state.grounded; ++i) mover.Move(state, {}, kFrame);
    EXPECT_TRUE(state.grounded);
    EXPECT_NEAR(state.feet.y, 0.0f, 0.03f);
    // Landing has to clear the speed exactly, or the fall would carry over into later frames.
    EXPECT_EQ(state.verticalSpeed, 0.0f);
}

TEST(CharacterMoverTest, SettingsThatMakeNoWalkerAreRefused) {
    const CollisionWorld world(std::vector<Solid>{Ground(40, 40)});
    EXPECT_EQ(MessageOf([&] { CharacterMover(world, {.radius = 0.5f, .height = 0.8f}); }),
              "a mover of radius 0.5 and height 0.8 is no capsule: the radius must be above 0 and the height at least "
              "twice the radius");
    EXPECT_THROW(CharacterMover(world, {.maxSlopeDegrees = 90.0f}), std::invalid_argument);
    EXPECT_THROW(CharacterMover(world, {.stepHeight = 2.0f}), std::invalid_argument);
    const CharacterMover mover(world, {});
    CharacterMover::State state{{0, 0, 0}, true, 0.0f};
    // Bad motion is refused on each call, not just bad settings at construction.
    EXPECT_THROW(mover.Move(state, {std::nanf(""), 0, 0}, kFrame), std::invalid_argument);
    EXPECT_THROW(mover.Move(state, {}, -kFrame), std::invalid_argument);
}

}  // namespace
}  // namespace worldtest
