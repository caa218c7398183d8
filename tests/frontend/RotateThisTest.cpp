/*
 * Spins one component in a fresh world for each case and compares its rotation with a start of (5,
 * 6, 7) plus the expected turn. The component's fields are set while the scene is built, the
 * clock's scale once the world has started, and only then do the seconds run.
 */
#include "frontend/RotateThis.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Scene.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

TEST(RotateThis, TurnsByAnglesTimesSpeedPerSecondOfGameTime) {
    struct Case {
        platform::Vec3 angles;
        float speed;
        float timeScale;
        double seconds;
        platform::Vec3 turned;
    };
    // The turn is angles * speed * seconds * time scale; at half speed, -4 * 10 * 1 * 0.5 gives
    // -20 on z.
    const std::vector<Case> cases = {
        {{}, 10.0f, 1.0f, 2.0, {}},                          // the default angles: no turn at all
        {{0, 1, 0}, 10.0f, 1.0f, 1.0, {0, 10, 0}},          // the default speed
        {{1, 2, 3}, 2.0f, 1.0f, 0.5, {1, 2, 3}},
        {{0, 0, -4}, 10.0f, 0.5f, 1.0, {0, 0, -20}},        // half speed clock
        {{0, 0, 90}, 10.0f, 0.0f, 5.0, {}},                 // time stopped
    };
    for (const Case& c : cases) {
        GameWorld world;
        world.AddScene("Splash", [&c](platform::Engine& engine, platform::Scene& scene) {
            platform::SceneNode& node = scene.AddRoot(engine, "Spinner");
            // A different non-zero start on each axis shows that the turn is added to the rotation
            // and that no axes are swapped.
            node.rotation = {5, 6, 7};
            RotateThis& rotate = node.AddComponent<RotateThis>();
            rotate.Angles = c.angles;
            rotate.SpeedOfRotation = c.speed;
        });
        world.Start();
        world.Engine().Clock().SetTimeScale(c.timeScale);
        // The first frame is the component's first: it already turns.
        world.RunSeconds(c.seconds);
        const platform::Vec3 r = world.Engine().ActiveScene()->FindRoot("Spinner")->rotation;
        EXPECT_NEAR(r.x, 5 + c.turned.x, 1e-3) << c.seconds;
        EXPECT_NEAR(r.y, 6 + c.turned.y, 1e-3) << c.seconds;
        EXPECT_NEAR(r.z, 7 + c.turned.z, 1e-3) << c.seconds;
    }
}

}  // namespace
