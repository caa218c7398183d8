#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class SceneNode;
}  // namespace platform

namespace combat {

// The kit's player part (on "FPS Player", a child of "Player"): hit points, healing, damage with
// its on-screen overlay, and the player's death, reported once to the level.
class FpsPlayer : public platform::Component {
public:
    // How long the damage overlay stays up after a hit, in real seconds (pausing does not freeze it).
    static constexpr float kPainFadeSeconds = 0.5f;

    float hitPoints = 100.0f;
    float maximumHitPoints = 200.0f;
    platform::Ref<platform::SceneNode> painFadeObj;  // the damage overlay
    platform::Ref<platform::SceneNode> crosshairObj;
    platform::Ref<platform::SceneNode> hitmarkerObj;

    // Adds healAmt, capped at maximumHitPoints. The hunger-and-thirst flag is carried for
    // callers that pass it; no hunger system exists. A dead player stays dead; a negative or
    // non-finite amount heals nothing.
    void HealPlayer(float healAmt, bool isHungryThirsty = false);
    // Lowers the hit points and shows the damage overlay. At 0 or below the player dies: hit
    // points become 0 and the level hears LevelFaild, once. A dead player takes no more damage;
    // a negative or non-finite amount does nothing.
    void ApplyDamage(float damage);
    // ApplyDamage from a place of the world: the front end shows where the hurt came from.
    void ApplyDamageFrom(float damage, const platform::Vec3& source);
    // Where the last damage came from, and a count that rises with every hit taken.
    [[nodiscard]] const platform::Vec3& LastDamageSource() const { return lastDamageSource_; }
    [[nodiscard]] std::uint64_t HitsTaken() const { return hitsTaken_; }
    // Game time of the last hit taken (negative before the first), and whether that hit came
    // from a place (ApplyDamageFrom) rather than from nowhere in particular.
    [[nodiscard]] double LastHitTime() const { return lastHitTime_; }
    [[nodiscard]] bool LastHitHadSource() const { return lastHitHadSource_; }
    [[nodiscard]] bool IsDead() const { return dead_; }
    // The hunger-and-thirst flag of the last heal.
    [[nodiscard]] bool LastHealWasHungryThirsty() const { return lastHealHungryThirsty_; }

protected:
    // The level scene's player starting is what lets its clock run.
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    void Die();

    bool dead_ = false;
    bool lastHealHungryThirsty_ = false;
    float painFadeLeft_ = 0.0f;  // real seconds until the overlay goes
    platform::Vec3 lastDamageSource_{};
    std::uint64_t hitsTaken_ = 0;
    double lastHitTime_ = -1.0;
    bool lastHitHadSource_ = false;
    bool nextHitHasSource_ = false;  // set by ApplyDamageFrom for the hit it passes on
};

}  // namespace combat
