// The level's arena as the fight asks it: here, how many path searches a frame allows.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// A listener is handed the noises new to it, oldest first, of those the arena still keeps.
TEST(ArenaNoiseTest, AListenerHearsOnlyWhatIsNewToItOfTheNoisesKept) {
    constexpr auto kKept = static_cast<std::uint64_t>(combat::Arena::kNoiseCapacity);
    struct Case {
        std::uint64_t made, heardUpTo;
        std::uint64_t first, last;  // the serials handed over; none when first > last
    };
    const Case cases[] = {
        {0, 0, 1, 0},          {5, 2, 3, 5},          {5, 5, 1, 0},
        {kKept, 0, 1, kKept},  {kKept + 1, 0, 2, kKept + 1},
        {1000, 0, 1000 - kKept + 1, 1000}, {1000, 990, 991, 1000},
    };
    for (const Case& c : cases) {
        combat::Arena arena;
        for (std::uint64_t i = 1; i <= c.made; ++i) arena.MakeNoise({static_cast<float>(i), 0.0f, 0.0f}, 10.0f);
        std::vector<std::uint64_t> heard;
        arena.ForEachNoiseAfter(c.heardUpTo, [&](const combat::Arena::Noise& noise) {
            heard.push_back(noise.serial);
            EXPECT_FLOAT_EQ(noise.position.x, static_cast<float>(noise.serial));
        });
        std::vector<std::uint64_t> want;
        for (std::uint64_t s = c.first; s <= c.last; ++s) want.push_back(s);
        EXPECT_EQ(heard, want) << c.made << " made, heard up to " << c.heardUpTo;
    }
}

}  // namespace
}  // namespace kittest
