#include "combat/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/Arena.h"
#include "combat/CombatSounds.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Engine.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/KitGeometry.h"

namespace combat {

using platform::AudioSource;
using platform::Cross;
using platform::DirectionFromAngles;
using platform::Distance;
using platform::DistanceXZ;
using platform::Dot;
using platform::FpsCamera;
using platform::FpsRig;
using platform::Length;
using platform::LengthXZ;
using platform::Normalized;
using platform::NormalizedDegrees;
using platform::PitchOf;
using platform::PlayerInput;
using platform::Radians;
using platform::Random;
using platform::SceneNode;
using platform::Vec3;
using platform::WorldPosition;
using platform::YawOf;

namespace {

// Slack when a cooldown or reload counted down in frame steps is compared with 0: six steps of
// 1/60 s must use up an interval of 0.1 s given as a float.
constexpr float kTimeSlack = 1e-4f;
// How far ahead of the eye a grenade leaves the hand.
constexpr float kThrowReach = 0.4f;
// Sweeps of one grenade's flight in one frame (each bounce starts a new one).
constexpr int kFlightSweeps = 3;
// Blast radius of a grenade whose data gives none.
constexpr float kDefaultBlastRadius = 6.0f;

float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

}  // namespace

// ---------------------------------------------------------------- parts

FpsWeapons* PlayerController::Weapons() const { return weapons_.Get(); }
FpsCamera* PlayerController::Camera() const { return camera_.Get(); }
FpsPlayer* PlayerController::PlayerPart() const { return playerPart_.Get(); }
Arena* PlayerController::World() const { return Arena::Active(GetEngine()); }
CombatSounds* PlayerController::Sounds() const { return sounds_.Get(); }

bool PlayerController::Alive() const {
    const FpsPlayer* part = PlayerPart();
    return part == nullptr || !part->IsDead();
}

void PlayerController::OnStart() {
    SceneNode& node = Node();
    if (SceneNode* child = node.FindChild(FpsRig::kWeaponsName)) weapons_ = child->GetComponent<FpsWeapons>();
    if (SceneNode* child = node.FindChild(FpsRig::kCameraName)) camera_ = child->GetComponent<FpsCamera>();
    if (SceneNode* child = node.FindChild(FpsRig::kPlayerPartName)) playerPart_ = child->GetComponent<FpsPlayer>();
    sounds_ = node.GetComponent<CombatSounds>();
    // The first footstep falls half a stride after the player sets off.
    stepTravel_ = CombatSounds::kStepLength / 2.0f;
}

// ---------------------------------------------------------------- view

float PlayerController::ParentYaw() const {
    // The camera turns within the player object, which the level turns to face its enemies:
    // the view's heading is both.
    float yaw = 0.0f;
    for (const SceneNode* n = &Node(); n != nullptr; n = n->Parent()) yaw += n->rotation.y;
    return yaw;
}

float PlayerController::ViewYaw() const {
    const FpsCamera* camera = Camera();
    return NormalizedDegrees(ParentYaw() + (camera != nullptr ? camera->yaw : 0.0f));
}

float PlayerController::ViewPitch() const {
    const FpsCamera* camera = Camera();
    return camera != nullptr ? camera->pitch : 0.0f;
}

Vec3 PlayerController::Forward() const { return DirectionFromAngles(ViewYaw(), ViewPitch()); }

Vec3 PlayerController::Feet() const { return WorldPosition(Node()); }

Vec3 PlayerController::Eye() const {
    Vec3 eye = Feet();
    const FpsCamera* camera = Camera();
    const Vec3 offset = camera != nullptr ? camera->Node().position : Vec3{};
    eye.x += offset.x;
    eye.y += offset.y == 0.0f ? kDefaultEyeHeight : offset.y;
    eye.z += offset.z;
    return eye;
}

void PlayerController::LookAt(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    if (FpsCamera* camera = Camera()) camera->SetAngles(yawDegrees - ParentYaw(), pitchDegrees);
}

void PlayerController::AimAt(const Vec3& point) {
    const Vec3 toward = point - Eye();
    if (Length(toward) <= 0.0f) return;
    LookAt(YawOf(toward), PitchOf(toward));
}

// ---------------------------------------------------------------- input and actions

void PlayerController::SetInput(const PlayerInput& input) {
    input_.forward = Clamp1(input.forward);
    input_.strafe = Clamp1(input.strafe);
    input_.lookHorizontal = std::isfinite(input.lookHorizontal) ? input.lookHorizontal : 0.0f;
    input_.lookVertical = std::isfinite(input.lookVertical) ? input.lookVertical : 0.0f;
    input_.fire = input.fire;
}

void PlayerController::FireOnce() { fireOnce_ = true; }

void PlayerController::Reload() {
    FpsWeapons* weapons = Weapons();
    WeaponBehavior* weapon = weapons != nullptr ? weapons->CurrentWeaponBehavior() : nullptr;
    if (weapon == nullptr || !weapon->haveWeapon || !weapon->CanReload() || IsReloading() || !Alive()) return;
    reloadLeft_ = std::max(weapon->reloadTime, 0.0f);
    if (CombatSounds* sounds = Sounds()) sounds->Play(sounds->reloadAudioClip);
    if (reloadLeft_ <= kTimeSlack) FinishReload();
}

void PlayerController::FinishReload() {
    reloadLeft_ = 0.0f;
    FpsWeapons* weapons = Weapons();
    if (WeaponBehavior* weapon = weapons != nullptr ? weapons->CurrentWeaponBehavior() : nullptr) weapon->Reload();
}

bool PlayerController::SwitchTo(int slot) {
    FpsWeapons* weapons = Weapons();
    if (weapons == nullptr || !Alive()) return false;
    if (slot == weapons->currentWeapon) return weapons->CurrentWeaponBehavior() != nullptr;
    if (!weapons->SelectWeapon(slot)) return false;
    // A gun comes up ready; the reload of the one put away is lost, as its clip stays as it was.
    reloadLeft_ = 0.0f;
    cooldown_ = 0.0f;
    return true;
}

bool PlayerController::CanThrowGrenade() const {
    const FpsWeapons* weapons = Weapons();
    if (weapons == nullptr || !Alive() || throwCooldown_ > kTimeSlack) return false;
    if (weapons->SlotCount() <= FpsWeapons::kGrenadeSlot) return false;
    const WeaponBehavior* grenade = weapons->weaponOrder[FpsWeapons::kGrenadeSlot].Get();
    if (grenade == nullptr || !grenade->haveWeapon || grenade->ammo <= 0) return false;
    return std::any_of(grenades_.begin(), grenades_.end(), [](const Grenade& g) { return !g.live; });
}

bool PlayerController::ThrowGrenade() {
    if (!CanThrowGrenade()) return false;
    WeaponBehavior* grenade = Weapons()->weaponOrder[FpsWeapons::kGrenadeSlot].Get();
    auto free = std::find_if(grenades_.begin(), grenades_.end(), [](const Grenade& g) { return !g.live; });
    if (!grenade->ThrowGrenade()) return false;
    const Vec3 forward = Forward();
    const float speed = std::max(grenade->throwSpeed, 0.0f);
    free->live = true;
    free->position = Eye() + forward * kThrowReach;
    free->velocity = forward * speed + Vec3{0.0f, speed * kThrowLift, 0.0f};
    free->fuseLeft = std::max(grenade->fuseTime, 0.0f);
    free->bounces = 0;
    free->rolling = false;
    throwCooldown_ = kThrowInterval;
    if (CombatSounds* sounds = Sounds()) sounds->Play(sounds->grenadeThrowAudioClip);
    return true;
}

// ---------------------------------------------------------------- the frame

void PlayerController::OnUpdate(float deltaTime) {
    // A still clock holds the player: no walking, turning, firing or flight.
    if (!(deltaTime > 0.0f)) return;
    throwCooldown_ = std::max(0.0f, throwCooldown_ - deltaTime);
    UpdateGrenades(deltaTime);
    if (!Alive()) {
        fireOnce_ = false;
        moving_ = false;
        return;
    }
    if (FpsCamera* camera = Camera()) camera->Look(input_.lookHorizontal, input_.lookVertical);
    input_.lookHorizontal = 0.0f;
    input_.lookVertical = 0.0f;
    Walk(deltaTime);
    UpdateWeapon(deltaTime);
}

void PlayerController::Walk(float deltaTime) {
    Vec3 stick{input_.strafe, 0.0f, input_.forward};
    const float amount = LengthXZ(stick);
    if (amount > 1.0f) stick = stick / amount;
    const float yaw = static_cast<float>(Radians(ViewYaw()));
    // Walking stays on the ground whatever the pitch.
    const Vec3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vec3 delta = (ahead * stick.z + right * stick.x) * (std::max(walkSpeed, 0.0f) * deltaTime);

    const Vec3 before = Feet();
    Vec3 after = before + delta;
    // Standing still on the ground, nothing can move the player: the arena does not move.
    const bool still = stick.x == 0.0f && stick.z == 0.0f && grounded_ && verticalSpeed_ == 0.0f;
    Arena* arena = still ? nullptr : World();
    if (arena != nullptr) {
        Arena::Walker walker;
        walker.feet = before;
        walker.grounded = grounded_;
        walker.verticalSpeed = verticalSpeed_;
        walker.radius = radius;
        walker.height = height;
        walker.stepHeight = stepHeight;
        walker.maxSlope = maxSlope;
        arena->Walk(walker, delta, deltaTime);
        after = walker.feet;
        grounded_ = walker.grounded;
        verticalSpeed_ = walker.verticalSpeed;
    }
    Node().position += after - before;
    const float walked = DistanceXZ(before, after);
    moving_ = walked / deltaTime > kMovingSpeed;
    if (grounded_ && moving_) {
        stepTravel_ += walked;
        if (stepTravel_ >= CombatSounds::kStepLength) {
            stepTravel_ -= CombatSounds::kStepLength;
            if (CombatSounds* sounds = Sounds()) sounds->PlayAt(sounds->footstepAudioClip, after);
        }
    }
}

void PlayerController::UpdateWeapon(float deltaTime) {
    FpsWeapons* weapons = Weapons();
    WeaponBehavior* weapon = weapons != nullptr ? weapons->CurrentWeaponBehavior() : nullptr;
    const bool continuing = triggerWasHeld_ && input_.fire;
    triggerWasHeld_ = input_.fire;
    if (cooldown_ > 0.0f) cooldown_ -= deltaTime;
    if (reloadLeft_ > 0.0f) {
        reloadLeft_ -= deltaTime;
        if (reloadLeft_ <= kTimeSlack) FinishReload();
    }
    if (weapon == nullptr || !weapon->haveWeapon) {
        fireOnce_ = false;
        return;
    }
    const bool newPull = input_.fire && !continuing;
    const bool pulled = input_.fire && (automaticFire || newPull);
    if (!fireOnce_ && !pulled) return;
    if (weapon->isGrenade) {
        // The grenade in hand is thrown by a pull of the trigger, one per pull.
        if (fireOnce_ || newPull) ThrowGrenade();
        fireOnce_ = false;
        return;
    }
    if (weapon->bulletsLeft <= 0) {
        if (weapon->CanReload()) {
            // The round waits for the reload (at once when the gun reloads in no time).
            if (!IsReloading()) Reload();
        } else {
            // Nothing left to load: the gun clicks once per pull.
            if (fireOnce_ || newPull) {
                ++dryFires_;
                if (CombatSounds* sounds = Sounds()) sounds->Play(sounds->dryFireAudioClip);
            }
            fireOnce_ = false;
        }
        if (weapon->bulletsLeft <= 0) return;
    }
    if (IsReloading() || cooldown_ > kTimeSlack) return;  // a pending single shot waits
    const bool burst = continuing && !fireOnce_;
    fireOnce_ = false;
    // Held fire keeps the gun's rate on average; a new pull starts a fresh interval.
    cooldown_ = (burst ? std::min(cooldown_, 0.0f) : 0.0f) + weapon->FireInterval();
    Shoot(*weapon);
}

void PlayerController::Shoot(WeaponBehavior& weapon) {
    if (!weapon.Fire()) return;
    ++roundsFired_;
    CombatSounds* sounds = Sounds();
    // A gun with a clip of its own on its audio source was heard by that as it fired.
    const AudioSource* own = weapon.Node().GetComponent<AudioSource>();
    if (sounds != nullptr && (own == nullptr || own->clip.IsEmpty())) sounds->Play(sounds->ShotOf(weapon.weaponClass));
    const Vec3 eye = Eye();
    const Vec3 forward = Forward();
    Arena* arena = World();
    const int pellets = std::max(weapon.pellets, 1);
    lastShot_ = ShotReport{};
    lastShot_.serial = static_cast<std::uint64_t>(roundsFired_);
    lastShot_.time = GetEngine().Clock().Time();
    for (int i = 0; i < pellets; ++i) {
        const Vec3 direction = Spread(forward, weapon.spread);
        if (arena != nullptr) {
            ShootPellet(*arena, weapon, eye, direction);
        } else if (i == 0) {
            lastShot_.point = eye + direction * weapon.range;
        }
    }
    if (arena != nullptr) arena->MakeNoise(eye, std::max(weapon.noiseRadius, 0.0f));
    if (sounds != nullptr && lastShot_.hitEnemy) {
        sounds->Play(lastShot_.headShot ? sounds->headHitAudioClip : sounds->hitAudioClip);
        if (lastShot_.killed) sounds->Play(sounds->killAudioClip);
    }
    if (weapon.bulletsLeft <= 0) Reload();
}

void PlayerController::ShootPellet(Arena& arena, WeaponBehavior& weapon, const Vec3& eye, const Vec3& direction) {
    const std::optional<Arena::ShotHit> hit = arena.CastShot(eye, direction, weapon.range);
    const bool first = !lastShot_.hitEnemy;
    if (!hit) {
        if (first) lastShot_.point = eye + direction * (weapon.range > 0.0f ? weapon.range : 1000.0f);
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
    lastShot_.headShot = lastShot_.headShot || head;
    lastShot_.enemy = &enemy;
    lastShot_.part = std::string(hit->part);
    lastShot_.distance = hit->distance;
    lastShot_.point = hit->point;
    const float factor = head ? FpsWeapons::kHeadShotFactor : 1.0f;
    enemy.TakeHit(weapon.damage * factor, lastShot_.part, hit->distance, &Node(), eye);
    if (!enemy.alive) lastShot_.killed = true;
}

Vec3 PlayerController::Spread(const Vec3& direction, float degrees) {
    if (!(degrees > 0.0f)) return direction;
    Random& random = GetEngine().GetRandom();
    // Uniform over the cone's cross-section: the square root spreads the rounds evenly.
    const double angle = Radians(degrees) * std::sqrt(random.Unit());
    const double turn = random.Unit() * 2.0 * std::numbers::pi;
    const Vec3 side = Normalized(std::abs(direction.y) < 0.99f ? Cross(direction, Vec3{0.0f, 1.0f, 0.0f})
                                                                : Cross(direction, Vec3{1.0f, 0.0f, 0.0f}));
    const Vec3 up = Cross(side, direction);
    const Vec3 off = side * static_cast<float>(std::cos(turn)) + up * static_cast<float>(std::sin(turn));
    return Normalized(direction * static_cast<float>(std::cos(angle)) + off * static_cast<float>(std::sin(angle)));
}

// ---------------------------------------------------------------- grenades

void PlayerController::UpdateGrenades(float deltaTime) {
    Arena* arena = World();
    for (Grenade& grenade : grenades_) {
        if (!grenade.live) continue;
        if (grenade.rolling) {
            const float speed = LengthXZ(grenade.velocity);
            const float slower = std::max(0.0f, speed - kRollingDeceleration * deltaTime);
            grenade.velocity = speed > 0.0f ? Vec3{grenade.velocity.x, 0.0f, grenade.velocity.z} * (slower / speed) : Vec3{};
            // Rolled off an edge: it falls again.
            const bool ground = arena == nullptr ||
                                arena->SweepSphere(grenade.position, grenade.position - Vec3{0.0f, 0.05f, 0.0f},
                                                   kGrenadeRadius);
            if (!ground) grenade.rolling = false;
        }
        if (!grenade.rolling) grenade.velocity.y -= kGravity * deltaTime;
        float left = deltaTime;
        for (int sweep = 0; sweep < kFlightSweeps && left > 0.0f; ++sweep) {
            const Vec3 to = grenade.position + grenade.velocity * left;
            const float travel = Distance(grenade.position, to);
            const std::optional<Arena::ShotHit> contact =
                arena != nullptr && travel > 0.0f ? arena->SweepSphere(grenade.position, to, kGrenadeRadius) : std::nullopt;
            if (!contact) {
                grenade.position = to;
                break;
            }
            const float share = std::clamp(contact->distance / travel, 0.0f, 1.0f);
            grenade.position = grenade.position + (to - grenade.position) * share + contact->normal * 1e-3f;
            const float into = Dot(grenade.velocity, contact->normal);
            const Vec3 normalPart = contact->normal * into;
            const Vec3 slidePart = grenade.velocity - normalPart;
            ++grenade.bounces;
            if (!grenade.rolling && -into > CombatSounds::kBounceHeardSpeed) {
                if (CombatSounds* sounds = Sounds()) sounds->PlayAt(sounds->grenadeBounceAudioClip, grenade.position);
            }
            if (contact->normal.y > 0.7f && -into < kRollingSpeed) {
                grenade.rolling = true;
                grenade.velocity = Vec3{slidePart.x, 0.0f, slidePart.z} * kBounceFriction;
            } else {
                grenade.velocity = slidePart * kBounceFriction - normalPart * kBounceRestitution;
            }
            left *= 1.0f - share;
        }
        grenade.fuseLeft -= deltaTime;
        if (grenade.fuseLeft <= kTimeSlack) Burst(grenade);
    }
}

void PlayerController::Burst(Grenade& grenade) {
    grenade.live = false;
    lastBlast_ = {lastBlast_.serial + 1, GetEngine().Clock().Time(), grenade.position};
    FpsWeapons* weapons = Weapons();
    const WeaponBehavior* data = weapons != nullptr && weapons->SlotCount() > FpsWeapons::kGrenadeSlot
                                     ? weapons->weaponOrder[FpsWeapons::kGrenadeSlot].Get()
                                     : nullptr;
    const float damage = data != nullptr ? std::max(data->damage, 0.0f) : 0.0f;
    const float radius = data != nullptr && data->range > 0.0f ? data->range : kDefaultBlastRadius;
    const Vec3 centre = grenade.position + Vec3{0.0f, kBlastHeight, 0.0f};
    if (CombatSounds* sounds = Sounds()) sounds->PlayAt(sounds->grenadeExplosionAudioClip, centre);
    Arena* arena = World();
    if (arena == nullptr) return;
    arena->MakeNoise(centre, data != nullptr ? std::max(data->noiseRadius, radius) : radius);
    arena->Blast(centre, radius, damage, &Node(), Eye());
    // The thrower is not spared: a grenade at the player's feet hurts the player too.
    if (FpsPlayer* part = PlayerPart()) {
        const Vec3 body = Feet() + Vec3{0.0f, height * 0.5f, 0.0f};
        const float distance = Distance(centre, body);
        if (distance <= radius && arena->LineClear(centre, body)) part->ApplyDamage(damage * (1.0f - distance / radius));
    }
}

}  // namespace combat
