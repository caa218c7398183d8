// The simulator's runs on eight threads, each with an engine of its own and the arenas' navigation
// shared between them, give the very runs.csv of one thread. Run under ThreadSanitizer too
// (scripts/test).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "play/Simulator.h"
#include "play/SimulatorOutput.h"
#include "platform/world/NavigationCache.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

TEST(SimulatorJobs, TheSameSeedGivesTheSameRunsAtOneJobAndAtEight) {
    SimOptions options;
    options.campaign.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.campaign.skill = 0.7;
    options.campaign.levels = 2;
    options.campaign.seed = 9;
    options.runs = 8;
    std::string tables[2];
    const int jobs[2] = {1, 8};
    for (int i = 0; i < 2; ++i) {
        options.jobs = jobs[i];
        options.campaign.navigation = std::make_shared<platform::world::NavigationCache>();
        const testsupport::ScratchDir out("sim-jobs-" + std::to_string(jobs[i]));
        SimOutputFolder folder(out.Path());
        WriteTables(Simulate(options), folder);
        folder.Commit();
        std::ifstream in(out / "runs.csv");
        tables[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_GT(std::count(tables[0].begin(), tables[0].end(), '\n'), 8) << tables[0];
    EXPECT_EQ(tables[1], tables[0]);
}

}  // namespace
