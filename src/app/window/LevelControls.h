#pragma once

#include <optional>

#include "app/window/AimRay.h"

union SDL_Event;
namespace platform {
class Engine;
}

// The player's hands in a level: W A S D walk the "Player" object, the mouse turns the look
// camera (at its sensitivity), the left button fires the gun in hand at what the crosshair
// covers, held for automatic fire when the profile's "AutoFireOnOff" is on, R reloads, 1 and
// 2 take the loadout's primary and secondary gun, G throws a grenade at the enemy in the
// crosshair. Each shot, throw, reload or switch is one input (Engine::EndInput).
class LevelControls {
public:
    // Walking speed in world units per second of game time.
    static constexpr float kWalkSpeed = 4.5f;
    // Seconds between shots while the trigger is held with automatic fire on.
    static constexpr double kAutoFireInterval = 0.12;
    // How long the muzzle flash shows after a shot, in real seconds.
    static constexpr double kFlashSeconds = 0.06;
    // Profile keys and their first-run values.
    static constexpr const char* kAutoFireKey = "AutoFireOnOff";
    static constexpr int kAutoFireDefault = 1;
    static constexpr const char* kPrimaryKey = "GearPrimaryWeapon";
    static constexpr int kPrimaryDefault = 2;
    static constexpr const char* kSecondaryKey = "GearSecondaryWeapon";
    static constexpr int kSecondaryDefault = 4;

    explicit LevelControls(platform::Engine& engine) : engine_(engine) {}

    // A level is being played: the rig is there, its player lives and the clock runs.
    [[nodiscard]] bool Playing() const;
    // One event while playing (mouse motion is relative look input). Returns whether taken.
    bool HandleEvent(const SDL_Event& event);
    // Before each engine frame: walking and held automatic fire.
    void Update(double realStep);
    // Lets go of every held key and the trigger (the level stopped being played).
    void ReleaseAll();
    [[nodiscard]] bool MuzzleFlash() const { return flashLeft_ > 0.0; }

    // One shot at what the crosshair covers; the part hit, if any.
    std::optional<AimRay::Hit> Fire();
    // A grenade at the enemy in the crosshair (thrown at nobody when there is none).
    void ThrowGrenade();

private:
    void SelectSlot(const char* key, int fallback);
    void Reload();

    platform::Engine& engine_;
    bool forward_ = false;
    bool back_ = false;
    bool left_ = false;
    bool right_ = false;
    bool trigger_ = false;
    double sinceShot_ = 0.0;
    double flashLeft_ = 0.0;
};
