#pragma once

#include "platform/engine/Math.h"

namespace platform::world {

// An axis-aligned box given by its lowest and highest corner.
struct Bounds {
    Vec3 min;
    Vec3 max;
    friend bool operator==(const Bounds&, const Bounds&) = default;

    [[nodiscard]] constexpr Vec3 Size() const { return max - min; }
    [[nodiscard]] constexpr bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

}  // namespace platform::world
