#pragma once

#include <string>

#include "platform/content/Sprite.h"

namespace hotGameData {

// One cross-promotion entry.
struct HotGameInformation {
    platform::Sprite image;
    std::string url;  // opened in the browser when the promotion is pressed
};

}  // namespace hotGameData
