// The level runs on the fixed headless step with the seeded random numbers: the same script and
// seed play the same level frame for frame, which replays and the simulator rely on.
#include <gtest/gtest.h>

#include "LevelScripts.h"
#include "PlayedScript.h"

namespace {

TEST(Determinism, TheSameScriptAndSeedGiveTheSameLevelFrameForFrame) {
    for (const char* script : {levelscripts::kFirstLevelWon, levelscripts::kChapterThreeLost}) {
        const PlayedScript first = PlayScript(script, 7);
        ASSERT_EQ(first.exitCode, 0) << first.output;
        ASSERT_GT(first.frames.size(), 200u);
        const PlayedScript again = PlayScript(script, 7);
        EXPECT_EQ(FirstDifference(first, again), "");
    }
}

TEST(Determinism, AnotherSeedPlaysAnotherFight) {
    // The enemies' shots and the rounds' spread come from the seed.
    const PlayedScript seven = PlayScript(levelscripts::kChapterThreeLost, 7);
    const PlayedScript eight = PlayScript(levelscripts::kChapterThreeLost, 8);
    EXPECT_NE(FirstDifference(seven, eight), "");
}

}  // namespace
