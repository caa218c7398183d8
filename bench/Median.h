#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The middle sample (the upper of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

}  // namespace bench
