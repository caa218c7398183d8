/*
 * Shares navigation between threads through a list of entries, each holding a future. The first
 * request for a set of solids and settings adds the entry and does the build; later equal requests
 * wait on the same future. One mutex guards this list and the list of passed keys.
 */
#include "platform/world/NavigationCache.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/BitCast.h"

namespace platform::world {

namespace {

// FNV-1a over the bytes of each number: a quick key that tells most sets of solids apart; a
// match is then confirmed by comparing the solids themselves.
std::uint64_t HashOf(std::span<const Solid> solids, const NavSettings& navigation) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](float value) {
        const auto bits = BitCast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (const Solid& solid : solids) {
        // The shape is mixed in as a number, so a box and a ramp of equal size and place feed the
        // hash differently.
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

PhysicalWorld::Navigation NavigationCache::Get(std::span<const Solid> solids, const NavSettings& navigation) {
    const std::uint64_t hash = HashOf(solids, navigation);
    std::promise<std::shared_ptr<const PhysicalWorld::Navigation>> building;
    std::shared_future<std::shared_ptr<const PhysicalWorld::Navigation>> ready;
    {
        const std::lock_guard lock(mutex_);
        // Lengths count too: a set that merely begins with the same solids does not match.
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.hash == hash && entry.navigation == navigation &&
                   std::equal(entry.solids.begin(), entry.solids.end(), solids.begin(), solids.end());
        });
        if (it != entries_.end()) {
            ready = it->built;
        } else {
            // Added under the same lock as the search, so two threads cannot both miss and build
            // the same navigation.
            entries_.push_back({hash, std::vector<Solid>(solids.begin(), solids.end()), navigation,
                                building.get_future().share()});
        }
    }
    // Only a found entry makes the future valid. The wait happens after the lock is released, and
    // get() rethrows the error of a failed build, whose entry stays in the list.
    if (ready.valid()) return *ready.get();
    // Built outside the lock, so threads building different levels do not wait for each other;
    // a failed build reaches every thread that waited for it.
    try {
        auto built = std::make_shared<const PhysicalWorld::Navigation>(PhysicalWorld::BuildNavigation(solids, navigation));
        building.set_value(built);
        return *built;
    } catch (...) {
        // Without this, waiting threads would get a broken-promise error once the promise is
        // destroyed, not the real cause.
        building.set_exception(std::current_exception());
        throw;
    }
}

bool NavigationCache::Passed(std::span<const float> key) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(passed_.begin(), passed_.end(), [&](const std::vector<float>& known) {
        return std::equal(known.begin(), known.end(), key.begin(), key.end());
    });
}

void NavigationCache::RememberPassed(std::vector<float> key) {
    const std::lock_guard lock(mutex_);
    passed_.push_back(std::move(key));
}

std::size_t NavigationCache::Size() const {
    const std::lock_guard lock(mutex_);
    // Counts builds still running and failed ones too.
    return entries_.size();
}

}  // namespace platform::world
