#pragma once

#include <memory>
#include <span>

#include "platform/world/WorldLibrary.h"

namespace platform::world::library {

// The navigation mesh of these solids, built by Recast. Throws NavBuildError when it cannot be
// built, saying why.
[[nodiscard]] std::unique_ptr<Surface> BuildRecastSurface(std::span<const Solid> solids, const NavSettings& settings);

}  // namespace platform::world::library
