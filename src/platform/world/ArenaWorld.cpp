#include "platform/world/ArenaWorld.h"

#include <utility>

#include "platform/world/CoverPoints.h"

namespace platform::world {

ArenaWorld::ArenaWorld(std::vector<Solid> solids, const NavSettings& navigation)
    : solids_(std::move(solids)),
      collision_(solids_),
      navMesh_(solids_, navigation),
      paths_(navMesh_),
      cover_(FindCoverPoints(solids_, paths_)) {}

}  // namespace platform::world
