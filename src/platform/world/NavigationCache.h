#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/world/PhysicalWorld.h"
#include "platform/world/NavSettings.h"
#include "platform/world/Solid.h"

namespace platform::world {

// Arena navigation (PhysicalWorld::Navigation: the mesh and the cover spots, what the solids alone
// decide) built once per set of solids and settings and shared, read-only, between games: a tool
// that runs many games of the same content side by side (the campaign simulator plays every
// level in every run, each run on an engine of its own) pays for each mesh once, where an
// engine's own cache would pay once per game. Navigation is a pure function of its solids, so a
// world on a shared one behaves exactly as one built afresh. Safe from any thread; a mesh is
// read by many worlds at once and written by none.
class NavigationCache {
public:
    // The navigation of these solids, built now if none was yet. Throws as
    // PhysicalWorld::BuildNavigation does.
    [[nodiscard]] PhysicalWorld::Navigation Get(std::span<const Solid> solids, const NavSettings& navigation);
    [[nodiscard]] std::size_t Size() const;

    // Whether a check of exactly these numbers passed before, and remembering that one did: a
    // level's load check (its spawns in the open, its enemies reachable) depends only on its
    // solids, spawns and routes, so a level checked once need not build a world to be checked
    // again.
    [[nodiscard]] bool Passed(std::span<const float> key) const;
    void RememberPassed(std::vector<float> key);

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::vector<Solid> solids;
        NavSettings navigation;
        // Ready once built: a thread asking for navigation another is building waits for it.
        std::shared_future<std::shared_ptr<const PhysicalWorld::Navigation>> built;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<std::vector<float>> passed_;
};

}  // namespace platform::world
