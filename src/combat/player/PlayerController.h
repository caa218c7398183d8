#pragma once

#include <array>

#include "combat/grenades/PlayerGrenades.h"
#include "combat/player/PlayerParts.h"
#include "combat/weapons/PlayerGun.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerMover.h"
#include "platform/kit/PlayerView.h"

namespace platform {
class FpsCamera;
}  // namespace platform

namespace combat {

// The player's rules in a level, on the "Player" object: it takes a PlayerInput every frame and
// walks the player's capsule through the arena (walls stop it, it climbs steps and ramps), turns
// the look camera, and fires the gun in hand at its fire rate, automatic or one round per pull,
// with its spread and range; the nearest thing a round meets takes it, so a wall stops a shot.
// An empty clip reloads over the gun's reload time. Grenades fly an arc, bounce off the arena and
// burst after their fuse, hurting what is near and in the open. Shots and blasts are heard by
// the enemies. Everything runs on scaled game time: a still clock (pause, a result screen, an
// advert over the level) holds the player still. What it does is heard through the player's
// CombatSounds, when the player object carries them.
//
// Each concern is a part of its own, which the controller feeds in one frame's order (grenades
// in the air, then, for a living player, the look, the walk and the trigger): the view
// (platform::PlayerView), the walk (platform::PlayerMover), the gun in hand (PlayerGun) and the
// grenades (PlayerGrenades). One-off actions are calls between frames, made the same way by the
// window and the console.
class PlayerController : public platform::Component {
public:
    // Capsule and walking, designer-set.
    float walkSpeed = 4.5f;     // world units a second at full stick
    float radius = 0.35f;       // of the capsule
    float height = 1.8f;        // of the capsule, feet to crown
    float stepHeight = 0.45f;   // tallest ledge walked up without a jump
    float maxSlope = 50.0f;     // steepest ramp walked up, in degrees
    // Held trigger keeps firing (on) or fires one round per pull (off); the level sets it from
    // the player's settings.
    bool automaticFire = true;
    // The loadout's guns: the slots the front end's "primary" and "secondary" keys take. The
    // level sets them from the stored loadout.
    int primarySlot = 2;
    int secondarySlot = 4;

    // --- the held input of the next frames ---
    void SetInput(const platform::PlayerInput& input);
    [[nodiscard]] const platform::PlayerInput& Input() const { return input_; }

    // --- one-off actions, between frames ---
    // One round leaves as soon as the gun allows (this frame, or once its fire interval or a
    // reload has passed), whatever the trigger: the console's single shot. Dropped when the gun
    // can never fire (no gun in hand, nothing left to load).
    void FireOnce() { gun_.FireOnce(); }
    [[nodiscard]] bool FireOncePending() const { return gun_.FireOncePending(); }
    // Starts reloading the gun in hand if a reload would move rounds.
    void Reload() { gun_.Reload(); }
    // Takes the weapon of `slot` in hand if owned; a reload under way is dropped. Returns
    // whether it did.
    bool SwitchTo(int slot) { return gun_.SwitchTo(slot); }
    // Throws a grenade along the view if slot 10 holds one. Returns whether one left.
    bool ThrowGrenade() { return grenades_.Throw(View()); }
    // Whether ThrowGrenade would throw one now.
    [[nodiscard]] bool CanThrowGrenade() const { return grenades_.CanThrow(); }
    // Turns the view to an absolute heading and pitch in degrees (heading 0 along +z).
    void LookAt(float yawDegrees, float pitchDegrees) { View().LookAt(yawDegrees, pitchDegrees); }
    // Turns the view at once toward a point of the world.
    void AimAt(const platform::Vec3& point) { View().AimAt(point); }

    // --- what it is doing ---
    [[nodiscard]] platform::Vec3 Feet() const { return View().Feet(); }
    [[nodiscard]] platform::Vec3 Eye() const { return View().Eye(); }
    [[nodiscard]] platform::Vec3 Forward() const { return View().Forward(); }  // the unit view direction
    [[nodiscard]] float ViewYaw() const { return View().Yaw(); }               // heading in degrees, 0 up to 360
    [[nodiscard]] float ViewPitch() const { return View().Pitch(); }
    [[nodiscard]] bool IsMoving() const { return mover_.IsMoving(); }
    [[nodiscard]] bool IsReloading() const { return gun_.IsReloading(); }
    // The gun's timers: seconds until it may fire again, of the reload under way, and until the
    // next grenade may leave the hand.
    [[nodiscard]] float FireCooldown() const { return gun_.Cooldown(); }
    [[nodiscard]] float ReloadLeft() const { return gun_.ReloadLeft(); }
    [[nodiscard]] float ThrowCooldown() const { return grenades_.ThrowCooldown(); }
    [[nodiscard]] bool IsGrounded() const { return mover_.IsGrounded(); }
    [[nodiscard]] const PlayerGun::ShotReport& LastShot() const { return gun_.LastShot(); }
    [[nodiscard]] const std::array<GrenadeFlight, PlayerGrenades::kMaxGrenades>& Grenades() const {
        return grenades_.Flights();
    }
    [[nodiscard]] const PlayerGrenades::BlastReport& LastBlast() const { return grenades_.LastBlast(); }
    // Rounds that left the gun since the level started (a shotgun shell counts once), and pulls
    // of an empty gun with nothing left to load.
    [[nodiscard]] int RoundsFired() const { return gun_.RoundsFired(); }
    [[nodiscard]] int DryFires() const { return gun_.DryFires(); }

protected:
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    // The view of this frame's call: the player object and its look camera.
    [[nodiscard]] platform::PlayerView View() const { return {Node(), camera_.Get()}; }
    void Walk(float deltaTime);

    platform::Ref<platform::FpsCamera> camera_;
    PlayerParts parts_;
    platform::PlayerInput input_;
    platform::PlayerMover mover_;
    PlayerGun gun_;
    PlayerGrenades grenades_;
    float stepTravel_ = 0.0f;  // ground walked since the last footstep
};

}  // namespace combat
