// A level being played allocates nothing frame after frame: the HUD texts, the timer, the kit,
// the enemies' sight, paths and shots, and the collision and navigation queries reuse what they
// have, with three enemies or fifty in the fight.
#include <gtest/gtest.h>

#include "combat/Combatants.h"
#include "combat/enemies/EnemyBrain.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "level/GameController.h"
#include "play/GameApp.h"
#include "profile/StaticKey.h"
#include "support/AllocationCounter.h"
#include "support/CrowdedLevel.h"

namespace {

TEST(LevelFrame, ASteadyLevelFrameAllocatesNothing) {
    struct Case {
        const char* name;
        std::filesystem::path content;
    };
    // Each case gets its own app and fresh profile, so the crowded level does not profit from
    // buffers grown in the first.
    const Case cases[] = {
        {"the shipped first level", FPSGAME_CROWD_CONTENT_DIR},
        {"fifty enemies in the fight", testsupport::ContentWithCrowdedLevel(50, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameApp::Options options;
        options.freshProfile = true;
        options.contentDir = c.content;
        GameApp app(std::move(options));
        app.GetEngine().SetStopOnProgrammerError(true);
        app.Start();
        app.Prefs().SetInt(StaticKey::AcceptPolicy, 1);
        // Set before the scene is loaded, so that the level finds it when it starts.
        app.Prefs().SetInt(StaticKey::LevelToPlay, 1);
        platform::Engine& engine = app.GetEngine();
        engine.Loader().LoadScene("Chapter1");
        // Ends the input step in which the load was asked for; the scene has to be active before
        // its player is looked up below.
        engine.EndInput();
        ASSERT_EQ(engine.Loader().ActiveSceneName(), "Chapter1");
        combat::FpsPlayer& player = combat::Combatants::PlayerPart(engine);
        // Keeps the player alive under fire for the whole run, as a death would end the level. The
        // maximum is raised too, so that the hit points do not exceed it.
        player.maximumHitPoints = 1e9f;
        player.hitPoints = 1e9f;
        // Warm-up: buffers that are reused later may still grow here, outside the count.
        for (int i = 0; i < 300; ++i) engine.Frame();
        auto* controller = engine.FindComponent<GameController>();
        ASSERT_NE(controller, nullptr);
        // Keeps the countdown from ending the level. The extra frame after it takes in the changed
        // time before counting starts.
        controller->levelTime = 1e6f;
        engine.Frame();

        const long before = testsupport::AllocationCount();
        for (int i = 0; i < 300; ++i) engine.Frame();
        EXPECT_EQ(testsupport::AllocationCount() - before, 0) << "allocations over 300 level frames";
        EXPECT_EQ(engine.Loader().ActiveSceneName(), "Chapter1") << "the level was still being played";
        int fighting = 0;
        for (const combat::EnemyNpc* enemy : combat::Combatants::LevelEnemies(engine)) {
            // Adds 1 for an enemy that is neither idle nor patrolling. Without a fight the count
            // of 0 would prove little.
            fighting += enemy->State() != combat::EnemyState::Idle && enemy->State() != combat::EnemyState::Patrol;
        }
        EXPECT_GT(fighting, 0) << "the enemies took up the fight";
        EXPECT_GT(player.HitsTaken(), 0u) << "and hit the player";
    }
}

}  // namespace
