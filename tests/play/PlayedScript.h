#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A script played by `fpsgame run --fresh --seed SEED` with the shipped content, in process:
// what the console printed, its exit code, and the level's digest after every frame.
struct PlayedScript {
    int exitCode = 0;
    std::string output;
    std::vector<std::string> frames;
};

[[nodiscard]] PlayedScript PlayScript(std::string_view script, std::uint64_t seed);

// The first frame where two plays differ, as a message; empty when they agree throughout.
[[nodiscard]] std::string FirstDifference(const PlayedScript& a, const PlayedScript& b);
