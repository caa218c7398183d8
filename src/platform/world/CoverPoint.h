#pragma once

#include "platform/engine/Math.h"

namespace platform::world {

// A spot on the navigation mesh beside a solid that an enemy can hide behind.
struct CoverPoint {
    enum class Kind {
        Low,   // hides a crouching enemy
        High,  // hides a standing one
    };

    Vec3 position;  // on the mesh
    Vec3 normal;    // horizontal unit normal of the face it hides behind, pointing toward the spot
    Kind kind = Kind::Low;
    friend bool operator==(const CoverPoint&, const CoverPoint&) = default;
};

}  // namespace platform::world
