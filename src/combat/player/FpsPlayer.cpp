/*
 * Keeps the player's hit points and the record of the last hit. Both damage calls end in
 * ApplyDamage, which updates that record, starts the overlay's timer and calls Die at 0 or below;
 * OnUpdate later takes the overlay down. Once dead_ is set, healing and damage both return early,
 * so Die runs once.
 */
#include "combat/player/FpsPlayer.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatSounds.h"
#include "platform/engine/Engine.h"
#include "platform/kit/FpsRig.h"

namespace combat {

using platform::FpsRig;
using platform::SceneNode;
using platform::Vec3;

void FpsPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    lastHealHungryThirsty_ = isHungryThirsty;
    if (dead_ || !std::isfinite(healAmt) || healAmt <= 0.0f) return;
    if (hitPoints >= maximumHitPoints) return;  // a designer value above the cap is kept, not lowered
    hitPoints = std::min(hitPoints + healAmt, maximumHitPoints);
}

void FpsPlayer::ApplyDamageFrom(float damage, const Vec3& source) {
    // Repeats ApplyDamage's own test so that a rejected hit cannot leave the source flag set for a
    // later hit that has no source.
    if (dead_ || !std::isfinite(damage) || damage <= 0.0f) return;
    lastDamageSource_ = source;
    nextHitHasSource_ = true;
    ApplyDamage(damage);
}

void FpsPlayer::ApplyDamage(float damage) {
    if (dead_ || !std::isfinite(damage) || damage <= 0.0f) return;
    hitPoints -= damage;
    ++hitsTaken_;
    lastHitTime_ = GetEngine().Clock().Time();
    lastHitHadSource_ = nextHitHasSource_;
    nextHitHasSource_ = false;
    if (CombatSounds* sounds = CombatSounds::Of(Node())) sounds->Play(sounds->playerHurtAudioClip);
    if (SceneNode* overlay = painFadeObj.Get()) {
        overlay->SetActive(true);
        // A further hit restarts the half second rather than adding to it.
        painFadeLeft_ = kPainFadeSeconds;
    }
    if (hitPoints <= 0.0f) Die();
}

void FpsPlayer::Die() {
    dead_ = true;
    // Damage beyond the last point is dropped: 10 points less 30 ends at 0, not -20.
    hitPoints = 0.0f;
    FpsRig::ReportLevelFailed(GetEngine());
}

void FpsPlayer::OnStart() { GetEngine().Clock().SetTimeScale(1.0f); }

void FpsPlayer::OnUpdate(float) {
    if (painFadeLeft_ <= 0.0f) return;
    painFadeLeft_ -= GetEngine().Clock().UnscaledDeltaTime();
    if (painFadeLeft_ > 0.0f) return;
    painFadeLeft_ = 0.0f;
    if (SceneNode* overlay = painFadeObj.Get()) overlay->SetActive(false);
}

}  // namespace combat
