#pragma once

#include <memory>
#include <span>

#include "platform/world/Bounds.h"
#include "platform/world/NavSettings.h"
#include "platform/world/Solid.h"

namespace platform::world {

namespace library {
class Surface;
}

// The arena's walkable surface as a navigation mesh, built once at level load by Recast from the
// tops of the solids and handed to Detour. The mesh keeps the agent radius away from every wall
// and edge, so a walker whose centre stays on it never touches one. Ask it through a NavQuery.
class NavMesh {
public:
    // Throws NavBuildError when it cannot be built (the message says why), std::invalid_argument
    // for an unusable solid (see CheckSolids).
    explicit NavMesh(std::span<const Solid> solids, const NavSettings& settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    [[nodiscard]] const NavSettings& Settings() const;
    // The box the mesh was built in: the solids' bounds with headroom above.
    [[nodiscard]] const Bounds& BuildBounds() const;
    [[nodiscard]] int PolygonCount() const;

private:
    friend class NavQuery;
    NavSettings settings_;
    // Recast's and Detour's half, in the world library.
    std::unique_ptr<library::Surface> surface_;
};

}  // namespace platform::world
