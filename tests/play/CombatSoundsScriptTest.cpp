// A scripted fight heard through the console's `sounds`: a round into an enemy, a reload and a
// grenade, on the shipped level 3 of chapter 1, at the sound volume the profile stores.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConsoleGame.h"

namespace {

// The fight; the first `sounds` drains what the start made, the second prints the fight's.
constexpr const char* kFight = R"(setpref AcceptPolicy int 1
setpref GlobalSoundsVolume float {}
frames 1
setpref Grenade int 3
setpref LastStoryIndex int 0
setpref 0LastLevelIndex int 2
setpref LevelToPlay int 3
load Chapter1
frames 1
sounds
kit aim-at 0
kit fire
kit reload
wait 2.5
kit aim-at 1 Legs
kit grenade
wait 2.6
sounds
)";

// The lines of the last `sounds`, without its closing ".".
std::vector<std::string> LastHeard(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        lines.push_back(output.substr(start, end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    EXPECT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), ".");
    lines.pop_back();
    const auto previous = std::find(lines.rbegin(), lines.rend(), ".");
    return {previous.base(), lines.end()};
}

TEST(CombatSoundsScript, TheFightIsHeardAtTheStoredVolumeAndNotAtAllWithTheSoundOff) {
    struct Case {
        const char* stored;
        std::vector<std::string> mustHear;
    };
    const Case cases[] = {
        {"0.5", {"rifle_shot 0.5", "hit 0.5", "reload 0.5", "grenade_throw 0.5", "grenade_explosion 0.5"}},
        {"0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ConsoleGame game;
        ASSERT_EQ(game.Run(fmt::format(kFight, c.stored)), 0) << game.TakeOutput();
        const std::vector<std::string> heard = LastHeard(game.TakeOutput());
        for (const std::string& line : c.mustHear) EXPECT_THAT(heard, testing::Contains(line));
        if (c.mustHear.empty()) {
            EXPECT_TRUE(heard.empty()) << testing::PrintToString(heard);
        }
        for (const std::string& line : heard) {
            EXPECT_TRUE(line.ends_with(std::string(" ") + c.stored)) << line << ": every effect at the stored volume";
        }
    }
}

}  // namespace
