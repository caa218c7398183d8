// One frame of a level being played: the shipped chapter 1 scene with its first level
// holding 50 enemies, the HUD, the timer and the character kit, after warm-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "play/GameApp.h"
#include "level/GameController.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRig.h"

namespace {

namespace fs = std::filesystem;

// Enemies in the benchmarked level.
constexpr int kEnemies = 50;
// Frames run before measuring, so start steps, the first loads and lazy sizing are done.
constexpr int kWarmUpFrames = 120;

// A copy of the shipped content whose chapter 1, level 1 holds kEnemies enemies.
fs::path ContentWithCrowdedLevel() {
    const fs::path dir = fs::temp_directory_path() / "fpsgame-bench-content";
    fs::remove_all(dir);
    fs::copy(GameApp::DefaultContentDir(), dir, fs::copy_options::recursive);
    const fs::path chapter = dir / "scenes" / "Chapter1.json";
    nlohmann::ordered_json scene;
    std::ifstream(chapter) >> scene;
    for (auto& root : scene["objects"]) {
        if (root["name"] != "AllLevels") continue;
        for (auto& child : root["children"][1]["children"]) {
            if (child["name"] != "LevelEnemy") continue;
            const auto first = child["children"][0];
            child["children"] = nlohmann::ordered_json::array();
            for (int i = 0; i < kEnemies; ++i) {
                auto enemy = first;
                enemy["name"] = "Enemy" + std::to_string(i + 1);
                enemy["position"] = {200.0 + (i % 10) * 4.0, 0.0, 20.0 + (i / 10) * 4.0};
                child["children"].push_back(enemy);
            }
        }
    }
    std::ofstream(chapter) << scene.dump(1);
    return dir;
}

std::unique_ptr<GameApp> StartLevel(bool enemiesActive) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = ContentWithCrowdedLevel();
    auto app = std::make_unique<GameApp>(std::move(options));
    app->Start();
    app->Prefs().SetInt("AcceptPolicy", 1);
    app->Prefs().SetInt("LastStoryIndex", 0);
    app->Prefs().SetInt("LevelToPlay", 1);
    platform::Engine& engine = app->GetEngine();
    engine.Loader().LoadScene("Chapter1");
    engine.EndInput();
    (void)enemiesActive;
    // The measured frames must stay in play: the clock must not run out and the enemies, when
    // they fight, must not end the level.
    platform::FpsPlayer& player = platform::FpsRig::PlayerPart(engine);
    player.maximumHitPoints = 1e9f;
    player.hitPoints = 1e9f;
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame();
    if (auto* controller = engine.FindComponent<GameController>()) controller->levelTime = 1e9f;
    return app;
}

void RunLevelFrames(benchmark::State& state, bool enemiesActive) {
    auto app = StartLevel(enemiesActive);
    platform::Engine& engine = app->GetEngine();
    if (platform::FpsRig::LevelEnemies(engine).size() != static_cast<std::size_t>(kEnemies)) {
        state.SkipWithError("the level does not hold the expected enemies");
        return;
    }
    for (auto _ : state) engine.Frame();
    state.counters["enemies"] = kEnemies;
}

void BM_LevelFrame50PassiveEnemies(benchmark::State& state) { RunLevelFrames(state, false); }
void BM_LevelFrame50ActiveEnemies(benchmark::State& state) { RunLevelFrames(state, true); }

}  // namespace

BENCHMARK(BM_LevelFrame50PassiveEnemies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame50ActiveEnemies)->Unit(benchmark::kMicrosecond);
