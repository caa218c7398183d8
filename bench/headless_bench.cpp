// Headless play as the scripts and the simulator run it: frames of the shipped game in the menu,
// and in chapter 1's first level with its enemies fighting the player. Each beside a plain loop
// of as many virtual calls as the frame has every-frame steps, timed in the same run, and beside
// its goal (10^6 frames a second in the menu, 5 x 10^5 in the level).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BareLoop.h"
#include "Baseline.h"
#include "FirstLevel.h"
#include "combat/Combatants.h"
#include "play/GameApp.h"

namespace {

// Frames run before measuring the menu: it settles.
constexpr int kMenuWarmUpFrames = 120;
// Frames in one timed batch.
constexpr int kFramesPerBatch = 64;
// The goals, as the time of one frame: 10^6 and 5 x 10^5 frames a second.
constexpr double kMenuGoalNs = 1000.0;
constexpr double kLevelGoalNs = 2000.0;

// As much memory as a component, so that the baseline walks as much as the frame does.
class Dummy final : public bench::Stepper {
public:
    explicit Dummy(long& total) : total_(total) {}
    void Step(float) override { ++total_; }

private:
    long& total_;
    unsigned char body_[160]{};
};

// Times the game's frames against the bare loop over as many steps, and reports both with the
// goal.
void AgainstBareLoop(benchmark::State& state, platform::Engine& engine, double goalNs) {
    int steps = 0;
    engine.ForEachComponent([&](platform::Component& c) { steps += c.IsStarted() && c.Node().ActiveInHierarchy(); });
    long total = 0;
    std::vector<std::unique_ptr<Dummy>> dummies;
    std::vector<bench::Stepper*> steppers;
    for (int i = 0; i < steps; ++i) {
        dummies.push_back(std::make_unique<Dummy>(total));
        steppers.push_back(dummies.back().get());
    }
    const float dt = engine.Clock().DeltaTime();
    bench::AgainstBaseline(state, kFramesPerBatch, [&] { engine.Frame(); }, [&] { bench::StepAll(steppers, dt); });
    benchmark::DoNotOptimize(total);
    state.counters["steps"] = steps;
    state.counters["frames_per_s"] = 1e9 / state.counters["ns"];
    state.counters["x_goal"] = state.counters["ns"] / goalNs;
}

void BM_HeadlessMenuFrame(benchmark::State& state) {
    auto app = bench::StartGame(FPSGAME_CROWD_CONTENT_DIR);
    platform::Engine& engine = app->GetEngine();
    engine.Loader().LoadScene("Menu");
    engine.EndInput();
    for (int i = 0; i < kMenuWarmUpFrames; ++i) engine.Frame();
    if (engine.Loader().ActiveSceneName() != "Menu") {
        state.SkipWithError("the menu did not stay up");
        return;
    }
    AgainstBareLoop(state, engine, kMenuGoalNs);
    if (engine.Loader().ActiveSceneName() != "Menu") state.SkipWithError("the menu did not stay up");
    state.SetLabel("baseline: a plain loop of as many virtual calls; goal: 10^6 frames/s (x_goal <= 1)");
}
BENCHMARK(BM_HeadlessMenuFrame);

void BM_HeadlessLevel1Frame(benchmark::State& state) {
    // The player cannot die and the countdown never ends: the fight goes on while it is timed.
    auto app = bench::StartFight(FPSGAME_CROWD_CONTENT_DIR);
    platform::Engine& engine = app->GetEngine();
    AgainstBareLoop(state, engine, kLevelGoalNs);
    if (engine.Clock().TimeScale() != 1.0f) state.SkipWithError("the level stopped while it was timed");
    const auto& enemies = combat::Combatants::LevelEnemies(engine);
    state.counters["enemies"] = static_cast<double>(enemies.size());
    state.counters["fighting"] = bench::Fighting(enemies);
    state.SetLabel("baseline: a plain loop of as many virtual calls; goal: 5 x 10^5 frames/s (x_goal <= 1)");
}
BENCHMARK(BM_HeadlessLevel1Frame);

}  // namespace
