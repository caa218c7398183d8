// One engine frame in the steady state of a scene of 100, 1,000 and 10,000 components, each with
// an every-frame step: beside a plain loop of virtual calls over the same components, timed in
// the same run. What the engine adds to a frame (its lists, the time, the timers, routines and
// the end-of-frame work) shows as the ratio; the goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BareLoop.h"
#include "Baseline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace {

// Components on each object of the scene.
constexpr int kComponentsEach = 5;
// Frames run before measuring, so that every start step has run and every list has its size.
constexpr int kWarmUpFrames = 10;
// Components stepped in one timed batch, whatever the scene's size: batches of ~50 us.
constexpr int kComponentsPerBatch = 25600;
// The engine's frame may cost this many bare loops.
constexpr double kGoalRatio = 1.5;

// Stepper first, so that both calls reach the same memory: the object's first line and its total.
class Counter final : public bench::Stepper, public platform::Component {
public:
    explicit Counter(long& total) : total_(total) {}
    void Step(float) override { ++total_; }

protected:
    void OnUpdate(float) override { ++total_; }

private:
    long& total_;
};

void BM_EngineFrame(benchmark::State& state) {
    const auto components = static_cast<int>(state.range(0));
    platform::MemoryPrefsStore prefs;
    platform::Engine engine(prefs);
    long total = 0;
    std::vector<bench::Stepper*> steppers;
    auto scene = std::make_unique<platform::Scene>("Level");
    for (int i = 0; i < components / kComponentsEach; ++i) {
        platform::SceneNode& node = scene->AddRoot(engine, "Object" + std::to_string(i));
        for (int c = 0; c < kComponentsEach; ++c) steppers.push_back(&node.AddComponent<Counter>(total));
    }
    engine.SwitchScene(std::move(scene));
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame();

    const float dt = engine.Clock().DeltaTime();
    bench::AgainstBaseline(
        state, std::max(1, kComponentsPerBatch / components), [&] { engine.Frame(); },
        [&] { bench::StepAll(steppers, dt); });
    benchmark::DoNotOptimize(total);
    state.counters["components"] = components;
    state.counters["x_goal"] = state.counters["x_baseline"] / kGoalRatio;
    state.SetLabel("baseline: a plain loop of virtual calls over the same components; goal: x_baseline <= 1.5");
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
