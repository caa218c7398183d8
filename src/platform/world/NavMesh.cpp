/*
 * Checks the solids, has the world library build the surface once in the constructor, and answers
 * later calls from that surface or the stored settings.
 */
#include "platform/world/NavMesh.h"

#include <string>

#include "platform/world/NavBuildError.h"
#include "platform/world/WorldLibrary.h"

namespace platform::world {

NavMesh::NavMesh(std::span<const Solid> solids, const NavSettings& settings) : settings_(settings) {
    CheckSolids(solids);
    std::string error;
    surface_ = library::Get().BuildSurface(solids, settings, error);
    // Throwing on null lets the accessors dereference surface_ untested.
    if (!surface_) throw NavBuildError(error);
}

NavMesh::~NavMesh() = default;

const NavSettings& NavMesh::Settings() const { return settings_; }
const Bounds& NavMesh::BuildBounds() const { return surface_->BuildBounds(); }
int NavMesh::PolygonCount() const { return surface_->PolygonCount(); }

}  // namespace platform::world
