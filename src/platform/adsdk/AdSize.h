#pragma once

namespace platform::ads {

// A banner's size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;

    // The standard phone banner.
    [[nodiscard]] static constexpr AdSize Banner() { return {320, 50}; }

    friend constexpr bool operator==(const AdSize&, const AdSize&) = default;
};

}  // namespace platform::ads
