#pragma once

// Level 1 of chapter 1 brought up in the window as the story screen would, for the tests that
// play it: consent accepted, the level started, its enemies noticing the player but never
// acting (unless asked), and the rifle and the pistol shooting where the view points.
#include <SDL.h>

#include <optional>
#include <vector>

#include "ViewProbe.h"
#include "WindowHarness.h"
#include "app/window/CombatFeedback.h"
#include "app/window/LevelRig.h"
#include "app/window/WindowFrontEnd.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "level/GameController.h"
#include "platform/kit/FpsRig.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/StaticKey.h"

namespace windowtest {

// The level as the content lays it out: the player starts at (0, 0, -15) facing +z; enemy 0
// stands in the open ahead, enemy 2 behind the high cover.
constexpr int kOpenEnemy = 0;
constexpr int kCoveredEnemy = 2;
constexpr int kRifleSlot = 2;
constexpr int kPistolSlot = 4;

struct PlayedLevelOptions {
    bool enemiesAct = false;
    std::optional<int> autoFire;  // the stored auto-fire setting; none: left as it is
};

struct PlayedLevel {
    explicit PlayedLevel(Harness& harness, PlayedLevelOptions options = {}) : h(harness) {
        h.AcceptConsent();
        platform::PrefsStore& prefs = h.Engine().Prefs();
        prefs.SetInt(StaticKey::LastStoryIndex, 0);
        prefs.SetInt(StaticKey::LevelToPlay, 1);
        prefs.SetInt(StaticKey::GearSecondaryWeapon, kPistolSlot);
        if (options.autoFire) prefs.SetInt(StaticKey::AutoFireOnOff, *options.autoFire);
        h.Show("Chapter1");
        if (!options.enemiesAct) {
            for (combat::EnemyNpc* enemy : Enemies()) {
                enemy->reactionTime = 1e6f;
                enemy->accuracy = 0.0f;
            }
        }
        for (const int slot : {kRifleSlot, kPistolSlot}) Gun(slot).spread = 0.0f;
    }

    [[nodiscard]] platform::Engine& Engine() const { return h.Engine(); }
    [[nodiscard]] combat::PlayerController& Controller() const { return combat::Combatants::Controller(Engine()); }
    [[nodiscard]] GameController& Game() const { return *Engine().FindComponent<GameController>(); }
    [[nodiscard]] combat::FpsWeapons& Weapons() const { return combat::Combatants::Weapons(Engine()); }
    [[nodiscard]] combat::WeaponBehavior& Gun(int slot) const { return Weapons().WeaponAt(slot); }
    [[nodiscard]] std::vector<combat::EnemyNpc*> Enemies() const { return combat::Combatants::LevelEnemies(Engine()); }
    [[nodiscard]] combat::EnemyNpc& Enemy(int index) const { return *Enemies().at(static_cast<std::size_t>(index)); }
    [[nodiscard]] int Clip(int slot) const { return Gun(slot).bulletsLeft; }
    [[nodiscard]] bool Paused() const { return Game().gamePauseScreen->ActiveInHierarchy(); }
    [[nodiscard]] CombatFeedback::Shown Feedback() const {
        return CombatFeedback::WhatShows(Engine(), *LevelRig::Find(Engine()));
    }
    // The player stands at `feet` (moved there, as a teleport).
    void StandAt(const platform::Vec3& feet) const { platform::FpsRig::FindPlayer(Engine()).position = feet; }
    // Turns the view so that the probe pixel sees `target`.
    void Sight(const platform::Vec3& target) const { SightProbeAt(Controller(), target); }

    // The left mouse button at the screen's centre.
    void Trigger(bool down) const {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 640;
        event.button.y = 360;
        h.FrontEnd().HandleEvent(event);
    }
    // A click between two frames, and the frame that fires it.
    void Click() const {
        Trigger(true);
        Trigger(false);
        h.Frames(1);
    }
    // A finger event at a point of the canvas.
    void Finger(Uint32 type, SDL_FingerID id, float canvasX, float canvasY) const {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = canvasX / CanvasLayout::kWidth;
        event.tfinger.y = canvasY / CanvasLayout::kHeight;
        h.FrontEnd().HandleEvent(event);
    }

    Harness& h;
};

}  // namespace windowtest
