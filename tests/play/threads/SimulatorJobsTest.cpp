// The simulator's runs on eight threads, each with an engine of its own and the arenas' navigation
// shared between them, give the very tables of one thread. Run under ThreadSanitizer too
// (scripts/test).
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "play/Simulator.h"
#include "platform/world/NavigationCache.h"

namespace {

TEST(SimulatorJobs, TheSameSeedGivesTheSameTablesAtOneJobAndAtEight) {
    SimOptions options;
    options.campaign.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.campaign.skill = 0.7;
    options.campaign.levels = 2;
    options.campaign.seed = 9;
    options.runs = 8;
    std::string tables[2];
    const int jobs[2] = {1, 8};
    SimMeta meta;
    for (int i = 0; i < 2; ++i) {
        options.jobs = jobs[i];
        options.campaign.navigation = std::make_shared<platform::world::NavigationCache>();
        const SimResult result = Simulate(options);
        tables[i] = RunsTable(result, meta) + SummaryTable(result, meta) + PurchasesTable(result, meta) +
                    LedgerTable(result, meta) + HitsTable(result, meta);
    }
    EXPECT_GT(std::count(tables[0].begin(), tables[0].end(), '\n'), 8) << tables[0];
    EXPECT_EQ(tables[1], tables[0]);
}

}  // namespace
