#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/world/Solid.h"

namespace platform {

class SceneNode;

// A piece of a level's static geometry, on an object under the level: a wall, a building, a
// crate, low or high cover, or a ramp. The object's position is the centre of the piece's box,
// its scale the box's full size (width, height, depth) and its rotation's y the turn about the
// vertical axis in degrees. A ramp fills the box as a wedge whose top rises along the box's own
// +z, from the floor at the near end to the full height at the far end. The material names the
// look the renderer gives it (see SceneLook).
class SolidPiece : public Component {
public:
    enum class Shape { Box, Ramp };

    Shape shape = Shape::Box;
    std::string material = "wall";

    // The pieces under `levelRoot` in tree order, inactive objects and what is under them left
    // out; and the same as the world's solids, in world coordinates, in the same order (so solid
    // i is what piece i is made of: its material, say).
    [[nodiscard]] static std::vector<const SolidPiece*> PiecesUnder(const SceneNode& levelRoot);
    [[nodiscard]] static std::vector<world::Solid> SolidsUnder(const SceneNode& levelRoot);
};

}  // namespace platform
