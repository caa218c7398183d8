#pragma once

#include <cstdint>
#include <random>

namespace platform {

// Uniform random integers; seedable so that runs and tests repeat.
class Random {
public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // A value in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
