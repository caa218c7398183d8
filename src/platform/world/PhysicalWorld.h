#pragma once

#include <memory>

#include <span>
#include <vector>

#include "platform/world/CollisionWorld.h"
#include "platform/world/CoverPoint.h"
#include "platform/world/NavMesh.h"
#include "platform/world/NavQuery.h"
#include "platform/world/NavSettings.h"
#include "platform/world/Solid.h"

namespace platform::world {

// The physical world of one level's arena, built once from its solids when the level loads:
// the collision world, the navigation mesh with the query its enemies share, and the cover
// spots. The level holds one; it neither copies nor moves (the query points into the mesh).
class PhysicalWorld {
public:
    // The costly, unchanging part of an arena: its navigation mesh and cover spots. Built once
    // for a set of solids, it may serve any number of worlds of those solids.
    struct Navigation {
        std::shared_ptr<const NavMesh> mesh;
        std::vector<CoverPoint> cover;
    };
    // Throws std::invalid_argument for an unusable solid, NavBuildError when the arena has no
    // navigation mesh.
    [[nodiscard]] static Navigation BuildNavigation(std::span<const Solid> solids, const NavSettings& settings = {});

    // Throws as BuildNavigation does.
    explicit PhysicalWorld(std::vector<Solid> solids, const NavSettings& navigation = {});
    // A world of `solids` on a navigation built for them (by BuildNavigation).
    PhysicalWorld(std::vector<Solid> solids, Navigation navigation);
    PhysicalWorld(const PhysicalWorld&) = delete;
    PhysicalWorld& operator=(const PhysicalWorld&) = delete;

    [[nodiscard]] std::span<const Solid> Solids() const { return solids_; }
    [[nodiscard]] CollisionWorld& Collision() { return collision_; }
    [[nodiscard]] const CollisionWorld& Collision() const { return collision_; }
    [[nodiscard]] const NavMesh& Mesh() const { return *navMesh_; }
    // The one path query of the level, shared by its enemies.
    [[nodiscard]] NavQuery& Paths() { return paths_; }
    [[nodiscard]] const NavQuery& Paths() const { return paths_; }
    [[nodiscard]] std::span<const CoverPoint> Cover() const { return cover_; }

private:
    std::vector<Solid> solids_;
    CollisionWorld collision_;
    std::shared_ptr<const NavMesh> navMesh_;
    NavQuery paths_;
    std::vector<CoverPoint> cover_;
};

}  // namespace platform::world
