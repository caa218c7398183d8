// A level being played allocates nothing frame after frame: the HUD texts, the timer, the
// kit and the enemies reuse what they have.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"


#include "app/GameApp.h"
#include "level/GameController.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRig.h"


namespace {

TEST(LevelFrame, ASteadyLevelFrameAllocatesNothing) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = GameApp::DefaultContentDir();
    GameApp app(std::move(options));
    app.GetEngine().SetStopOnProgrammerError(true);
    app.Start();
    app.Prefs().SetInt("AcceptPolicy", 1);
    app.Prefs().SetInt("LevelToPlay", 1);
    platform::Engine& engine = app.GetEngine();
    engine.Loader().LoadScene("Chapter1");
    engine.EndInput();
    ASSERT_EQ(engine.Loader().ActiveSceneName(), "Chapter1");
    for (platform::EnemyNpc* enemy : platform::FpsRig::LevelEnemies(engine)) enemy->behaviourEnabled = true;
    platform::FpsPlayer& player = platform::FpsRig::PlayerPart(engine);
    player.maximumHitPoints = 1e9f;
    player.hitPoints = 1e9f;
    for (int i = 0; i < 120; ++i) engine.Frame();
    auto* controller = engine.FindComponent<GameController>();
    ASSERT_NE(controller, nullptr);
    controller->levelTime = 1e6f;
    engine.Frame();

    const long before = testsupport::AllocationCount();
    for (int i = 0; i < 300; ++i) engine.Frame();
    EXPECT_EQ(testsupport::AllocationCount() - before, 0) << "allocations over 300 level frames";
    EXPECT_EQ(engine.Loader().ActiveSceneName(), "Chapter1") << "the level was still being played";
}

}  // namespace
