// A level being played: chapter 1's first level turned into a yard of 50 enemies that see the
// player, chase it along the navigation mesh and shoot at it (the player cannot die, so the
// fight goes on), with the HUD, the countdown and the kit; and a whole 90-second level played
// headless. Each figure is printed beside a baseline timed in the same run, as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "level/GameController.h"
#include "platform/kit/EnemyBrain.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRig.h"
#include "play/GameApp.h"
#include "profile/StaticKey.h"
#include "support/CrowdedLevel.h"

namespace {

using Clock = std::chrono::steady_clock;

// Enemies in the benchmarked level.
constexpr int kEnemies = 50;
// Frames run before measuring: the enemies notice the player, react and take up the fight.
constexpr int kWarmUpFrames = 300;
// The goal for the median frame of the fighting level, in microseconds.
constexpr double kGoalMicroseconds = 10.0;
// A level's time limit for the whole-level run, and its frames at 60 a second.
constexpr double kLevelSeconds = 90.0;

std::unique_ptr<GameApp> StartLevel(bool alert) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = testsupport::ContentWithCrowdedLevel(kEnemies, alert);
    auto app = std::make_unique<GameApp>(std::move(options));
    app->Start();
    app->Prefs().SetInt(StaticKey::AcceptPolicy, 1);
    app->Prefs().SetInt(StaticKey::LastStoryIndex, 0);
    app->Prefs().SetInt(StaticKey::LevelToPlay, 1);
    platform::Engine& engine = app->GetEngine();
    engine.Loader().LoadScene("Chapter1");
    engine.EndInput();
    platform::FpsPlayer& player = platform::FpsRig::PlayerPart(engine);
    player.maximumHitPoints = 1e9f;
    player.hitPoints = 1e9f;
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame();
    if (auto* controller = engine.FindComponent<GameController>()) controller->levelTime = 1e9f;
    return app;
}

double Median(std::vector<double>& samples) {
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

// The fighting level's frames, then as many of the same level with its enemies standing idle
// (the HUD, the countdown, the kit and the engine: everything but the fight): medians of both.
void BM_LevelFrame50FightingEnemies(benchmark::State& state) {
    auto fighting = StartLevel(true);
    auto idle = StartLevel(false);
    platform::Engine& engine = fighting->GetEngine();
    if (platform::FpsRig::LevelEnemies(engine).size() != static_cast<std::size_t>(kEnemies)) {
        state.SkipWithError("the level does not hold the expected enemies");
        return;
    }
    std::vector<double> ours;
    ours.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.Frame();
        ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::vector<double> theirs;
    theirs.reserve(ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const auto start = Clock::now();
        idle->GetEngine().Frame();
        theirs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    int fightingNow = 0;
    for (const platform::EnemyNpc* enemy : platform::FpsRig::LevelEnemies(engine)) {
        const platform::EnemyState s = enemy->State();
        fightingNow += s == platform::EnemyState::Chase || s == platform::EnemyState::Attack ||
                       s == platform::EnemyState::Melee || s == platform::EnemyState::Cover;
    }
    const double median = Median(ours);
    const double baseline = Median(theirs);
    state.counters["median_us"] = median;
    state.counters["baseline_median_us"] = baseline;
    state.counters["x_baseline"] = median / baseline;
    state.counters["x_goal"] = median / kGoalMicroseconds;
    state.counters["fighting"] = fightingNow;
    state.SetLabel("baseline: the same level, its enemies idle; goal: median 10 us");
}

// Chapter 1's first level (90 s, three enemies that fight) from its load to its time running
// out, headless: the wall time beside the 90 s it lasts for a player.
void BM_Headless90SecondLevel(benchmark::State& state) {
    double wall = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        GameApp::Options options;
        options.freshProfile = true;
        options.contentDir = GameApp::DefaultContentDir();
        GameApp app(std::move(options));
        app.Start();
        app.Prefs().SetInt(StaticKey::AcceptPolicy, 1);
        app.Prefs().SetInt(StaticKey::LevelToPlay, 1);
        platform::Engine& engine = app.GetEngine();
        engine.Loader().LoadScene("Chapter1");
        engine.EndInput();
        platform::FpsPlayer& player = platform::FpsRig::PlayerPart(engine);
        player.maximumHitPoints = 1e9f;
        player.hitPoints = 1e9f;
        // The countdown, then the two seconds before the result screen.
        for (int i = 0; i < static_cast<int>((kLevelSeconds + 2.0) * 60.0) + 2; ++i) engine.Frame();
        if (!engine.FindComponent<GameController>()->gameFailScreen->ActiveSelf()) {
            state.SkipWithError("the level did not time out");
            return;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double perLevel = wall / static_cast<double>(state.iterations());
    state.counters["wall_s"] = perLevel;
    state.counters["x_realtime"] = kLevelSeconds / perLevel;
    state.SetLabel("baseline: the level's 90 s of play; x_realtime: how many times faster");
}

}  // namespace

BENCHMARK(BM_LevelFrame50FightingEnemies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Headless90SecondLevel)->Unit(benchmark::kMillisecond);
