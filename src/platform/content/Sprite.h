#pragma once

#include <string>

namespace platform {

// A picture by name, as designers write it in scene files; the front end finds the file.
struct Sprite {
    std::string name;
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace platform
