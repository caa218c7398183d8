/*
 * Mouse, key and touch events change the state held here, and Update turns that state into one
 * PlayerInput per frame for the rig's controller. One-off actions skip that state: they run
 * through Act, which looks the rig up again and closes the input afterwards. Both paths also tell
 * the Recorder, when the engine has one, what was done. AfterFrame then compares the controller's
 * last shot serial with the one it saw before, to time the muzzle flash.
 */
#include "app/window/LevelControls.h"

#include <SDL.h>

#include <algorithm>

#include "app/window/LevelRig.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "platform/engine/Engine.h"
#include "play/Recorder.h"

namespace {
// The controls' inputs reach a recording of the game as the console commands that do the same.
void Record(platform::Engine& engine, const std::string& line) {
    if (Recorder* recorder = Recorder::Of(engine)) recorder->Input(line);
}

// Takes the gun of `slot` in hand, heard by the recording when it was taken.
bool Switch(platform::Engine& engine, const LevelRig& rig, int slot) {
    if (!rig.controller->SwitchTo(slot)) return false;
    Record(engine, "kit switch " + std::to_string(slot));
    return true;
}
}  // namespace

// A rig without a player part counts as living, since that pointer may be null; a time scale of 0
// counts as not playing.
bool LevelControls::Playing() const {
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return false;
    if (rig->playerPart != nullptr && rig->playerPart->IsDead()) return false;
    return engine_.Clock().TimeScale() > 0.0f;
}

template <class F>
void LevelControls::Act(const char* what, F&& action) {
    // The rig is found anew for each action because its pointers hold for the current call only.
    // With no rig, neither the action nor EndInput runs.
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return;
    engine_.Guarded(what, [&] { action(*rig); });
    engine_.EndInput();
}

bool LevelControls::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            lookX_ += static_cast<float>(event.motion.xrel);
            // SDL counts y downwards while look travel is positive upwards, so a yrel of -5 adds
            // 5.
            lookY_ -= static_cast<float>(event.motion.yrel);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            trigger_ = event.type == SDL_MOUSEBUTTONDOWN;
            // Latches the press: if down and up both arrive before the next Update, trigger_ is
            // false again but pulled_ still fires that frame.
            pulled_ = pulled_ || trigger_;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            switch (event.key.keysym.sym) {
                case SDLK_w: forward_ = down; return true;
                case SDLK_s: back_ = down; return true;
                case SDLK_a: left_ = down; return true;
                case SDLK_d: right_ = down; return true;
                default: break;
            }
            // Walking keys returned above, so their releases get through; the actions below take
            // only the first press, not key repeats.
            if (!down || event.key.repeat != 0) return false;
            switch (event.key.keysym.sym) {
                case SDLK_r: Reload(); return true;
                case SDLK_1: Act("switch", [this](const LevelRig& rig) { Switch(engine_, rig, rig.controller->primarySlot); }); return true;
                case SDLK_2: Act("switch", [this](const LevelRig& rig) { Switch(engine_, rig, rig.controller->secondarySlot); }); return true;
                case SDLK_g: ThrowGrenade(); return true;
                default: return false;
            }
        }
        default: return false;
    }
}

// The keys and the touch buttons act through these, so a recording hears both alike.
void LevelControls::Reload() {
    Act("reload", [this](const LevelRig& rig) {
        // Recorded whatever Reload does, unlike a grenade or a switch, which are recorded only
        // when the controller accepts them.
        Record(engine_, "kit reload");
        rig.controller->Reload();
    });
}

void LevelControls::ThrowGrenade() {
    Act("grenade", [this](const LevelRig& rig) {
        if (rig.controller->ThrowGrenade()) Record(engine_, "kit grenade");
    });
}

void LevelControls::SwitchGun() {
    Act("switch", [this](const LevelRig& rig) {
        const combat::PlayerController& c = *rig.controller;
        // From any slot other than the primary, this picks the primary.
        const int to = rig.weapons->currentWeapon == c.primarySlot ? c.secondarySlot : c.primarySlot;
        if (!Switch(engine_, rig, to) && to != c.primarySlot) Switch(engine_, rig, c.primarySlot);
    });
}

void LevelControls::SetStick(float forward, float strafe) {
    stickForward_ = std::clamp(forward, -1.0f, 1.0f);
    stickStrafe_ = std::clamp(strafe, -1.0f, 1.0f);
}

void LevelControls::AddLook(float horizontal, float vertical) {
    lookX_ += horizontal;
    lookY_ += vertical;
}

void LevelControls::SetTouchTrigger(bool down) {
    touchTrigger_ = down;
    pulled_ = pulled_ || down;
}

// The controller is also handed an empty input, recorded like any other, so the last walk or
// trigger does not stay set on it.
void LevelControls::ReleaseAll() {
    forward_ = back_ = left_ = right_ = false;
    touchTrigger_ = false;
    stickForward_ = stickStrafe_ = 0.0f;
    ReleaseMouse();
    if (const auto rig = LevelRig::Find(engine_)) {
        if (Recorder* recorder = Recorder::Of(engine_)) recorder->Hold(*rig->controller, {});
        rig->controller->SetInput({});
    }
}

void LevelControls::ReleaseMouse() {
    trigger_ = pulled_ = false;
    lookX_ = lookY_ = 0.0f;
}

void LevelControls::Update() {
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return;
    if (!Playing()) {
        ReleaseAll();
        return;
    }
    platform::PlayerInput input;
    // Opposite keys cancel, and keys and stick add up before the clamp: W with the stick at 0.5
    // gives 1.5, cut to 1.
    input.forward = std::clamp((forward_ ? 1.0f : 0.0f) - (back_ ? 1.0f : 0.0f) + stickForward_, -1.0f, 1.0f);
    input.strafe = std::clamp((right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f) + stickStrafe_, -1.0f, 1.0f);
    input.lookHorizontal = lookX_;
    input.lookVertical = lookY_;
    input.fire = trigger_ || touchTrigger_ || pulled_;
    if (Recorder* recorder = Recorder::Of(engine_)) recorder->Hold(*rig->controller, input);
    rig->controller->SetInput(input);
    // Look travel and the latched pull are spent once per frame; kept, they would go on turning
    // and firing. Held keys and the stick stay.
    lookX_ = lookY_ = 0.0f;
    pulled_ = false;
}

void LevelControls::AfterFrame(double realStep) {
    // Counted down before the shot check, so a new flash starts with its full time: 0.06 with
    // steps of 0.02 goes to 0.04, then 0.02.
    flashLeft_ = std::max(0.0, flashLeft_ - realStep);
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return;
    if (shooter_.Get() != rig->controller) {
        // A new level's player: its rounds count from its own start, not the last level's.
        shooter_ = rig->controller;
        lastShot_ = 0;
    }
    const std::uint64_t shot = rig->controller->LastShot().serial;
    if (shot != lastShot_) {
        lastShot_ = shot;
        flashLeft_ = kFlashSeconds;
    }
}
