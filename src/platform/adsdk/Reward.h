#pragma once

#include <string>

namespace platform::ads {

// What a rewarded video pays out when watched to its end, as the ad account configures it.
struct Reward {
    double amount = 0.0;
    std::string type;

    friend bool operator==(const Reward&, const Reward&) = default;
};

}  // namespace platform::ads
