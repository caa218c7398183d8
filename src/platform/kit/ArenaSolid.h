#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {

// A piece of a level's static geometry, on an object under the level: a wall, a building, a
// crate, low or high cover, or a ramp. The object's position is the centre of the piece's box,
// its scale the box's full size (width, height, depth) and its rotation's y the turn about the
// vertical axis in degrees. A ramp fills the box as a wedge whose top rises along the box's own
// +z, from the floor at the near end to the full height at the far end. The material names the
// look the renderer gives it (see ArenaStyle).
class ArenaSolid : public Component {
public:
    enum class Shape { Box, Ramp };

    Shape shape = Shape::Box;
    std::string material = "wall";
};

}  // namespace platform
