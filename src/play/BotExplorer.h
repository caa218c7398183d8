#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace combat {
class Arena;
}  // namespace combat

// Where a bot goes when it knows of no enemy: the places of the arena it has not yet seen. The
// arena's walkable ground is sampled every few metres on its navigation mesh; a place is marked
// seen once the bot stands near it or has it in view with nothing between. When every place is
// seen, they are all unseen again (the enemies move).
class BotExplorer {
public:
    // Samples the arena's ground around the height of `start` (the player's feet).
    void Plan(combat::Arena& arena, const platform::Vec3& start);
    // The bot stands at `feet`.
    void Stood(const platform::Vec3& feet);
    // The bot looks from `eye` along the heading and pitch: a few of the unseen places in view
    // are checked for a clear line each call, so a look costs a few rays.
    void Looked(combat::Arena& arena, const platform::Vec3& eye, double yawDegrees, double pitchDegrees);
    // A place the bot could not walk to is given up.
    void GiveUp(const platform::Vec3& place);
    // The nearest unseen place; none when the arena has none to walk to at all.
    [[nodiscard]] std::optional<platform::Vec3> Next(const platform::Vec3& feet);
    [[nodiscard]] std::size_t Places() const { return places_.size(); }
    [[nodiscard]] std::size_t Unseen() const;

private:
    struct Place {
        platform::Vec3 where;
        bool seen = false;
    };
    std::vector<Place> places_;
    std::size_t nextCheck_ = 0;  // where Looked goes on, round the places
};
