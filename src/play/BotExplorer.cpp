/*
 * Keeps a list of walkable places spread over the arena, each marked seen or unseen, and hands out
 * the nearest unseen one to walk to. Plan builds the list and has to run first, since with no
 * places Next returns nothing. Stood, Looked and GiveUp then mark places seen as the walker moves,
 * glances about or abandons a goal. Once none is left unseen, Next clears the marks and a new
 * round begins.
 */
#include "play/BotExplorer.h"

#include <algorithm>
#include <cmath>

#include "combat/Arena.h"
#include "platform/world/PhysicalWorld.h"
#include "play/BotSenses.h"

namespace {

using platform::Vec3;

// The grid the ground is sampled on, how far around each point the mesh is looked for, and the
// nearest two places may be.
constexpr float kSpacing = 7.0f;
constexpr Vec3 kMeshSearch{3.5f, 2.0f, 3.5f};
constexpr float kApart = 3.0f;
// A place counts as seen standing this near it, or in view this near with a clear line.
constexpr float kStandRadius = 4.0f;
constexpr float kLookRadius = 22.0f;
// Places checked for a clear line at each look.
constexpr std::size_t kChecksPerLook = 3;
// The height above the ground a place is looked at.
constexpr float kLookHeight = 1.0f;

}  // namespace

void BotExplorer::Plan(combat::Arena& arena, const Vec3& start) {
    // Cleared before the early return, so an arena without solids leaves no places from the last
    // plan.
    places_.clear();
    nextCheck_ = 0;
    platform::world::PhysicalWorld& world = arena.World();
    const auto solids = world.Solids();
    if (solids.empty()) return;
    const platform::world::Bounds bounds = platform::world::BoundsOf(solids);
    // Samples sit half a step in from the edge: bounds from 0 to 20 give 3.5, 10.5 and 17.5.
    for (float x = bounds.min.x + kSpacing / 2.0f; x < bounds.max.x; x += kSpacing) {
        for (float z = bounds.min.z + kSpacing / 2.0f; z < bounds.max.z; z += kSpacing) {
            // Heights are searched around the start's, so ground more than 2 above or below it
            // gets no place.
            const auto found = world.Paths().Locate({x, start.y, z}, kMeshSearch);
            if (!found) continue;
            const Vec3 p = found->position;
            // Neighbouring samples can land on almost the same spot of mesh; the later one is
            // dropped.
            const bool near = std::any_of(places_.begin(), places_.end(),
                                          [&](const Place& other) { return platform::DistanceXZ(other.where, p) < kApart; });
            if (!near) places_.push_back({p, false});
        }
    }
    Stood(start);
}

void BotExplorer::Stood(const Vec3& feet) {
    for (Place& place : places_) {
        if (platform::DistanceXZ(place.where, feet) <= kStandRadius) place.seen = true;
    }
}

void BotExplorer::Looked(combat::Arena& arena, const Vec3& eye, double yawDegrees, double pitchDegrees) {
    std::size_t checked = 0;
    for (std::size_t step = 0; step < places_.size() && checked < kChecksPerLook; ++step) {
        Place& place = places_[(nextCheck_ + step) % places_.size()];
        if (place.seen) continue;
        const Vec3 point = place.where + Vec3{0.0f, kLookHeight, 0.0f};
        if (platform::Distance(eye, point) > kLookRadius || !InView(eye, yawDegrees, pitchDegrees, point)) continue;
        // Only places in range and in view use up the budget of line tests.
        ++checked;
        if (arena.LineClear(eye, point)) place.seen = true;
    }
    if (!places_.empty()) nextCheck_ = (nextCheck_ + kChecksPerLook) % places_.size();
}

void BotExplorer::GiveUp(const Vec3& where) {
    for (Place& place : places_) {
        // Places are at least kApart apart, so this matches one at most.
        if (platform::DistanceXZ(place.where, where) < 0.5f) place.seen = true;
    }
}

std::size_t BotExplorer::Unseen() const {
    return static_cast<std::size_t>(std::count_if(places_.begin(), places_.end(), [](const Place& p) { return !p.seen; }));
}

std::optional<Vec3> BotExplorer::Next(const Vec3& feet) {
    if (places_.empty()) return std::nullopt;
    if (Unseen() == 0) {
        for (Place& place : places_) place.seen = false;
        // Without this the place underfoot would be the nearest unseen one and be chosen at once.
        Stood(feet);
    }
    const Place* best = nullptr;
    float bestDistance = 0.0f;
    for (const Place& place : places_) {
        if (place.seen) continue;
        const float d = platform::DistanceXZ(place.where, feet);
        if (best == nullptr || d < bestDistance) {
            best = &place;
            bestDistance = d;
        }
    }
    // Reached when every place lies within kStandRadius of the feet.
    if (best == nullptr) return std::nullopt;
    return best->where;
}
