// The bot and the campaign simulator: the bot wins the first level as a player would, wins more
// of a hard level the more skilled it is, and the report carries every plot and flags a level
// made much harder. (That the runs do not depend on the threads is threads/SimulatorJobsTest.)
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "play/Campaign.h"
#include "play/SimReport.h"
#include "play/SimulatorOutput.h"
#include "play/Simulator.h"
#include "platform/world/NavigationCache.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CampaignOptions Campaign(double skill) {
    CampaignOptions options;
    options.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.skill = skill;
    options.navigation = std::make_shared<platform::world::NavigationCache>();
    return options;
}

TEST(Bot, AtFullSkillWinsTheFirstLevelOfTheFirstChapter) {
    const CampaignOptions options = Campaign(1.0);
    for (int run = 1; run <= 3; ++run) {
        const LevelAttempt attempt = PlayLevel(options, 1, 1, run);
        EXPECT_TRUE(attempt.won) << "run " << run << ": " << attempt.reason;
        EXPECT_GT(attempt.rounds, 0) << "it won by shooting";
    }
}

TEST(Bot, WinsMoreOfAChapterThreeLevelTheMoreSkilledItIs) {
    constexpr int kSeeds = 4;
    int wins[3] = {0, 0, 0};
    const double skills[3] = {0.0, 0.5, 1.0};
    for (int s = 0; s < 3; ++s) {
        const CampaignOptions options = Campaign(skills[s]);
        for (int run = 1; run <= kSeeds; ++run) wins[s] += PlayLevel(options, 3, 3, run).won ? 1 : 0;
    }
    EXPECT_LE(wins[0], wins[1]);
    EXPECT_LE(wins[1], wins[2]);
    EXPECT_LT(wins[0], wins[2]) << "skill 0 won " << wins[0] << ", skill 1 won " << wins[2] << " of " << kSeeds;
}

// The shipped content with the second level's time limit cut to one second, written into `dir`:
// nobody wins it.
void WriteContentWithASecondLevelOfOneSecond(const fs::path& dir) {
    fs::copy(FPSGAME_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path splash = dir / "scenes" / "Splash.json";
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(ReadAll(splash));
    bool changed = false;
    for (auto& object : scene["objects"]) {
        if (object["name"] != "GameData") continue;
        object["components"]["GameData"]["allStoryInformation"][0]["allLevelInformation"][1]["timeToCompleteLevel"] = 1;
        changed = true;
    }
    EXPECT_TRUE(changed);
    std::ofstream(splash) << scene.dump(1);
}

TEST(Simulator, TheReportHasEveryPlotAndFlagsALevelMadeMuchHarder) {
    SimOptions options;
    options.campaign = Campaign(1.0);
    options.campaign.levels = 3;
    options.campaign.maxAttempts = 2;
    options.runs = 2;
    options.jobs = 2;

    const SimResult shipped = Simulate(options);
    EXPECT_TRUE(shipped.spikes.empty()) << "the shipped first levels are no spike for the best bot";

    const testsupport::ScratchDir hardContent("sim-content");
    WriteContentWithASecondLevelOfOneSecond(hardContent.Path());
    options.campaign.contentDir = hardContent.Path();
    options.campaign.navigation = std::make_shared<platform::world::NavigationCache>();
    const SimResult harder = Simulate(options);
    ASSERT_EQ(harder.spikes.size(), 1u);
    EXPECT_EQ(harder.levels[static_cast<std::size_t>(harder.spikes[0])].title, "Watchtower");
    EXPECT_EQ(harder.levels[1].wins, 0);
    EXPECT_EQ(harder.levels[1].attempts, 4) << "two runs, two tries each";

    const testsupport::ScratchDir out("sim-report");
    {
        SimOutputFolder folder(out.Path());
        WriteTables(harder, folder);
        EXPECT_EQ(SimReport::Write(harder, options, folder), "");
        folder.Commit();
    }
    const std::string page = ReadAll(out / "report.html");
    for (const char* plot : SimReport::kPlots) {
        SCOPED_TRACE(plot);
        EXPECT_GT(fs::file_size(out / plot), 1000u);
        EXPECT_NE(page.find(std::string("src=\"") + plot + "\""), std::string::npos);
    }
    EXPECT_NE(page.find("Difficulty spike at level 1-2 \"Watchtower\""), std::string::npos);
    EXPECT_NE(ReadAll(out / "summary.csv").find("1,2,\"Watchtower\",2,4,0,0.000"), std::string::npos);
}

}  // namespace
