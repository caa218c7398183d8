/*
 * Turns events of the fight into clips for the SoundPlayer service and keeps that service's
 * listener at the player's eye. Callers find the component through Of, may pick a gun's clip with
 * ShotOf, and both play calls end in Start, which tells them apart by a null or a given place. The
 * service is looked up on each use, and without one nothing is played.
 */
#include "combat/CombatSounds.h"

#include <optional>

#include "combat/player/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/sound/SoundPlayer.h"

namespace combat {

using platform::SceneNode;
using platform::SoundClip;
using platform::SoundPlayer;
using platform::SoundPosition;
using platform::Vec3;

const SoundClip& CombatSounds::ShotOf(WeaponBehavior::WeaponClass weaponClass) const {
    using Class = WeaponBehavior::WeaponClass;
    switch (weaponClass) {
        case Class::Rifle: return rifleShotAudioClip;
        case Class::Pistol: return pistolShotAudioClip;
        case Class::Smg: return smgShotAudioClip;
        case Class::Sniper: return sniperShotAudioClip;
        case Class::Shotgun: return shotgunShotAudioClip;
        case Class::Grenade: return grenadeThrowAudioClip;
    }
    // Reached only by a value that matches no case; the rifle clip keeps the returned reference
    // bound.
    return rifleShotAudioClip;
}

void CombatSounds::Play(const SoundClip& clip) { Start(clip, nullptr); }

void CombatSounds::PlayAt(const SoundClip& clip, const Vec3& where) { Start(clip, &where); }

void CombatSounds::Start(const SoundClip& clip, const Vec3* where) {
    if (clip.IsEmpty()) return;
    // The volume test below is written as a negated "greater than" so that a NaN volume is silent
    // too.
    SoundPlayer* player = GetEngine().GetServices().Find<SoundPlayer>();
    // The sound switched off plays nothing: not even silently, so nothing is heard to happen.
    if (player == nullptr || !(player->GlobalSoundsVolume() > 0.0f)) return;
    // Stays empty for the player's own sounds.
    std::optional<SoundPosition> position;
    if (where != nullptr) position = SoundPosition{where->x, where->y, where->z};
    player->PlaySound(clip, volume, false, position);
}

CombatSounds* CombatSounds::Of(const SceneNode& node) {
    for (const SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        if (auto* sounds = n->GetComponent<CombatSounds>()) return sounds;
    }
    return nullptr;
}

void CombatSounds::OnUpdate(float) {
    const auto* controller = Node().GetComponent<PlayerController>();
    SoundPlayer* player = GetEngine().GetServices().Find<SoundPlayer>();
    // Without a PlayerController on this same object the listener is left untouched.
    if (controller == nullptr || player == nullptr) return;
    const Vec3 eye = controller->Eye();
    player->SetListener({eye.x, eye.y, eye.z}, controller->ViewYaw());
}

}  // namespace combat
