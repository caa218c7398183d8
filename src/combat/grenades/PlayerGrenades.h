#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "combat/grenades/GrenadeFlight.h"
#include "combat/player/PlayerParts.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class PlayerView;
class SceneNode;
}  // namespace platform

namespace combat {

class WeaponBehavior;

// The player's grenades (the weapon set's grenade slot): the throw along the view, their flights,
// and each burst: a blast of the grenade's damage at its centre, falling to 0 at its radius (its
// range), on every enemy whose chest it reaches in the open and on the player too, heard by the
// enemies as far as the grenade's noise radius or the blast's, whichever is farther.
//
// The player's controller owns it, hands it the player's parts once, and the player object and its
// view with each call. A dead player throws nothing; grenades in the
// air fly on and burst.
class PlayerGrenades {
public:
    // Grenades in the air at once; a throw beyond that waits for one to burst.
    static constexpr std::size_t kMaxGrenades = 4;
    // Seconds between two throws.
    static constexpr float kThrowInterval = 0.8f;
    // Up-tilt of a throw: the share of the throw speed that goes upward on top of the aim.
    static constexpr float kThrowLift = 0.25f;
    // A blast is judged from this high above where the grenade lies, so the floor's own edge
    // cannot hide a target.
    static constexpr float kBlastHeight = 0.3f;

    // Where and when the last grenade burst, for the front end's effects.
    struct BlastReport {
        std::uint64_t serial = 0;  // rises with every burst
        double time = -1.0;        // game time of the burst; negative before the first
        platform::Vec3 point;      // where it lay
    };

    void Attach(const PlayerParts& parts) { parts_ = parts; }

    // Whether Throw would throw one now: the grenade slot holds an owned grenade with one left, a
    // flight is free and the last throw was long enough ago.
    [[nodiscard]] bool CanThrow() const;
    // Throws one along `view`; returns whether one left.
    bool Throw(const platform::PlayerView& view);
    // One frame of `deltaTime`: the throw's wait runs down and every grenade in the air flies;
    // those whose fuse burns out burst. `thrower` is the player object, `bodyHeight` its
    // capsule's height (the blast on the player is judged at half of it).
    void Update(platform::SceneNode& thrower, const platform::PlayerView& view, float bodyHeight, float deltaTime);

    [[nodiscard]] const std::array<GrenadeFlight, kMaxGrenades>& Flights() const { return flights_; }
    // Seconds until the next grenade may leave the hand.
    [[nodiscard]] float ThrowCooldown() const { return throwCooldown_; }
    [[nodiscard]] const BlastReport& LastBlast() const { return lastBlast_; }

private:
    // The grenade slot's weapon, or null when the set has none.
    [[nodiscard]] WeaponBehavior* Grenade() const;
    void Burst(GrenadeFlight& flight, platform::SceneNode& thrower, const platform::PlayerView& view,
               float bodyHeight);

    PlayerParts parts_;
    float throwCooldown_ = 0.0f;
    BlastReport lastBlast_;
    std::array<GrenadeFlight, kMaxGrenades> flights_{};
};

}  // namespace combat
