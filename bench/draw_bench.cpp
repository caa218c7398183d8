// A level frame as the window draws it: chapter 1's first level turned into a yard of 50
// enemies in the fight (the allocation test's crowded level), stepped and drawn at 1280 x 720
// offscreen with GL, on whatever rasteriser the machine has (Mesa's software one without a
// GPU), at high and at low quality. Each figure is printed beside a baseline timed in the same
// run, as a ratio: the same level's frame stepped but not drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Baseline.h"
#include "FirstLevel.h"
#include "app/window/AssetFolders.h"
#include "app/window/GlDevice.h"
#include "app/window/OffscreenShot.h"
#include "app/window/SdlSession.h"
#include "combat/Combatants.h"
#include "profile/StaticKey.h"
#include "support/CrowdedLevel.h"

namespace {

using Clock = std::chrono::steady_clock;

// Enemies in the drawn level, and the picture's size.
constexpr int kEnemies = 50;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Frames stepped and drawn (the GL waited for to the last pixel), then as many frames of the
// same level stepped alone: medians of both.
void BM_DrawnLevelFrame50Enemies(benchmark::State& state) {
    const bool high = state.range(0) != 0;
    SdlSession session(SdlSession::Output::Offscreen);
    auto device = GlDevice::Offscreen();
    auto app = bench::StartFight(testsupport::ContentWithCrowdedLevel(kEnemies, true));
    platform::Engine& engine = app->GetEngine();
    if (combat::Combatants::LevelEnemies(engine).size() != static_cast<std::size_t>(kEnemies)) {
        state.SkipWithError("the level does not hold the expected enemies");
        return;
    }
    engine.Prefs().SetInt(StaticKey::GraphicHighLow, high ? 1 : 0);
    OffscreenShot shot(*app, *device, AssetFolders::For(FPSGAME_CROWD_CONTENT_DIR, FPSGAME_BENCH_GENERATED_DIR), kWidth, kHeight);
    shot.DrawOnly();  // the arena's buffers and the text pictures are made once
    std::vector<double> drawn;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.Frame();
        shot.DrawOnly();
        drawn.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double> stepped;
    stepped.reserve(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto start = Clock::now();
        engine.Frame();
        stepped.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double median = bench::ReportMedians(state, "ms", drawn, stepped);
    state.counters["fps"] = 1000.0 / median;
    state.SetLabel(std::string(high ? "high quality, " : "low quality, ") + device->Description() +
                   "; baseline: the same frame not drawn");
}

}  // namespace

BENCHMARK(BM_DrawnLevelFrame50Enemies)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
