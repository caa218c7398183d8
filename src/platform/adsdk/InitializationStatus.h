#pragma once

#include <string>

namespace platform::ads {

// Handed to the completion callback of AdClient::Initialize.
struct InitializationStatus {
    bool ready = false;
    std::string description;
};

}  // namespace platform::ads
