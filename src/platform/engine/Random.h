#pragma once

#include <cstdint>
#include <random>

namespace platform {

// Uniform random integers from a seed: the same seed gives the same game, so runs, tests and
// replays repeat. There is no unseeded source.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // A value in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A value in [0, 1), the same on every machine for the same seed.
    double Unit();
    // True with probability `chance` (0 never, 1 always).
    bool Chance(double chance) { return Unit() < chance; }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
