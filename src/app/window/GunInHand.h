#pragma once

#include <cstdint>

#include "app/window/WorldVertices.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class Engine;
}  // namespace platform
namespace combat {
class PlayerController;
}  // namespace combat
struct LevelRig;

// The gun in the player's hands, in camera space (x right, y up, z ahead of the eye): a model
// per gun class (rifle, pistol, sub-machine gun, sniper rifle with its scope, pump shotgun, a
// grenade in the fist) held by gloved hands. Each round kicks it back and up by its class's
// recoil and lights a flash at its muzzle; a reload dips and tilts it; a new gun comes up from
// below; walking sways it.
class GunInHand {
public:
    // Adds the gun to `solid` and its muzzle flash to `glow` (camera space). The flash shows for
    // a round that left in the last moments of game time, or whenever `flash` asks for it.
    void Build(platform::Engine& engine, const LevelRig& rig, bool flash, WorldVertices& solid, WorldVertices& glow);

    // How far the last round's kick has the gun back now, 0 at rest up to 1 at its height.
    [[nodiscard]] float Kick() const { return kick_; }
    // The class of the gun drawn last.
    [[nodiscard]] combat::WeaponBehavior::WeaponClass Shown() const { return shown_; }

private:
    platform::Ref<combat::PlayerController> shooter_;
    std::uint64_t lastSerial_ = 0;  // of the round last drawn, which turns its flash
    int slot_ = -2;
    double switchAt_ = -1e9;
    double drawnAt_ = 0.0;
    float reload_ = 0.0f;  // 0 held up .. 1 dipped for the reload
    float sway_ = 0.0f;    // radians of the walking sway
    float walking_ = 0.0f;
    float kick_ = 0.0f;
    combat::WeaponBehavior::WeaponClass shown_ = combat::WeaponBehavior::WeaponClass::Rifle;
};
