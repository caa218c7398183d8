// The level's arena as the fight asks it: here, how many path searches a frame allows.
#include <array>
#include <optional>

#include "KitScene.h"

namespace kittest {
namespace {

using platform::Vec3;

// A path search is the costly part of an enemy's frame: the arena allows one a frame across all
// its enemies, and a search asked for beyond it waits, doing nothing, for the next frame.
TEST(ArenaPathBudgetTest, ASearchPastTheFramesAllowanceWaitsForTheNextFrame) {
    KitScene scene;
    scene.Blindfold();  // nobody else searches
    scene.RunFrames(1);
    std::array<Vec3, combat::Arena::kMaxPathCorners> corners{};
    bool complete = false;
    auto search = [&] { return scene.arena->PlanPath({5.0f, 0.0f, 0.0f}, {15.0f, 0.0f, 10.0f}, corners, complete); };
    for (int i = 0; i < combat::Arena::kPathSearchesPerFrame; ++i) {
        const std::optional<std::size_t> allowed = search();
        ASSERT_TRUE(allowed.has_value()) << "search " << i << " of the frame";
        EXPECT_GT(*allowed, 0u);
        EXPECT_TRUE(complete);
    }
    complete = false;
    EXPECT_FALSE(search().has_value()) << "a search past the frame's allowance";
    EXPECT_FALSE(complete) << "did something";
    EXPECT_FALSE(search().has_value());
    scene.RunFrames(1);
    EXPECT_TRUE(search().has_value()) << "the next frame's";
}

}  // namespace
}  // namespace kittest
