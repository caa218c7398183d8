// A level being played: chapter 1's first level turned into a yard of 50 enemies that see the
// player, chase it along the navigation mesh and shoot at it (the player cannot die, so the
// fight goes on), with the HUD, the countdown and the kit; and a whole 90-second level played
// headless. Each figure is printed beside a baseline timed in the same run, as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Baseline.h"
#include "FirstLevel.h"
#include "combat/Combatants.h"
#include "level/GameController.h"
#include "play/GameApp.h"
#include "support/CrowdedLevel.h"

namespace {

using Clock = std::chrono::steady_clock;

// Enemies in the benchmarked level.
constexpr int kEnemies = 50;
// The goal for the median frame of the fighting level, in microseconds.
constexpr double kGoalMicroseconds = 10.0;
// A level's time limit for the whole-level run, and its frames at 60 a second.
constexpr double kLevelSeconds = 90.0;

std::unique_ptr<GameApp> StartLevel(bool alert) {
    return bench::StartFight(testsupport::ContentWithCrowdedLevel(kEnemies, alert));
}

// The fighting level's frames, then as many of the same level with its enemies standing idle
// (the HUD, the countdown, the kit and the engine: everything but the fight): medians of both.
void BM_LevelFrame50FightingEnemies(benchmark::State& state) {
    auto fighting = StartLevel(true);
    auto idle = StartLevel(false);
    platform::Engine& engine = fighting->GetEngine();
    if (combat::Combatants::LevelEnemies(engine).size() != static_cast<std::size_t>(kEnemies)) {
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
    const double median = bench::ReportMedians(state, "us", ours, theirs);
    state.counters["x_goal"] = median / kGoalMicroseconds;
    state.counters["fighting"] = bench::Fighting(combat::Combatants::LevelEnemies(engine));
    state.SetLabel("baseline: the same level, its enemies idle; goal: median 10 us");
}

// Chapter 1's first level (90 s, three enemies that fight) from its load to its time running
// out, headless: the wall time beside the 90 s it lasts for a player.
void BM_Headless90SecondLevel(benchmark::State& state) {
    double wall = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto app = bench::StartGame(FPSGAME_CROWD_CONTENT_DIR);
        bench::EnterFirstLevel(*app);
        platform::Engine& engine = app->GetEngine();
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
