#pragma once

#include <cstdint>

namespace platform::world {

// A body in a CollisionWorld. Opaque: only the world that made it reads it, and an id of a
// removed body is refused, also once its slot holds a new body.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

}  // namespace platform::world
