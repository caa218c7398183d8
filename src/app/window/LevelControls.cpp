#include "app/window/LevelControls.h"

#include <SDL.h>

#include <cmath>
#include <numbers>

#include "app/window/LevelRig.h"
#include "platform/engine/Engine.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsWeapons.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/prefs/PrefsStore.h"

bool LevelControls::Playing() const {
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return false;
    if (rig->playerPart != nullptr && rig->playerPart->IsDead()) return false;
    return engine_.Clock().TimeScale() > 0.0f;
}

bool LevelControls::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            if (const auto rig = LevelRig::Find(engine_); rig && rig->camera != nullptr) {
                rig->camera->Look(static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel));
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            trigger_ = true;
            sinceShot_ = 0.0;
            Fire();
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            trigger_ = false;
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
            if (!down || event.key.repeat != 0) return false;
            switch (event.key.keysym.sym) {
                case SDLK_r: Reload(); return true;
                case SDLK_1: SelectSlot(kPrimaryKey, kPrimaryDefault); return true;
                case SDLK_2: SelectSlot(kSecondaryKey, kSecondaryDefault); return true;
                case SDLK_g: ThrowGrenade(); return true;
                default: return false;
            }
        }
        default: return false;
    }
}

void LevelControls::ReleaseAll() {
    forward_ = back_ = left_ = right_ = trigger_ = false;
}

void LevelControls::Update(double realStep) {
    flashLeft_ = std::max(0.0, flashLeft_ - realStep);
    if (!Playing()) {
        ReleaseAll();
        return;
    }
    const auto rig = LevelRig::Find(engine_);
    const float step = kWalkSpeed * static_cast<float>(realStep) * engine_.Clock().TimeScale();
    const float ahead = (forward_ ? 1.0f : 0.0f) - (back_ ? 1.0f : 0.0f);
    const float side = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    if ((ahead != 0.0f || side != 0.0f) && step > 0.0f) {
        // Walking stays on the ground whatever the pitch.
        const double yaw = rig->Yaw() * std::numbers::pi / 180.0;
        const float fx = static_cast<float>(std::sin(yaw));
        const float fz = static_cast<float>(std::cos(yaw));
        const float norm = std::sqrt(ahead * ahead + side * side);
        rig->player->position.x += step * (ahead * fx + side * fz) / norm;
        rig->player->position.z += step * (ahead * fz - side * fx) / norm;
    }
    if (!trigger_) return;
    sinceShot_ += realStep;
    if (engine_.Prefs().GetInt(kAutoFireKey, kAutoFireDefault) == 0) return;
    while (sinceShot_ >= kAutoFireInterval) {
        sinceShot_ -= kAutoFireInterval;
        Fire();
    }
}

std::optional<AimRay::Hit> LevelControls::Fire() {
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return std::nullopt;
    const auto hit = AimRay::Cast(engine_, rig->Eye(), rig->Forward());
    bool fired = false;
    engine_.Guarded("fire", [&] {
        if (hit) {
            fired = rig->weapons->FireAt(*hit->enemy, hit->part, hit->distance);
            return;
        }
        // A miss spends a round as a hit would, reloading an empty clip the same way.
        platform::WeaponBehavior* weapon = rig->weapons->CurrentWeaponBehavior();
        if (weapon == nullptr || !weapon->haveWeapon) return;
        if (weapon->isGrenade) {
            fired = weapon->ThrowGrenade();
            return;
        }
        if (weapon->bulletsLeft <= 0) weapon->Reload();
        fired = weapon->Fire();
        if (weapon->bulletsLeft <= 0) weapon->Reload();
    });
    if (fired) flashLeft_ = kFlashSeconds;
    engine_.EndInput();
    return hit;
}

void LevelControls::ThrowGrenade() {
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return;
    const auto hit = AimRay::Cast(engine_, rig->Eye(), rig->Forward());
    engine_.Guarded("grenade", [&] {
        if (hit) {
            rig->weapons->ThrowGrenadeAt(*hit->enemy, hit->distance);
        } else if (rig->weapons->SlotCount() > platform::FpsWeapons::kGrenadeSlot) {
            platform::WeaponBehavior& grenade = rig->weapons->WeaponAt(platform::FpsWeapons::kGrenadeSlot);
            if (grenade.haveWeapon) grenade.ThrowGrenade();
        }
    });
    engine_.EndInput();
}

void LevelControls::SelectSlot(const char* key, int fallback) {
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return;
    rig->weapons->SelectWeapon(engine_.Prefs().GetInt(key, fallback));
    engine_.EndInput();
}

void LevelControls::Reload() {
    const auto rig = LevelRig::Find(engine_);
    if (!rig) return;
    engine_.Guarded("reload", [&] {
        if (platform::WeaponBehavior* weapon = rig->weapons->CurrentWeaponBehavior()) weapon->Reload();
    });
    engine_.EndInput();
}
