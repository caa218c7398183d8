// Two games at once, each with its own engine on its own thread, play two different levels and
// end exactly as each does alone: a game's state is its engine's, never the process's. Run
// under ThreadSanitizer too (scripts/test).
#include <thread>

#include <gtest/gtest.h>

#include "LevelScripts.h"
#include "PlayedScript.h"

namespace {

TEST(TwoGames, TwoEnginesOnTwoThreadsPlayTwoLevelsAsEachDoesAlone) {
    const PlayedScript firstAlone = PlayScript(levelscripts::kFirstLevelWon, 3);
    const PlayedScript secondAlone = PlayScript(levelscripts::kChapterThreeLost, 4);
    ASSERT_EQ(firstAlone.exitCode, 0) << firstAlone.output;
    ASSERT_EQ(secondAlone.exitCode, 0) << secondAlone.output;

    PlayedScript first;
    PlayedScript second;
    std::thread one([&] { first = PlayScript(levelscripts::kFirstLevelWon, 3); });
    std::thread two([&] { second = PlayScript(levelscripts::kChapterThreeLost, 4); });
    one.join();
    two.join();
    EXPECT_EQ(FirstDifference(first, firstAlone), "");
    EXPECT_EQ(FirstDifference(second, secondAlone), "");
}

}  // namespace
