/*
 * Builds a level's navigation from its solids and assembles the world on top of it; both
 * constructors end in the one taking finished navigation.
 */
#include "platform/world/PhysicalWorld.h"

#include <utility>

#include "platform/world/CoverPoints.h"

namespace platform::world {

PhysicalWorld::Navigation PhysicalWorld::BuildNavigation(std::span<const Solid> solids, const NavSettings& settings) {
    Navigation navigation;
    auto mesh = std::make_shared<const NavMesh>(solids, settings);
    const NavQuery query(*mesh);
    navigation.cover = FindCoverPoints(solids, query);
    navigation.mesh = std::move(mesh);
    return navigation;
}

// The solids are copied here, not moved, because both arguments read them.
PhysicalWorld::PhysicalWorld(std::vector<Solid> solids, const NavSettings& navigation)
    : PhysicalWorld(solids, BuildNavigation(solids, navigation)) {}

// Members initialise in declaration order: collision_ reads the filled solids_, and paths_ needs
// navMesh_ set first.
PhysicalWorld::PhysicalWorld(std::vector<Solid> solids, Navigation navigation)
    : solids_(std::move(solids)),
      collision_(solids_, CollisionWorld::StaticShapes::RaysOnMeshSweepsOnPieces),
      navMesh_(std::move(navigation.mesh)),
      paths_(*navMesh_),
      cover_(std::move(navigation.cover)) {}

}  // namespace platform::world
