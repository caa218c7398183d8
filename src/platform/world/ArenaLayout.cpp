#include "platform/world/ArenaLayout.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/world/CoverPoints.h"
#include "platform/world/NavQuery.h"

namespace platform::world {

namespace {

std::vector<CoverPoint> CoverOf(std::span<const Solid> solids, const NavMesh& mesh) {
    const NavQuery query(mesh);
    return FindCoverPoints(solids, query);
}

// FNV-1a over the bytes of each number: a quick key that tells most sets of solids apart; a
// match is then confirmed by comparing the solids themselves.
std::uint64_t HashOf(std::span<const Solid> solids, const NavSettings& navigation) {
    std::uint64_t hash = 14695981039346656037ull;
    // Hashes the bit pattern, low byte first. 0.0f and -0.0f compare equal but hash differently,
    // which costs at most a second entry, not a wrong match.
    auto mix = [&hash](float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (const Solid& solid : solids) {
        mix(solid.shape == Solid::Shape::Ramp ? 1.0f : 0.0f);
        for (float v : {solid.center.x, solid.center.y, solid.center.z, solid.size.x, solid.size.y, solid.size.z,
                        solid.yawDegrees}) {
            mix(v);
        }
    }
    for (float v : {navigation.cellSize, navigation.cellHeight, navigation.agentRadius, navigation.agentHeight,
                    navigation.agentMaxClimb, navigation.agentMaxSlopeDegrees}) {
        mix(v);
    }
    return hash;
}

}  // namespace

ArenaLayout::ArenaLayout(std::span<const Solid> solids, const NavSettings& navigation)
    : mesh(solids, navigation), cover(CoverOf(solids, mesh)) {}

std::shared_ptr<const ArenaLayout> ArenaLayoutCache::Get(std::span<const Solid> solids, const NavSettings& navigation) {
    const std::uint64_t hash = HashOf(solids, navigation);
    auto same = [&](const Entry& entry) {
        return entry.hash == hash && entry.navigation == navigation &&
               std::equal(entry.solids.begin(), entry.solids.end(), solids.begin(), solids.end());
    };
    {
        const std::lock_guard lock(mutex_);
        if (auto it = std::find_if(entries_.begin(), entries_.end(), same); it != entries_.end()) return it->layout;
    }
    // Built outside the lock, so threads building different levels do not wait for each other;
    // two threads building the same one keep the first.
    auto layout = std::make_shared<const ArenaLayout>(solids, navigation);
    const std::lock_guard lock(mutex_);
    if (auto it = std::find_if(entries_.begin(), entries_.end(), same); it != entries_.end()) return it->layout;
    entries_.push_back({hash, std::vector<Solid>(solids.begin(), solids.end()), navigation, layout});
    return layout;
}

std::size_t ArenaLayoutCache::Size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace platform::world
