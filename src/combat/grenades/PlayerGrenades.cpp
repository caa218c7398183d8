/*
 * Runs a fixed pool of grenade flights from throw to blast. Throw claims a flight that is not in
 * the air and starts the cooldown; Update moves the airborne flights, plays their bounces and
 * hands a flight to Burst once its fuse is out. Burst frees the flight, records the blast, then
 * applies it to the arena and to the player. The grenade slot's weapon supplies the throw's speed
 * and fuse, and later the blast's damage and range.
 */
#include "combat/grenades/PlayerGrenades.h"

#include <algorithm>

#include "combat/Arena.h"
#include "combat/CombatSounds.h"
#include "combat/TimeSlack.h"
#include "combat/player/FpsPlayer.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Engine.h"
#include "platform/kit/PlayerView.h"

namespace combat {

using platform::Distance;
using platform::PlayerView;
using platform::SceneNode;
using platform::Vec3;

namespace {
// How far ahead of the eye a grenade leaves the hand.
constexpr float kThrowReach = 0.4f;
// Blast radius of a grenade whose data gives none.
constexpr float kDefaultBlastRadius = 6.0f;
}  // namespace

WeaponBehavior* PlayerGrenades::Grenade() const {
    const FpsWeapons* weapons = parts_.weapons.Get();
    if (weapons == nullptr || weapons->SlotCount() <= FpsWeapons::kGrenadeSlot) return nullptr;
    return weapons->weaponOrder[FpsWeapons::kGrenadeSlot].Get();
}

bool PlayerGrenades::CanThrow() const {
    if (parts_.weapons.Get() == nullptr || !parts_.Alive() || throwCooldown_ > kTimeSlack) return false;
    const WeaponBehavior* grenade = Grenade();
    if (grenade == nullptr || !grenade->haveWeapon || grenade->ammo <= 0) return false;
    return std::any_of(flights_.begin(), flights_.end(), [](const GrenadeFlight& f) { return !f.InFlight(); });
}

bool PlayerGrenades::Throw(const PlayerView& view) {
    if (!CanThrow()) return false;
    WeaponBehavior* grenade = Grenade();
    // CanThrow has already found a free flight and a grenade in the slot, so neither result needs
    // a check here.
    auto free = std::find_if(flights_.begin(), flights_.end(), [](const GrenadeFlight& f) { return !f.InFlight(); });
    // The weapon can still refuse; asking it before Launch leaves the flight and the cooldown
    // untouched in that case.
    if (!grenade->ThrowGrenade()) return false;
    const Vec3 forward = view.Forward();
    const float speed = std::max(grenade->throwSpeed, 0.0f);
    // Aimed level with throwSpeed 10, the grenade leaves at 10 forward and 2.5 up.
    free->Launch(view.Eye() + forward * kThrowReach, forward * speed + Vec3{0.0f, speed * kThrowLift, 0.0f},
                 std::max(grenade->fuseTime, 0.0f));
    throwCooldown_ = kThrowInterval;
    if (CombatSounds* sounds = parts_.sounds.Get()) sounds->Play(sounds->grenadeThrowAudioClip);
    return true;
}

void PlayerGrenades::Update(SceneNode& thrower, const PlayerView& view, float bodyHeight, float deltaTime) {
    throwCooldown_ = std::max(0.0f, throwCooldown_ - deltaTime);
    Arena* arena = Arena::Active(thrower.GetEngine());
    for (GrenadeFlight& flight : flights_) {
        if (!flight.InFlight()) continue;
        const GrenadeFlight::Heard heard = flight.Advance(deltaTime, arena, CombatSounds::kBounceHeardSpeed);
        if (CombatSounds* sounds = parts_.sounds.Get()) {
            for (std::size_t i = 0; i < heard.count; ++i) sounds->PlayAt(sounds->grenadeBounceAudioClip, heard.at[i]);
        }
        if (flight.FuseOut()) Burst(flight, thrower, view, bodyHeight);
    }
}

void PlayerGrenades::Burst(GrenadeFlight& flight, SceneNode& thrower, const PlayerView& view, float bodyHeight) {
    flight.End();
    platform::Engine& engine = thrower.GetEngine();
    // The report, like the sound below, comes before the arena check, so a burst without an arena
    // is still recorded.
    lastBlast_ = {lastBlast_.serial + 1, engine.Clock().Time(), flight.Position()};
    // Read at the burst, not at the throw: a change to the slot's weapon reaches grenades already
    // in the air, and an empty slot gives a blast of the default radius with no damage.
    const WeaponBehavior* data = Grenade();
    const float damage = data != nullptr ? std::max(data->damage, 0.0f) : 0.0f;
    const float radius = data != nullptr && data->range > 0.0f ? data->range : kDefaultBlastRadius;
    const Vec3 centre = flight.Position() + Vec3{0.0f, kBlastHeight, 0.0f};
    if (CombatSounds* sounds = parts_.sounds.Get()) sounds->PlayAt(sounds->grenadeExplosionAudioClip, centre);
    Arena* arena = Arena::Active(engine);
    if (arena == nullptr) return;
    arena->MakeNoise(centre, data != nullptr ? std::max(data->noiseRadius, radius) : radius);
    arena->Blast(centre, radius, damage, &thrower, view.Eye());
    // The thrower is not spared: a grenade at the player's feet hurts the player too.
    if (FpsPlayer* health = parts_.health.Get()) {
        const Vec3 body = view.Feet() + Vec3{0.0f, bodyHeight * 0.5f, 0.0f};
        const float distance = Distance(centre, body);
        // With damage 100 and radius 6, a body centre 1.5 away in the open takes 75; at exactly 6
        // the amount is 0, which ApplyDamage ignores.
        if (distance <= radius && arena->LineClear(centre, body)) health->ApplyDamage(damage * (1.0f - distance / radius));
    }
}

}  // namespace combat
