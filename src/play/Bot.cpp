#include "play/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "combat/Arena.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Engine.h"
#include "platform/world/PhysicalWorld.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "play/ScriptConsole.h"
#include "profile/StaticKey.h"

namespace {

using platform::Vec3;

// How often it looks round for enemies in sight: a glance, not every frame.
constexpr double kLookInterval = 0.1;
// How often its aim error wanders to a new offset.
constexpr double kErrorInterval = 0.3;
// Farthest it makes an enemy out.
constexpr float kSightRange = 60.0f;
// It closes in on a target farther than this, and backs off from one nearer than the second.
constexpr float kApproachDistance = 18.0f;
constexpr float kTooClose = 4.0f;
// Seconds between two changes of strafing side, at least and at most.
constexpr double kStrafeMin = 0.7;
constexpr double kStrafeMax = 1.6;
// Path planning toward an unseen enemy: how often, how far the mesh is looked for, when a corner
// counts as reached.
constexpr double kReplanSeconds = 1.0;
constexpr Vec3 kMeshSearch{2.0f, 2.5f, 2.0f};
constexpr float kCornerReached = 0.6f;
constexpr std::size_t kMaxCorners = 32;
// Walking but not getting anywhere for this long means stuck: a side-step, then a new plan.
constexpr double kStuckSeconds = 0.7;
constexpr double kUnstickSeconds = 0.6;
constexpr float kStuckDistance = 0.01f;
// Turned further than this from where it walks, it slows to turn first.
constexpr double kWalkConeDegrees = 45.0;
// Cover: how far it looks for a spot, and how long it may take to get there and reload.
constexpr float kCoverSearch = 15.0f;
constexpr double kCoverSeconds = 4.0;
constexpr float kCoverReached = 0.7f;
// Hit points under which it presses the health button, and how often at most.
constexpr float kHealBelow = 45.0f;
constexpr double kHealInterval = 2.0;
// Rewarded videos it sits through for health in one level, once its packs are spent.
constexpr int kHealthVideosPerLevel = 2;
// A grenade: for a target this near or far, with another enemy this near it, one every so often.
constexpr float kGrenadeMin = 8.0f;
constexpr float kGrenadeMax = 22.0f;
constexpr float kGroupRadius = 5.0f;
constexpr double kGrenadeInterval = 6.0;
// With both guns of the loadout armed, the secondary takes a target nearer than the first, the
// primary one farther than the second; a change of gun waits this long after the last.
constexpr float kSecondaryRange = 10.0f;
constexpr float kPrimaryRange = 15.0f;
constexpr double kSwitchInterval = 1.5;
// A gun slower than this many rounds a second is fired only with the sight right on the target,
// within the second figure's degrees: a missed shot costs too long a wait.
constexpr float kSlowFireRate = 2.0f;
constexpr double kCarefulConeDegrees = 1.0;
// A clip under this share of its size is reloaded when no enemy is in sight.
constexpr double kReloadShare = 0.5;

double Lerp(double low, double high, double t) { return low + (high - low) * t; }

double WrapDegrees(double degrees) {
    degrees = std::fmod(degrees + 180.0, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees - 180.0;
}

// The line is a number as the console reads it back exactly.
std::string Num(double value) { return fmt::format("{:.9g}", static_cast<float>(value)); }

}  // namespace

Bot::Traits Bot::Traits::For(double skill) {
    const double s = std::clamp(skill, 0.0, 1.0);
    Traits t{};
    t.aimErrorDegrees = Lerp(6.0, 0.4, s);
    t.reactionSeconds = Lerp(1.1, 0.15, s);
    t.turnDegreesPerSecond = Lerp(150.0, 900.0, s);
    t.fireConeDegrees = Lerp(12.0, 3.0, s);
    t.strafes = s >= 0.4;
    t.headShots = s >= 0.6;
    t.coverHealth = s >= 0.3 ? Lerp(35.0, 65.0, s) : 0.0;
    t.grenades = s >= 0.5;
    return t;
}

Bot::Bot(GameApp& app, ScriptConsole& console, double skill, std::uint64_t seed)
    : app_(app), console_(console), traits_(Traits::For(skill)), random_(seed) {}

double Bot::Now() const { return app_.GetEngine().Clock().Time(); }

double Bot::Gauss() {
    // Box-Muller: two uniform draws from its own seed make one normal one.
    const double u = std::max(random_.Unit(), 1e-12);
    const double v = random_.Unit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

void Bot::Give(const std::string& line) {
    try {
        console_.Execute(line, 0);
    } catch (const ScriptConsole::ScriptError&) {
        // An input the game refused (no grenade left, a gun not owned) changes nothing.
    }
}

void Bot::BeginLevel() {
    platform::Engine& engine = app_.GetEngine();
    enemies_.clear();
    for (combat::EnemyNpc* enemy : combat::Combatants::LevelEnemies(engine)) enemies_.emplace_back(enemy);
    player_ = &combat::Combatants::Controller(engine);
    target_.Reset();
    path_.clear();
    pathIndex_ = 0;
    nextPlan_ = nextLook_ = nextError_ = nextStrafeTurn_ = nextGrenade_ = nextHeal_ = nextSwitch_ = 0.0;
    stuckSince_ = -1.0;
    unstickUntil_ = 0.0;
    covering_ = false;
    heldForward_ = heldStrafe_ = 0.0f;
    heldFire_ = false;
    lastShot_ = 0;
    rounds_ = hits_ = 0;
    healthVideos_ = 0;
}

void Bot::Hold(float forward, float strafe, bool fire) {
    if (forward == heldForward_ && strafe == heldStrafe_ && fire == heldFire_) return;
    heldForward_ = forward;
    heldStrafe_ = strafe;
    heldFire_ = fire;
    // Straight to the controller, as the window does, rather than through a console line each
    // frame; a recording still gets it as its `kit hold`.
    combat::PlayerController* player = player_.Get();
    if (player == nullptr) return;
    platform::PlayerInput input;
    input.forward = forward;
    input.strafe = strafe;
    input.fire = fire;
    Recorder::Hand(app_.GetEngine(), *player, input);
}

bool Bot::InSight(const combat::PlayerController& player, const combat::EnemyNpc& enemy) {
    const Vec3 chest = enemy.Feet() + Vec3{0.0f, combat::EnemyNpc::kChestHeight, 0.0f};
    if (platform::Distance(player.Eye(), chest) > kSightRange) return false;
    combat::Arena* arena = combat::Arena::Active(app_.GetEngine());
    return arena == nullptr || arena->LineClear(player.Eye(), chest);
}

combat::EnemyNpc* Bot::PickTarget(const combat::PlayerController& player) {
    combat::EnemyNpc* current = target_.Get();
    if (current != nullptr && !current->alive) current = nullptr;
    if (Now() < nextLook_) return current;
    nextLook_ = Now() + kLookInterval;
    // The one it fights stays its target while in sight; else the nearest enemy in sight.
    if (current != nullptr && InSight(player, *current)) return current;
    combat::EnemyNpc* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : enemies_) {
        combat::EnemyNpc* enemy = ref.Get();
        if (enemy == nullptr || !enemy->alive) continue;
        const float d = platform::Distance(player.Feet(), enemy->Feet());
        if (best != nullptr && d >= bestDistance) continue;
        if (!InSight(player, *enemy)) continue;
        best = enemy;
        bestDistance = d;
    }
    return best;
}

void Bot::TurnToward(combat::PlayerController& player, const Vec3& point, double error) {
    const Vec3 toward = point - player.Eye();
    if (platform::Length(toward) <= 0.0f) return;
    const double wantYaw = platform::YawOf(toward) + errorYaw_ * error;
    const double wantPitch = std::clamp(platform::PitchOf(toward) + errorPitch_ * error, -80.0, 80.0);
    const double step = traits_.turnDegreesPerSecond * app_.GetEngine().Clock().DeltaTime();
    const double dyaw = std::clamp(WrapDegrees(wantYaw - player.ViewYaw()), -step, step);
    const double dpitch = std::clamp(wantPitch - player.ViewPitch(), -step, step);
    if (std::abs(dyaw) < 1e-3 && std::abs(dpitch) < 1e-3) return;
    double yaw = std::fmod(player.ViewYaw() + dyaw, 360.0);
    if (yaw < 0.0) yaw += 360.0;
    // As `kit look` turns it; a recording gets the line, in numbers that read back the same.
    const auto yawDegrees = static_cast<float>(yaw);
    const auto pitchDegrees = static_cast<float>(player.ViewPitch() + dpitch);
    if (Recorder* recorder = Recorder::Of(app_.GetEngine())) {
        recorder->Input(fmt::format("kit look {} {}", Num(yawDegrees), Num(pitchDegrees)));
    }
    player.LookAt(yawDegrees, pitchDegrees);
}

void Bot::CountShots(const combat::PlayerController& player) {
    const combat::PlayerGun::ShotReport& shot = player.LastShot();
    if (shot.serial != lastShot_) {
        lastShot_ = shot.serial;
        if (shot.hitEnemy) ++hits_;
    }
    rounds_ = player.RoundsFired();
}

void Bot::KeepArmed(combat::PlayerController& player) {
    platform::Engine& engine = app_.GetEngine();
    const combat::Combatants::PlayerStatus me = combat::Combatants::PlayerState(engine);
    const combat::Combatants::WeaponSlotState hand = combat::Combatants::WeaponState(engine, me.slot);
    if (hand.clip > 0 || hand.ammo > 0 || player.IsReloading()) return;
    // Out of rounds: the loadout's other gun, if it has any.
    for (const int slot : {player.primarySlot, player.secondarySlot}) {
        if (slot < 0 || slot == me.slot) continue;
        const combat::Combatants::WeaponSlotState other = combat::Combatants::WeaponState(engine, slot);
        if (other.owned && other.clip + other.ammo > 0) {
            Give(fmt::format("kit switch {}", slot));
            return;
        }
    }
}

bool Bot::TakeCover(combat::PlayerController& player) {
    platform::Engine& engine = app_.GetEngine();
    combat::Arena* arena = combat::Arena::Active(engine);
    if (covering_) {
        const bool there = platform::DistanceXZ(player.Feet(), coverSpot_) < kCoverReached;
        if (Now() >= coverUntil_ || (there && !player.IsReloading())) {
            covering_ = false;
            return false;
        }
        if (there) {
            Hold(0.0f, 0.0f, false);
        } else {
            TurnToward(player, coverSpot_ + Vec3{0.0f, player.Eye().y - player.Feet().y, 0.0f}, 0.0);
            Hold(1.0f, 0.0f, false);
        }
        return true;
    }
    combat::EnemyNpc* threat = target_.Get();
    const combat::FpsPlayer* me = combat::Combatants::FindPlayerPart(engine);
    if (arena == nullptr || threat == nullptr || me == nullptr || traits_.coverHealth <= 0.0 ||
        me->hitPoints >= traits_.coverHealth) {
        return false;
    }
    const Vec3 threatEye = threat->Feet() + Vec3{0.0f, combat::EnemyNpc::kEyeHeight, 0.0f};
    const auto spot = arena->FindCover(player.Feet(), threatEye, kCoverSearch);
    if (!spot) return false;
    covering_ = true;
    coverSpot_ = *spot;
    coverUntil_ = Now() + kCoverSeconds;
    Give("kit reload");
    return true;
}

void Bot::Fight(combat::PlayerController& player, combat::EnemyNpc& target) {
    platform::Engine& engine = app_.GetEngine();
    const Vec3 aim = combat::Combatants::BodyPartCentre(target, traits_.headShots ? "NeckHead" : "");
    TurnToward(player, aim, 1.0);

    const Vec3 toward = aim - player.Eye();
    const double offYaw = std::abs(WrapDegrees(platform::YawOf(toward) + errorYaw_ - player.ViewYaw()));
    const double offPitch = std::abs(platform::PitchOf(toward) + errorPitch_ - player.ViewPitch());
    const bool reacted = Now() - targetSince_ >= traits_.reactionSeconds;
    double cone = traits_.fireConeDegrees;
    if (const combat::WeaponBehavior* gun = combat::Combatants::Weapons(engine).CurrentWeaponBehavior();
        gun != nullptr && gun->fireRate < kSlowFireRate) {
        cone = std::min(cone, kCarefulConeDegrees);
    }
    const bool onTarget = std::max(offYaw, offPitch) <= cone;

    // A group within a throw: a grenade first.
    if (traits_.grenades && reacted && onTarget && Now() >= nextGrenade_) {
        const float d = platform::Distance(player.Feet(), target.Feet());
        int near = 0;
        for (const auto& ref : enemies_) {
            const combat::EnemyNpc* other = ref.Get();
            if (other != nullptr && other != &target && other->alive &&
                platform::Distance(other->Feet(), target.Feet()) < kGroupRadius) {
                ++near;
            }
        }
        if (near > 0 && d > kGrenadeMin && d < kGrenadeMax &&
            combat::Combatants::WeaponState(engine, combat::FpsWeapons::kGrenadeSlot).ammo > 0) {
            Give("kit grenade");
            nextGrenade_ = Now() + kGrenadeInterval;
        }
    }

    const float distance = platform::Distance(player.Feet(), target.Feet());
    if (Now() >= nextSwitch_ && player.secondarySlot >= 0) {
        const int slot = combat::Combatants::PlayerState(engine).slot;
        const int want = distance < kSecondaryRange ? player.secondarySlot
                         : distance > kPrimaryRange ? player.primarySlot
                                                    : slot;
        const combat::Combatants::WeaponSlotState gun = combat::Combatants::WeaponState(engine, want);
        if (want != slot && gun.owned && gun.clip + gun.ammo > 0) {
            Give(fmt::format("kit switch {}", want));
            nextSwitch_ = Now() + kSwitchInterval;
        }
    }

    float forward = 0.0f;
    if (distance > kApproachDistance) forward = 1.0f;
    if (distance < kTooClose) forward = -1.0f;
    // It side-steps while the target shoots at it; against one still closing in, it stands
    // and aims.
    float strafe = 0.0f;
    if (traits_.strafes && target.State() == combat::EnemyState::Attack) {
        if (Now() >= nextStrafeTurn_) {
            strafe_ = -strafe_;
            nextStrafeTurn_ = Now() + Lerp(kStrafeMin, kStrafeMax, random_.Unit());
        }
        strafe = strafe_;
    }
    Hold(forward, strafe, reacted && onTarget);
}

void Bot::Seek(combat::PlayerController& player) {
    platform::Engine& engine = app_.GetEngine();
    combat::Arena* arena = combat::Arena::Active(engine);
    const Vec3 feet = player.Feet();

    // A clip run low is filled while nobody is in sight.
    const combat::Combatants::PlayerStatus me = combat::Combatants::PlayerState(engine);
    if (const combat::WeaponBehavior* gun = combat::Combatants::Weapons(engine).CurrentWeaponBehavior();
        gun != nullptr && !gun->isGrenade && !player.IsReloading() && gun->ammo > 0 &&
        me.rounds < gun->bulletsPerClip * kReloadShare) {
        Give("kit reload");
    }

    combat::EnemyNpc* goal = nullptr;
    float goalDistance = 0.0f;
    for (const auto& ref : enemies_) {
        combat::EnemyNpc* enemy = ref.Get();
        if (enemy == nullptr || !enemy->alive) continue;
        const float d = platform::Distance(feet, enemy->Feet());
        if (goal == nullptr || d < goalDistance) {
            goal = enemy;
            goalDistance = d;
        }
    }
    if (goal == nullptr || arena == nullptr) {
        Hold(0.0f, 0.0f, false);
        return;
    }
    if (Now() >= nextPlan_ || pathIndex_ >= path_.size()) {
        nextPlan_ = Now() + kReplanSeconds;
        path_.clear();
        pathIndex_ = 0;
        platform::world::NavQuery& nav = arena->World().Paths();
        if (const auto start = nav.Locate(feet, kMeshSearch)) {
            std::array<Vec3, kMaxCorners> corners{};
            const platform::world::NavPath found = nav.FindPath(*start, goal->Feet(), corners);
            path_.assign(corners.begin(), corners.begin() + std::max(found.cornerCount, 0));
        }
        if (path_.empty()) path_.push_back(goal->Feet());
    }
    while (pathIndex_ + 1 < path_.size() && platform::DistanceXZ(feet, path_[pathIndex_]) < kCornerReached) ++pathIndex_;
    const Vec3 corner = path_[pathIndex_];
    const float eyeHeight = player.Eye().y - feet.y;
    TurnToward(player, {corner.x, corner.y + eyeHeight, corner.z}, 0.0);

    // Stuck against something: a side-step, then a new plan.
    if (platform::DistanceXZ(feet, lastFeet_) < kStuckDistance) {
        if (stuckSince_ < 0.0) stuckSince_ = Now();
        if (Now() - stuckSince_ > kStuckSeconds) {
            unstickUntil_ = Now() + kUnstickSeconds;
            strafe_ = random_.Chance(0.5) ? 1.0f : -1.0f;
            stuckSince_ = -1.0;
            nextPlan_ = 0.0;
        }
    } else {
        stuckSince_ = -1.0;
    }
    lastFeet_ = feet;
    if (Now() < unstickUntil_) {
        Hold(-0.5f, strafe_, false);
        return;
    }
    const Vec3 toward = corner - feet;
    const double off = std::abs(WrapDegrees(platform::YawOf(toward) - player.ViewYaw()));
    Hold(off < kWalkConeDegrees ? 1.0f : 0.3f, 0.0f, false);
}

void Bot::Frame() {
    platform::Engine& engine = app_.GetEngine();
    combat::PlayerController* player = player_.Get();
    const combat::FpsPlayer* me = combat::Combatants::FindPlayerPart(engine);
    // Nothing to do while the level stands still (a result on its way, an advert over it).
    if (player == nullptr || me == nullptr || me->IsDead() || engine.Clock().TimeScale() <= 0.0f ||
        engine.Clock().IsHeld()) {
        return;
    }
    CountShots(*player);
    if (Now() >= nextError_) {
        nextError_ = Now() + kErrorInterval;
        errorYaw_ = Gauss() * traits_.aimErrorDegrees;
        errorPitch_ = Gauss() * traits_.aimErrorDegrees * 0.5;
    }
    const bool packs = app_.Prefs().GetInt(StaticKey::Health, 0) > 0;
    if (me->hitPoints < kHealBelow && Now() >= nextHeal_ && (packs || healthVideos_ < kHealthVideosPerLevel)) {
        nextHeal_ = Now() + kHealInterval;
        Give("click GameController.HealthBtn");
        if (app_.Ads().Network().OverlayKind()) {
            ++healthVideos_;
            return;
        }
    }
    KeepArmed(*player);

    combat::EnemyNpc* target = PickTarget(*player);
    if (target != target_.Get()) {
        target_ = target;
        targetSince_ = Now();
    }
    if (TakeCover(*player)) return;
    if (target != nullptr) {
        path_.clear();
        Fight(*player, *target);
    } else {
        Seek(*player);
    }
}
