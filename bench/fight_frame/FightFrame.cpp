// The level frame with 50 fighting enemies, stepped and not drawn, as one program built both
// natively and to WebAssembly, so that the two builds time the same code on the same machine in
// the same run (scripts/bench --web puts them side by side). It times batches of the fighting
// level's frames alternating with batches of the same level with its enemies standing idle,
// and prints one line:
//   fight-frame fighting_us=MEDIAN idle_us=MEDIAN frames=N fighting=COUNT
// (the median batch's time a frame, microseconds: a page's clock ticks in microseconds at best,
// coarser than one frame). An argument sets the frames timed of each (default 6000).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "FirstLevel.h"
#include "Median.h"
#include "combat/Combatants.h"
#include "play/GameApp.h"
#include "support/CrowdedLevel.h"

namespace {

using Clock = std::chrono::steady_clock;
// Enemies in the timed level, as the native level bench has them.
constexpr int kEnemies = 50;
// Frames a batch times of each level before the other's turn.
constexpr int kBatch = 100;

}  // namespace

int main(int argc, char** argv) {
    try {
        const int frames = argc > 1 ? std::max(kBatch, std::atoi(argv[1])) : 6000;
        auto fighting = bench::StartFight(testsupport::ContentWithCrowdedLevel(kEnemies, true));
        auto idle = bench::StartFight(testsupport::ContentWithCrowdedLevel(kEnemies, false));
        std::vector<double> ours;
        std::vector<double> theirs;
        for (int done = 0; done < frames; done += kBatch) {
            for (auto [app, samples] : {std::pair{fighting.get(), &ours}, std::pair{idle.get(), &theirs}}) {
                platform::Engine& engine = app->GetEngine();
                const auto start = Clock::now();
                for (int i = 0; i < kBatch; ++i) engine.Frame();
                samples->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBatch);
            }
        }
        const int count = bench::Fighting(combat::Combatants::LevelEnemies(fighting->GetEngine()));
        std::printf("fight-frame fighting_us=%.2f idle_us=%.2f frames=%d fighting=%d\n", bench::Median(ours),
                    bench::Median(theirs), frames, count);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fight-frame: %s\n", error.what());
        return 1;
    }
}
