#include "profile/GamePlayTime.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Scene.h"
#include "profile/StaticKey.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

// The play-time counter in the first scene, and a later scene carrying a second one, as every
// scene that may be opened first would.
class GamePlayTimeTest : public ::testing::Test {
protected:
    GamePlayTimeTest() {
        for (const char* name : {"Splash", "Menu"}) {
            world.AddScene(name, [](platform::Engine& engine, platform::Scene& scene) {
                scene.AddRoot(engine, "GamePlayTime").AddComponent<GamePlayTime>();
            });
        }
        world.Start();
    }

    int PlayTime() { return world.Prefs().GetInt(StaticKey::GamePlayTime, 0); }

    GameWorld world;
};

TEST_F(GamePlayTimeTest, CountsSixtyAtStartThenSixtyPerFullMinute) {
    struct Step {
        int framesUntil;  // frames run since the start (1/60 s each)
        int expected;
    };
    const std::vector<Step> steps = {
        {1, 60},                 // the first tick comes with the first frame
        {3600, 60},              // one frame short of a minute after it
        {3601, 120},             // a full minute
        {7200, 120},
        {7201, 180},
        {7800, 180},             // 130 seconds in all
    };
    int run = 0;
    for (const Step& step : steps) {
        world.RunFrames(step.framesUntil - run);
        run = step.framesUntil;
        EXPECT_EQ(PlayTime(), step.expected) << "after " << run << " frames";
    }
}

TEST_F(GamePlayTimeTest, AddsToTheStoredTimeOfEarlierRuns) {
    world.Prefs().SetInt(StaticKey::GamePlayTime, 3600);
    world.RunFrames(1);
    EXPECT_EQ(PlayTime(), 3660);
}

TEST_F(GamePlayTimeTest, StandsStillWhileTheTimeScaleIsZero) {
    world.RunFrames(1);
    world.Engine().Clock().SetTimeScale(0.0f);
    world.RunSeconds(300);
    EXPECT_EQ(PlayTime(), 60);
    world.Engine().Clock().SetTimeScale(1.0f);
    world.RunSeconds(59);
    EXPECT_EQ(PlayTime(), 60);
    world.RunSeconds(1);
    EXPECT_EQ(PlayTime(), 120);
}

TEST_F(GamePlayTimeTest, DuplicateInALaterSceneDestroysItselfAndTheCountDoesNotDouble) {
    GamePlayTime* first = GamePlayTime::instance(world.Engine());
    ASSERT_NE(first, nullptr);
    world.RunFrames(1);
    world.LoadScene("Menu");
    EXPECT_EQ(GamePlayTime::instance(world.Engine()), first);
    EXPECT_EQ(world.Engine().ActiveScene()->FindRoot("GamePlayTime"), nullptr);
    world.RunFrames(7799);  // 130 seconds since the start
    EXPECT_EQ(PlayTime(), 180);
    world.LoadScene("Splash");
    world.RunSeconds(60);
    EXPECT_EQ(PlayTime(), 240);
    EXPECT_TRUE(world.DrainLog().empty());
}

}  // namespace
