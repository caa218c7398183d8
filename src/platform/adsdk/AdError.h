#pragma once

#include <string>

namespace platform::ads {

// Why a load or a show did not happen, in words a log line can carry.
struct AdError {
    std::string message;

    friend bool operator==(const AdError&, const AdError&) = default;
};

}  // namespace platform::ads
