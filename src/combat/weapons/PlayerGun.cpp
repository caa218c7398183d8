/*
 * Turns the trigger's state into rounds, frame by frame, and settles what each round hits. Update
 * runs down the cooldown and the reload first, then lets a pull or a pending single shot fire,
 * click, start a reload or report a grenade throw. Shoot spends the round through the weapon and
 * sends its pellets to ShootPellet, which deals damage and merges the results into lastShot_.
 * Ammunition lives in the weapon, but the timers here belong to the gun in hand, so SwitchTo
 * clears them.
 */
#include "combat/weapons/PlayerGun.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "combat/Arena.h"
#include "combat/CombatSounds.h"
#include "combat/TimeSlack.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Engine.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/PlayerView.h"

namespace combat {

using platform::AudioSource;
using platform::Cross;
using platform::Normalized;
using platform::PlayerView;
using platform::Radians;
using platform::Random;
using platform::SceneNode;
using platform::Vec3;

namespace {

// `direction` scattered within a cone of half-angle `degrees`.
Vec3 Spread(Random& random, const Vec3& direction, float degrees) {
    // Written as a negated test so that a NaN angle, like zero or a negative one, leaves the
    // direction unchanged.
    if (!(degrees > 0.0f)) return direction;
    // Uniform over the cone's cross-section: the square root spreads the rounds evenly.
    const double angle = Radians(degrees) * std::sqrt(random.Unit());
    const double turn = random.Unit() * 2.0 * std::numbers::pi;
    // The cross product with the y axis shrinks to nothing as the direction nears vertical, so a
    // steep aim (|y| of 0.99 or more) is crossed with the x axis instead.
    const Vec3 side = Normalized(std::abs(direction.y) < 0.99f ? Cross(direction, Vec3{0.0f, 1.0f, 0.0f})
                                                                : Cross(direction, Vec3{1.0f, 0.0f, 0.0f}));
    const Vec3 up = Cross(side, direction);
    const Vec3 off = side * static_cast<float>(std::cos(turn)) + up * static_cast<float>(std::sin(turn));
    return Normalized(direction * static_cast<float>(std::cos(angle)) + off * static_cast<float>(std::sin(angle)));
}

}  // namespace

WeaponBehavior* PlayerGun::InHand() const {
    FpsWeapons* weapons = parts_.weapons.Get();
    return weapons != nullptr ? weapons->CurrentWeaponBehavior() : nullptr;
}

// ---------------------------------------------------------------- reloads and switches

void PlayerGun::Reload() {
    WeaponBehavior* weapon = InHand();
    // A reload under way isn't restarted, so repeated calls can't push its end back.
    if (weapon == nullptr || !weapon->haveWeapon || !weapon->CanReload() || IsReloading() || !parts_.Alive()) return;
    reloadLeft_ = std::max(weapon->reloadTime, 0.0f);
    if (CombatSounds* sounds = parts_.sounds.Get()) sounds->Play(sounds->reloadAudioClip);
    // With no reload time the clip is filled before this returns, which lets Update fire in the
    // same frame.
    if (reloadLeft_ <= kTimeSlack) FinishReload();
}

void PlayerGun::FinishReload() {
    // Zeroed because a remainder within the slack may still be above zero, which IsReloading would
    // take for a reload under way. Rounds move only at this point, so a reload dropped earlier
    // costs no ammunition.
    reloadLeft_ = 0.0f;
    if (WeaponBehavior* weapon = InHand()) weapon->Reload();
}

bool PlayerGun::SwitchTo(int slot) {
    FpsWeapons* weapons = parts_.weapons.Get();
    if (weapons == nullptr || !parts_.Alive()) return false;
    // Choosing the slot already in hand leaves its reload and cooldown running.
    if (slot == weapons->currentWeapon) return weapons->CurrentWeaponBehavior() != nullptr;
    if (!weapons->SelectWeapon(slot)) return false;
    // A gun comes up ready; the reload of the one put away is lost, as its clip stays as it was.
    reloadLeft_ = 0.0f;
    cooldown_ = 0.0f;
    return true;
}

// ---------------------------------------------------------------- the trigger

bool PlayerGun::Update(SceneNode& shooter, const PlayerView& view, bool held, bool automatic, float deltaTime) {
    WeaponBehavior* weapon = InHand();
    const bool continuing = triggerWasHeld_ && held;
    // Recorded before the early returns below, so that a trigger held through a reload isn't taken
    // for a new pull afterwards.
    triggerWasHeld_ = held;
    if (cooldown_ > 0.0f) cooldown_ -= deltaTime;
    if (reloadLeft_ > 0.0f) {
        reloadLeft_ -= deltaTime;
        if (reloadLeft_ <= kTimeSlack) FinishReload();
    }
    if (weapon == nullptr || !weapon->haveWeapon) {
        fireOnce_ = false;
        return false;
    }
    const bool newPull = held && !continuing;
    const bool pulled = held && (automatic || newPull);
    if (!fireOnce_ && !pulled) return false;
    if (weapon->isGrenade) {
        // The grenade in hand is thrown by a pull of the trigger, one per pull.
        const bool thrown = fireOnce_ || newPull;
        fireOnce_ = false;
        return thrown;
    }
    if (weapon->bulletsLeft <= 0) {
        if (weapon->CanReload()) {
            // The round waits for the reload (at once when the gun reloads in no time).
            if (!IsReloading()) Reload();
        } else {
            // Nothing left to load: the gun clicks once per pull.
            if (fireOnce_ || newPull) {
                ++dryFires_;
                if (CombatSounds* sounds = parts_.sounds.Get()) sounds->Play(sounds->dryFireAudioClip);
            }
            fireOnce_ = false;
        }
        // Passed only when a reload that takes no time has just filled the clip; otherwise
        // fireOnce_ stays set while the reload runs.
        if (weapon->bulletsLeft <= 0) return false;
    }
    if (IsReloading() || cooldown_ > kTimeSlack) return false;  // a pending single shot waits
    // A steady hold carries the overshoot of one wait into the next. At 10 rounds per second and
    // 0.04 s frames the cooldown runs 0.1, 0.06, 0.02, -0.02; the round leaves and the next wait
    // is 0.08, not 0.1.
    const bool burst = continuing && !fireOnce_;
    fireOnce_ = false;
    // Held fire keeps the gun's rate on average; a new pull starts a fresh interval.
    cooldown_ = (burst ? std::min(cooldown_, 0.0f) : 0.0f) + weapon->FireInterval();
    Shoot(shooter, view, *weapon);
    return false;
}

// ---------------------------------------------------------------- rounds

void PlayerGun::Shoot(SceneNode& shooter, const PlayerView& view, WeaponBehavior& weapon) {
    if (!weapon.Fire()) return;
    ++roundsFired_;
    CombatSounds* sounds = parts_.sounds.Get();
    // A gun with a clip of its own on its audio source was heard by that as it fired.
    const AudioSource* own = weapon.Node().GetComponent<AudioSource>();
    if (sounds != nullptr && (own == nullptr || own->clip.IsEmpty())) sounds->Play(sounds->ShotOf(weapon.weaponClass));
    platform::Engine& engine = shooter.GetEngine();
    const Vec3 eye = view.Eye();
    const Vec3 forward = view.Forward();
    Arena* arena = Arena::Active(engine);
    const int pellets = std::max(weapon.pellets, 1);
    // Cleared once per shot, not per pellet, since the pellets share this one report.
    lastShot_ = ShotReport{};
    lastShot_.serial = static_cast<std::uint64_t>(roundsFired_);
    lastShot_.time = engine.Clock().Time();
    for (int i = 0; i < pellets; ++i) {
        const Vec3 direction = Spread(engine.GetRandom(), forward, weapon.spread);
        if (arena != nullptr) {
            ShootPellet(shooter, *arena, weapon, eye, direction);
        } else if (i == 0) {
            lastShot_.point = eye + direction * weapon.range;
        }
    }
    if (arena != nullptr) arena->MakeNoise(eye, std::max(weapon.noiseRadius, 0.0f));
    if (sounds != nullptr && lastShot_.hitEnemy) {
        sounds->Play(lastShot_.headShot ? sounds->headHitAudioClip : sounds->hitAudioClip);
        if (lastShot_.killed) sounds->Play(sounds->killAudioClip);
    }
    // Reload refuses when there are no spare rounds, so the gun then stays empty and the next pull
    // clicks.
    if (weapon.bulletsLeft <= 0) Reload();
}

void PlayerGun::ShootPellet(SceneNode& shooter, Arena& arena, WeaponBehavior& weapon, const Vec3& eye,
                            const Vec3& direction) {
    const std::optional<Arena::ShotHit> hit = arena.CastShot(eye, direction, weapon.range);
    // Once a pellet of this shot has hit an enemy, walls and misses leave the report alone: after
    // wall, enemy, wall it still holds the enemy's point.
    const bool first = !lastShot_.hitEnemy;
    if (!hit) {
        if (first) lastShot_.point = eye + direction * (weapon.range > 0.0f ? weapon.range : Arena::kUnlimitedRange);
        return;
    }
    if (hit->enemy == nullptr) {
        if (first) {
            lastShot_.point = hit->point;
            lastShot_.distance = hit->distance;
        }
        return;
    }
    EnemyNpc& enemy = *hit->enemy;
    const bool head = hit->part == FpsWeapons::kHeadShotPart;
    lastShot_.hitEnemy = true;
    // headShot and killed stay set once one pellet earns them, while enemy, part, distance and
    // point follow the latest pellet to hit an enemy.
    lastShot_.headShot = lastShot_.headShot || head;
    lastShot_.enemy = &enemy;
    lastShot_.part = std::string(hit->part);
    lastShot_.distance = hit->distance;
    lastShot_.point = hit->point;
    const float factor = head ? FpsWeapons::kHeadShotFactor : 1.0f;
    enemy.TakeHit(weapon.damage * factor, lastShot_.part, hit->distance, &shooter, eye);
    if (!enemy.alive) lastShot_.killed = true;
}

}  // namespace combat
