/*
 * Builds a timed fight in stages: StartFight calls StartGame, then EnterFirstLevel, and runs the
 * warm-up on that same engine; Fighting only reads enemy states and changes nothing.
 */
#include "FirstLevel.h"

#include "combat/Combatants.h"
#include "combat/enemies/EnemyBrain.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "level/GameController.h"
#include "profile/StaticKey.h"

namespace bench {

std::unique_ptr<GameApp> StartGame(const std::filesystem::path& content) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = content;
    auto app = std::make_unique<GameApp>(std::move(options));
    app->Start();
    app->Prefs().SetInt(StaticKey::AcceptPolicy, 1);
    return app;
}

void EnterFirstLevel(GameApp& app) {
    // Both keys are written before LoadScene, so that they are already in place when the scene
    // loads.
    app.Prefs().SetInt(StaticKey::LastStoryIndex, 0);
    app.Prefs().SetInt(StaticKey::LevelToPlay, 1);
    platform::Engine& engine = app.GetEngine();
    engine.Loader().LoadScene("Chapter1");
    engine.EndInput();
    // Looked up only after the load, as the player comes with the level; the maximum is raised
    // too, so that the hit points do not exceed it.
    combat::FpsPlayer& player = combat::Combatants::PlayerPart(engine);
    player.maximumHitPoints = 1e9f;
    player.hitPoints = 1e9f;
}

std::unique_ptr<GameApp> StartFight(const std::filesystem::path& content) {
    auto app = StartGame(content);
    EnterFirstLevel(*app);
    platform::Engine& engine = app->GetEngine();
    for (int i = 0; i < kFightWarmUpFrames; ++i) engine.Frame();
    // The countdown is set by the level's first frame: pushed out of reach after it.
    if (auto* controller = engine.FindComponent<GameController>()) controller->levelTime = 1e9f;
    return app;
}

// Each enemy adds 0 or 1, so Chase, Cover and one state not listed give 2, and an empty list 0.
// Pointers must not be null.
int Fighting(const std::vector<combat::EnemyNpc*>& enemies) {
    int fighting = 0;
    for (const combat::EnemyNpc* enemy : enemies) {
        const combat::EnemyState s = enemy->State();
        fighting += s == combat::EnemyState::Chase || s == combat::EnemyState::Attack ||
                    s == combat::EnemyState::Melee || s == combat::EnemyState::Cover;
    }
    return fighting;
}

}  // namespace bench
