#pragma once

#include <cstdint>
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

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::vector<Solid> solids;
        NavSettings navigation;
        std::shared_ptr<const ArenaLayout> layout;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace platform::world
