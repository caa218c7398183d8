#pragma once

#include <memory>
#include <string>

#include "platform/world/WorldLibrary.h"

namespace platform::world::library {

struct NavMeshData;

// A path query on the mesh, which must outlive it. Null, with `error` set, when Detour cannot
// set up its search.
[[nodiscard]] std::unique_ptr<PathQuery> NewDetourPathQuery(const NavMeshData& mesh, std::string& error);

}  // namespace platform::world::library
