#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/world/CoverPoint.h"
#include "platform/world/NavMesh.h"
#include "platform/world/NavSettings.h"
#include "platform/world/Solid.h"

namespace platform::world {

// What an arena's solids alone decide: its navigation mesh and its cover spots. Nothing in it
// changes once built, so the worlds built from the same solids may share one.
struct ArenaLayout {
    ArenaLayout(std::span<const Solid> solids, const NavSettings& navigation);

    NavMesh mesh;
    std::vector<CoverPoint> cover;
};

// Layouts built once per set of solids and settings and handed out shared, read-only: a tool
// that loads the same levels over and over (the campaign simulator plays each of them in every
// run) pays for each mesh once. A layout is a pure function of its solids, so a world built
// from a cached one behaves exactly as one built afresh. Safe from any thread; a layout is
// read by many worlds at once and written by none.
class ArenaLayoutCache {
public:
    // The layout of these solids, built now if none was yet. Throws as ArenaLayout does.
    [[nodiscard]] std::shared_ptr<const ArenaLayout> Get(std::span<const Solid> solids, const NavSettings& navigation);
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
        // Ready once built: a thread asking for a layout another is building waits for it.
        std::shared_future<std::shared_ptr<const ArenaLayout>> layout;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<std::vector<float>> passed_;
};

}  // namespace platform::world
