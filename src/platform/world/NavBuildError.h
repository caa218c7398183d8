#pragma once

#include <stdexcept>

namespace platform::world {

// A navigation mesh that could not be built: settings out of range, an arena too large for the
// grid, no walkable surface, or a step of Recast or Detour that failed. The message says which.
class NavBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::world
