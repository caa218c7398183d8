#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/world/ArenaLayout.h"
#include "platform/world/CollisionWorld.h"
#include "platform/world/CoverPoint.h"
#include "platform/world/NavMesh.h"
#include "platform/world/NavQuery.h"
#include "platform/world/NavSettings.h"
#include "platform/world/Solid.h"

namespace platform::world {

// Everything one level knows about its arena, built once from its solids when the level loads:
// the collision world, the navigation mesh with the query its enemies share, and the cover
// spots. The level holds one; it neither copies nor moves (the query points into the mesh).
class ArenaWorld {
public:
    // Throws std::invalid_argument for an unusable solid, NavBuildError when the arena has no
    // navigation mesh.
    explicit ArenaWorld(std::vector<Solid> solids, const NavSettings& navigation = {});
    // The same, its layout taken from `layouts` (built there if it was not yet).
    ArenaWorld(std::vector<Solid> solids, const NavSettings& navigation, ArenaLayoutCache& layouts);
    ArenaWorld(const ArenaWorld&) = delete;
    ArenaWorld& operator=(const ArenaWorld&) = delete;

    [[nodiscard]] std::span<const Solid> Solids() const { return solids_; }
    [[nodiscard]] CollisionWorld& Collision() { return collision_; }
    [[nodiscard]] const CollisionWorld& Collision() const { return collision_; }
    [[nodiscard]] const NavMesh& Navigation() const { return layout_->mesh; }
    // The one path query of the level, shared by its enemies.
    [[nodiscard]] NavQuery& Paths() { return paths_; }
    [[nodiscard]] const NavQuery& Paths() const { return paths_; }
    [[nodiscard]] std::span<const CoverPoint> Cover() const { return layout_->cover; }

private:
    ArenaWorld(std::vector<Solid> solids, std::shared_ptr<const ArenaLayout> layout);

    std::vector<Solid> solids_;
    CollisionWorld collision_;
    std::shared_ptr<const ArenaLayout> layout_;
    NavQuery paths_;
};

}  // namespace platform::world
