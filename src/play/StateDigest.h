#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GameApp;

// A digest of the game's state, a function of the state alone, kept in parts so that two games
// that went different ways can say where:
//   "clock"               the frame count, game and real time, time scale and hold
//   "profile"             every row of the profile (key, type, value)
//   "ads"                 the ads SDK and the advert on screen
//   "kit"                 the player (feet, view, rounds, the held input, the gun's fire, reload
//                         and throw timers, the pending single shot, grenades in flight) and each
//                         enemy of the level (feet, heading, state, hit points, rounds fired):
//                         state the scene's fields do not hold
//   "scene /Name"         a root object of the active scene with its whole tree: names, active
//   "persistent /Name"    flags, transforms, and every registered field of every component
// A root whose name repeats among its siblings gets "#2", "#3" after the first. The first four
// are the frame parts: cheap enough for every frame (the trees are not), they are where two
// games that went apart differ first.
struct StateDigest {
    std::vector<std::pair<std::string, std::string>> parts;  // name, 16 hex digits; in the order above

    // The parts that FrameOf takes, in their order.
    static constexpr const char* kFrameParts[] = {"clock", "profile", "ads", "kit"};

    [[nodiscard]] static StateDigest Of(GameApp& app);
    // The frame parts alone.
    [[nodiscard]] static StateDigest FrameOf(GameApp& app);
    // One hash of this digest's frame parts (by name; one it lacks counts as empty): the same for
    // Of and FrameOf of one state.
    [[nodiscard]] std::uint64_t FrameHash() const;
    // The parts that differ or that only one of the two has, in this digest's order (then the
    // other's extra parts); empty when they agree. Linear in the parts of both.
    [[nodiscard]] std::vector<std::string> Differences(const StateDigest& other) const;
    friend bool operator==(const StateDigest&, const StateDigest&) = default;
};
