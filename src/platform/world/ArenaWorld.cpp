/*
 * Obtains a layout, freshly built or cached, then sets up collision and path queries around it.
 */
#include "platform/world/ArenaWorld.h"

#include <utility>

namespace platform::world {

// Copies `solids`: argument evaluation order is unspecified, so a move could empty it before the
// layout reads it.
ArenaWorld::ArenaWorld(std::vector<Solid> solids, const NavSettings& navigation)
    : ArenaWorld(solids, std::make_shared<const ArenaLayout>(solids, navigation)) {}

ArenaWorld::ArenaWorld(std::vector<Solid> solids, const NavSettings& navigation, ArenaLayoutCache& layouts)
    : ArenaWorld(solids, layouts.Get(solids, navigation)) {}

// `layout_` must stay declared before `paths_`, which takes the mesh through it.
ArenaWorld::ArenaWorld(std::vector<Solid> solids, std::shared_ptr<const ArenaLayout> layout)
    : solids_(std::move(solids)),
      collision_(solids_, CollisionWorld::StaticShapes::RaysOnMeshSweepsOnPieces),
      layout_(std::move(layout)),
      paths_(layout_->mesh) {}

}  // namespace platform::world
