#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform::ads {

// What one load asks the network for. A default-constructed request has no keywords and no
// extras; build a new one for every load.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;

    friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

}  // namespace platform::ads
