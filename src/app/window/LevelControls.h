#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"

union SDL_Event;
namespace platform {
class Engine;
}  // namespace platform
namespace combat {
class PlayerController;
}  // namespace combat

// The player's hands in a level, from the mouse and keyboard: W A S D walk, the mouse turns the
// view, the left button is the trigger (held for automatic fire, when the settings have it on),
// R reloads, 1 and 2 take the loadout's primary and secondary gun, G throws a grenade; and from
// the touch controls (TouchControls), which walk with a stick, look by dragging and press the
// same trigger and actions. Each frame's held keys, stick and look travel become the player
// controller's PlayerInput; the one-off actions are calls on it, each one input
// (Engine::EndInput). The rules are the controller's.
//
// A click shorter than a frame still pulls the trigger for the next frame, so no pull is lost
// to a slow frame.
class LevelControls {
public:
    // How long the muzzle flash shows after a shot, in real seconds.
    static constexpr double kFlashSeconds = 0.06;

    explicit LevelControls(platform::Engine& engine) : engine_(engine) {}

    // A level is being played: the rig is there, its player lives and the clock runs.
    [[nodiscard]] bool Playing() const;
    // One event while playing (mouse motion is relative look input). Returns whether taken.
    bool HandleEvent(const SDL_Event& event);
    // Before each engine frame: hands the held keys and the look travel to the controller.
    void Update();
    // After each engine frame of `realStep` seconds: the muzzle flash for a round that left.
    void AfterFrame(double realStep);
    // Lets go of every held key and the trigger (the level stopped being played).
    void ReleaseAll();
    // Lets go of the trigger and drops the look travel (the mouse went back to the UI); held
    // keys keep walking.
    void ReleaseMouse();
    [[nodiscard]] bool MuzzleFlash() const { return flashLeft_ > 0.0; }

    // --- the touch controls' hands ---
    // The stick's walk, each -1..1 (added to the keys'), until set again.
    void SetStick(float forward, float strafe);
    // Look travel for the next frame, in the mouse's units (positive up for vertical).
    void AddLook(float horizontal, float vertical);
    // The fire button held or let go; a press shorter than a frame still fires, as a click does.
    void SetTouchTrigger(bool down);
    // The one-off actions, as the keys make them.
    void Reload();
    void ThrowGrenade();
    // Takes the loadout's other gun: the secondary from the primary, else the primary.
    void SwitchGun();

private:
    template <class F>
    void Act(const char* what, F&& action);

    platform::Engine& engine_;
    bool forward_ = false;
    bool back_ = false;
    bool left_ = false;
    bool right_ = false;
    bool trigger_ = false;
    bool touchTrigger_ = false;
    bool pulled_ = false;  // the button went down since the last frame
    float stickForward_ = 0.0f;
    float stickStrafe_ = 0.0f;
    float lookX_ = 0.0f;
    float lookY_ = 0.0f;
    // The controller whose rounds the flash follows, and the serial of its last round seen.
    platform::Ref<combat::PlayerController> shooter_;
    std::uint64_t lastShot_ = 0;
    double flashLeft_ = 0.0;
};
