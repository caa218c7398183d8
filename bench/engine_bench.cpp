// One engine frame in the steady state of a busy scene: every component's every-frame step, a
// few routines and a repeating timer, and the end-of-frame profile commit.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace {

// A menu or level scene of this many objects ...
constexpr int kObjects = 200;
// ... each with this many components: 1,000 every-frame steps a frame.
constexpr int kComponentsEach = 5;
// Frames run before measuring, so that every start step has run and every list has its size.
constexpr int kWarmUpFrames = 10;

class Counter final : public platform::Component {
public:
    explicit Counter(long& total) : total_(total) {}

protected:
    void OnUpdate(float) override { ++total_; }

private:
    long& total_;
};

platform::TimedRoutine EveryFrame(long& steps) {
    for (;;) {
        ++steps;
        co_await platform::NextFrame{};
    }
}

platform::TimedRoutine EverySecond(long& steps) {
    for (;;) {
        ++steps;
        co_await platform::WaitSeconds{1.0f};
    }
}

// What a play-time counter and a loading routine add to a frame.
class Scheduler final : public platform::Component {
public:
    explicit Scheduler(long& total) : total_(total) {}

protected:
    void OnStart() override {
        StartRoutine(EveryFrame(total_));
        StartRoutine(EverySecond(total_));
        InvokeRepeating([this] { ++total_; }, 0.0f, 60.0f);
    }

private:
    long& total_;
};

void BM_EngineFrame1000Components(benchmark::State& state) {
    platform::MemoryPrefsStore prefs;
    platform::Engine engine(prefs);
    long total = 0;
    auto scene = std::make_unique<platform::Scene>("Level");
    for (int i = 0; i < kObjects; ++i) {
        platform::SceneNode& node = scene->AddRoot(engine, "Object" + std::to_string(i));
        for (int c = 0; c < kComponentsEach; ++c) node.AddComponent<Counter>(total);
    }
    scene->AddRoot(engine, "Scheduler").AddComponent<Scheduler>(total);
    engine.SwitchScene(std::move(scene));
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame();

    for (auto _ : state) {
        engine.Frame();
    }
    benchmark::DoNotOptimize(total);
    state.counters["components"] = kObjects * kComponentsEach + 1;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineFrame1000Components);

}  // namespace
