#pragma once

#include "platform/engine/Math.h"

namespace platform::world {

// One triangle of a surface, wound counter-clockwise seen from the side it faces:
// Cross(b - a, c - a) points out of the solid.
struct Triangle {
    Vec3 a;
    Vec3 b;
    Vec3 c;
    friend bool operator==(const Triangle&, const Triangle&) = default;
};

}  // namespace platform::world
