#pragma once

#include <array>
#include <cstdint>

#include "app/window/WorldVertices.h"
#include "combat/player/PlayerController.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

struct LevelRig;

// The grenades of the level as the player sees them: each in flight a small spinning body
// drawing its arc behind it as a trail of puffs; each burst a flash, a fireball that swells and
// fades, smoke that rises, and a scorch left on the ground a while.
class GrenadeEffects {
public:
    // Points of a grenade's trail kept, and how far apart they are laid.
    static constexpr std::size_t kTrailPoints = 24;
    static constexpr float kTrailSpacing = 0.25f;
    // Bursts shown at once; a new one takes the place of the oldest.
    static constexpr std::size_t kBursts = 8;
    // Game seconds a burst's fire, smoke and scorch last.
    static constexpr double kFireSeconds = 0.6;
    static constexpr double kSmokeSeconds = 1.6;
    static constexpr double kScorchSeconds = 12.0;

    // `now`: game time. Bodies go to `solid`, fire to `fire` (added light), smoke and scorches
    // to `smoke` (blended); sprites face the camera along `right` and `up`. `detailed`: the
    // high quality's smoke and trails.
    void Build(double now, const LevelRig& rig, const platform::Vec3& right, const platform::Vec3& up, bool detailed,
               WorldVertices& solid, WorldVertices& fire, WorldVertices& smoke);
    // Forgets every grenade and burst (a new level).
    void Reset();
    // Bursts shown now, for tests.
    [[nodiscard]] int BurstsShowing(double now) const;

private:
    struct Flight {
        bool live = false;
        std::array<platform::Vec3, kTrailPoints> trail{};
        std::size_t points = 0;  // laid so far (the newest at (points - 1) % kTrailPoints)
    };
    struct Burst {
        platform::Vec3 at;
        double since = -1e9;
    };

    platform::Ref<combat::PlayerController> thrower_;
    std::array<Flight, combat::PlayerGrenades::kMaxGrenades> flights_{};
    std::array<Burst, kBursts> bursts_{};
    std::size_t nextBurst_ = 0;
    std::uint64_t lastBlast_ = 0;  // the serial of the kit's last burst already shown
};
