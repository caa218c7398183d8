// `fpsgame run` of a one-line script, from the start of the process to its end, as every
// scenario test and every scripted run pays it: beside a C program that does nothing, started
// the same way in the same run. The goal is a median at most 3 times that program's: what a
// start costs beyond the system's own price for starting any program.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Baseline.h"
#include "support/ScratchDir.h"

extern char** environ;

namespace {

// Starts of each program measured, alternating between them.
constexpr int kStarts = 20;
// The goal for the median start of `fpsgame run`, in medians of the empty program's start.
constexpr double kGoalRatio = 3.0;

// Milliseconds from spawning the program to its exit; negative when it failed.
double TimeOneRun(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    int status = 0;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&quiet);
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

void BM_FpsgameRunStartUp(benchmark::State& state) {
    const testsupport::ScratchDir dir("startup-bench");
    const std::filesystem::path script = dir / "start.fps";
    std::ofstream(script) << "expect scene == Splash\n";
    const std::vector<std::string> game{FPSGAME_PROGRAM, "run", "--fresh", "--content", FPSGAME_CROWD_CONTENT_DIR,
                                        script.string()};
    const std::vector<std::string> empty{FPSGAME_EMPTY_MAIN};
    // The content check's cache of the bench's own, filled by a first start as a player's is
    // by the first start after an install.
    ::setenv("FPSGAME_CACHE", (dir / "cache").c_str(), 1);
    if (TimeOneRun(game) < 0.0) {
        state.SkipWithError("the first start failed");
        return;
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            ours.push_back(TimeOneRun(game));
            theirs.push_back(TimeOneRun(empty));
            if (ours.back() < 0.0 || theirs.back() < 0.0) {
                state.SkipWithError("a start failed");
                return;
            }
        }
    }
    const double median = bench::ReportMedians(state, "ms", ours, theirs);
    state.counters["x_goal"] = median / bench::Median(theirs) / kGoalRatio;
    state.SetLabel("median of 20; baseline: an empty C program; goal: 3x the baseline (x_goal <= 1)");
}
BENCHMARK(BM_FpsgameRunStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
