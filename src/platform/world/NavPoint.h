#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace platform::world {

// A point on the navigation mesh and the polygon it lies in. The polygon is opaque: only the
// NavQuery of the same mesh reads it.
struct NavPoint {
    std::uint64_t polygon = 0;
    Vec3 position;
    friend bool operator==(const NavPoint&, const NavPoint&) = default;
};

}  // namespace platform::world
