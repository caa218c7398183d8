#pragma once

#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/sound/SoundClip.h"

namespace platform {
class SceneNode;
}  // namespace platform

namespace combat {

// The sounds of a fight, on the "Player" object. When a kit event happens its clip plays
// through the audio manager (the SoundPlayer service) as an in-level sound, from where it
// happened, at `volume` under the stored sound volume: a round of each gun class, the click of
// an empty gun, a reload, a hit and a head hit on an enemy, a kill, an enemy's shot, the player
// hurt, the player's footsteps, a grenade thrown, bouncing and bursting. With the sound off (a
// global sound volume of 0) none is played at all, so a script hears none. Every frame it puts
// the audio manager's listener at the player's eye, facing the view. A clip left empty is
// not heard.
class CombatSounds : public platform::Component {
public:
    // --- designer-set ---
    platform::SoundClip rifleShotAudioClip;
    platform::SoundClip pistolShotAudioClip;
    platform::SoundClip smgShotAudioClip;
    platform::SoundClip sniperShotAudioClip;
    platform::SoundClip shotgunShotAudioClip;
    platform::SoundClip dryFireAudioClip;
    platform::SoundClip reloadAudioClip;
    platform::SoundClip hitAudioClip;
    platform::SoundClip headHitAudioClip;
    platform::SoundClip killAudioClip;
    platform::SoundClip enemyShotAudioClip;
    platform::SoundClip playerHurtAudioClip;
    platform::SoundClip footstepAudioClip;
    platform::SoundClip grenadeThrowAudioClip;
    platform::SoundClip grenadeBounceAudioClip;
    platform::SoundClip grenadeExplosionAudioClip;
    float volume = 1.0f;

    // Ground walked between two footsteps, world units.
    static constexpr float kStepLength = 1.9f;
    // A grenade hitting the ground slower than this makes no sound (it only rolls).
    static constexpr float kBounceHeardSpeed = 1.5f;

    // The shot of a gun of that class (a grenade's throw for the grenade).
    [[nodiscard]] const platform::SoundClip& ShotOf(WeaponBehavior::WeaponClass weaponClass) const;
    // Plays the clip as the player's own sound (at the listener), or from a place of the world.
    void Play(const platform::SoundClip& clip);
    void PlayAt(const platform::SoundClip& clip, const platform::Vec3& where);

    // The sounds on `node` or the nearest object above it; null when there are none.
    [[nodiscard]] static CombatSounds* Of(const platform::SceneNode& node);

protected:
    void OnUpdate(float deltaTime) override;

private:
    void Start(const platform::SoundClip& clip, const platform::Vec3* where);
};

}  // namespace combat
