#include "play/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "combat/Arena.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/grenades/PlayerGrenades.h"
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

// How often it glances round: a look, not every frame.
constexpr double kLookInterval = 0.1;
// How often its aim error wanders to a new offset; its pitch error is this share of its yaw's.
constexpr double kErrorInterval = 0.3;
constexpr double kPitchErrorShare = 0.5;
// Nearer than this it backs off from its target, whatever distance it likes.
constexpr float kTooClose = 3.5f;
// It closes in on a target farther than the distance it likes by this much more.
constexpr float kCloseInSlack = 2.0f;
// Seconds between two choices to side-step or stand, at least and at most.
constexpr double kStrafeMin = 0.7;
constexpr double kStrafeMax = 1.6;
// The sizes it aims at: a head's radius and a chest's, in world units.
constexpr double kHeadRadius = 0.15;
constexpr double kChestRadius = 0.28;
// It aims at the head, the chest, or between, by how much more it expects of a head shot: all
// chest up to the first ratio, all head from the second.
constexpr double kHeadRatioLow = 1.2;
constexpr double kHeadRatioHigh = 2.0;
// Of the share of its rounds that could land with the aim right on, it fires once this much
// would: the quickest guns (this many rounds a second and more) spray, the slowest wait.
constexpr double kQuickGunShare = 0.15;
constexpr double kSlowGunShare = 0.7;
constexpr float kQuickFireRate = 5.0f;
constexpr float kSlowFireRate = 1.0f;
// The way: how often it is planned again, how far the mesh is looked for, when a corner counts
// as reached, when the goal has moved enough to plan again.
constexpr double kReplanSeconds = 1.0;
constexpr Vec3 kMeshSearch{2.0f, 2.5f, 2.0f};
constexpr float kCornerReached = 0.6f;
constexpr std::size_t kMaxCorners = 32;
constexpr float kGoalMoved = 1.5f;
// Where it went to look counts as searched this near.
constexpr float kSearchedRadius = 2.5f;
// Walking but not getting anywhere for this long means stuck: a side-step, then a new plan;
// stuck this many times on the way to one goal, it gives the goal up.
constexpr double kStuckSeconds = 0.7;
constexpr double kUnstickSeconds = 0.6;
constexpr float kStuckDistance = 0.01f;
constexpr int kStuckGiveUp = 3;
// Turned further than this from where it walks, it slows to turn first.
constexpr double kWalkConeDegrees = 60.0;
// Its look about while exploring: one sweep to each side in this many seconds.
constexpr double kScanPeriod = 4.0;
// Cover: how far it looks for a spot, and how long it may take to get there and reload.
constexpr float kCoverSearch = 15.0f;
constexpr double kCoverSeconds = 4.0;
constexpr float kCoverReached = 0.7f;
// Hit points under which it presses the health button, and how often at most.
constexpr float kHealBelow = 45.0f;
constexpr double kHealInterval = 2.0;
// Rewarded videos it sits through for health in one level, once its packs are spent.
constexpr int kHealthVideosPerLevel = 2;
// A grenade: for a target this near or far, with another enemy this near it, a chance every so
// often.
constexpr float kGrenadeMin = 8.0f;
constexpr float kGrenadeMax = 22.0f;
constexpr float kGroupRadius = 5.0f;
constexpr double kGrenadeInterval = 6.0;
// With both guns of the loadout armed, the secondary takes a target nearer than the first, the
// primary one farther than the second; a change of gun waits this long after the last.
constexpr float kSecondaryRange = 10.0f;
constexpr float kPrimaryRange = 15.0f;
constexpr double kSwitchInterval = 1.5;
// A clip under this share of its size is reloaded when no enemy is in view.
constexpr double kReloadShare = 0.5;
// Its own noises, which it does not listen to: a shot within this of its eye, a blast at its
// grenade's burst.
constexpr float kOwnNoise = 2.5f;
constexpr float kOwnBlast = 0.5f;

double Lerp(double low, double high, double t) { return low + (high - low) * t; }

double WrapDegrees(double degrees) {
    degrees = std::fmod(degrees + 180.0, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees - 180.0;
}

double DegreesOf(double radians) { return radians * 180.0 / std::numbers::pi; }

// The line is a number as the console reads it back exactly.
std::string Num(double value) { return fmt::format("{:.9g}", static_cast<float>(value)); }

// The chance a round lands on a disc of `radius` world units `distance` away, the aim's error
// and the gun's spread taken as one normal spread per axis.
double HitChance(double radius, double distance, double sigmaDegrees) {
    const double target = DegreesOf(std::atan(radius / std::max(distance, 0.1)));
    return 1.0 - std::exp(-(target * target) / (2.0 * sigmaDegrees * sigmaDegrees));
}

}  // namespace

Bot::Bot(GameApp& app, ScriptConsole& console, double skill, std::uint64_t seed)
    : app_(app), console_(console), traits_(BotTraits::For(skill)), random_(seed) {}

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

double Bot::GunValue(int slot) const {
    const auto found = guns_.find(slot);
    return found == guns_.end() ? 0.0 : ExpectedDamagePerSecond(traits_, found->second);
}

void Bot::ReadWeapons() {
    const combat::FpsWeapons& weapons = combat::Combatants::Weapons(app_.GetEngine());
    for (int slot = 0; slot < weapons.SlotCount(); ++slot) {
        const combat::WeaponBehavior* w = weapons.weaponOrder[static_cast<std::size_t>(slot)].Get();
        if (w == nullptr || w->isGrenade) continue;
        guns_[slot] = {w->damage, w->pellets, w->fireRate, w->spread, w->range, w->bulletsPerClip, w->reloadTime};
    }
}

void Bot::BeginLevel() {
    platform::Engine& engine = app_.GetEngine();
    enemies_.clear();
    for (combat::EnemyNpc* enemy : combat::Combatants::LevelEnemies(engine)) enemies_.emplace_back(enemy);
    inView_.assign(enemies_.size(), false);
    player_ = &combat::Combatants::Controller(engine);
    ReadWeapons();
    memory_.Clear();
    intent_ = Intent::Idle;
    target_.Reset();
    path_.clear();
    pathIndex_ = 0;
    nextPlan_ = nextLook_ = nextError_ = nextStrafeTurn_ = nextGrenade_ = nextHeal_ = nextSwitch_ = 0.0;
    stuckSince_ = -1.0;
    unstickUntil_ = 0.0;
    stuckTimes_ = 0;
    covering_ = false;
    heldForward_ = heldStrafe_ = 0.0f;
    heldFire_ = false;
    lastShot_ = 0;
    rounds_ = hits_ = 0;
    healthVideos_ = 0;
    combat::Arena* arena = combat::Arena::Active(engine);
    noiseHeard_ = arena != nullptr ? arena->NoiseSerial() : 0;
    const combat::FpsPlayer* me = combat::Combatants::FindPlayerPart(engine);
    hitsFelt_ = me != nullptr ? me->HitsTaken() : 0;
    if (arena != nullptr) explorer_.Plan(*arena, player_.Get()->Feet());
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

void Bot::WalkAlong(const combat::PlayerController& player, double yawDegrees, float speed, bool fire) {
    // The stick is the view's: ahead along where it looks, to the right across it.
    const double off = WrapDegrees(yawDegrees - player.ViewYaw()) * std::numbers::pi / 180.0;
    const auto quantised = [](double v) { return static_cast<float>(std::round(v * 100.0) / 100.0); };
    Hold(quantised(std::cos(off) * speed), quantised(std::sin(off) * speed), fire);
}

void Bot::Sense(combat::PlayerController& player) {
    platform::Engine& engine = app_.GetEngine();
    combat::Arena* arena = combat::Arena::Active(engine);
    const double now = Now();
    const Vec3 eye = player.Eye();
    // Sight: inside the view, in range, nothing between the eye and the head or the chest.
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        combat::EnemyNpc* enemy = enemies_[i].Get();
        inView_[i] = false;
        if (enemy == nullptr || !enemy->alive) {
            memory_.Drop(static_cast<int>(i));
            continue;
        }
        const Vec3 chest = enemy->Feet() + Vec3{0.0f, combat::EnemyNpc::kChestHeight, 0.0f};
        const Vec3 head = enemy->Feet() + Vec3{0.0f, combat::EnemyNpc::kEyeHeight, 0.0f};
        if (platform::Distance(eye, chest) > kSightRange) continue;
        if (!InView(eye, player.ViewYaw(), player.ViewPitch(), chest) && !InView(eye, player.ViewYaw(), player.ViewPitch(), head)) {
            continue;
        }
        if (arena != nullptr && !arena->LineClear(eye, chest) && !arena->LineClear(eye, head)) continue;
        inView_[i] = true;
        memory_.Saw(static_cast<int>(i), enemy->Feet(), now);
    }
    // Hearing: what the enemies hear, as far as they hear it; not its own shots and blasts.
    if (arena != nullptr) {
        const Vec3 blast = player.LastBlast().point;
        const bool blasted = player.LastBlast().time >= 0.0;
        arena->ForEachNoiseAfter(noiseHeard_, [&](const combat::Arena::Noise& noise) {
            if (platform::Distance(noise.position, eye) <= kOwnNoise) return;
            if (blasted && platform::Distance(noise.position, blast) <= kOwnBlast) return;
            if (platform::Distance(noise.position, player.Feet()) <= std::min(noise.radius, kHearingRange)) {
                memory_.Heard(noise.position, now);
            }
        });
        noiseHeard_ = arena->NoiseSerial();
        explorer_.Looked(*arena, eye, player.ViewYaw(), player.ViewPitch());
    }
    // A hit: the screen shows the way it came from.
    if (const combat::FpsPlayer* me = combat::Combatants::FindPlayerPart(engine)) {
        if (me->HitsTaken() != hitsFelt_ && me->LastHitHadSource()) memory_.Heard(me->LastDamageSource(), now);
        hitsFelt_ = me->HitsTaken();
    }
    explorer_.Stood(player.Feet());
    memory_.Forget(now, traits_.memorySeconds);
}

combat::EnemyNpc* Bot::PickTarget(const combat::PlayerController& player) {
    combat::EnemyNpc* current = target_.Get();
    if (current != nullptr && !current->alive) current = nullptr;
    // The one it fights stays its target while in view; else the nearest in view.
    combat::EnemyNpc* best = nullptr;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        combat::EnemyNpc* enemy = enemies_[i].Get();
        if (enemy == nullptr || !enemy->alive || !inView_[i]) continue;
        if (enemy == current) return current;
        const float d = platform::Distance(player.Feet(), enemy->Feet());
        if (best != nullptr && d >= bestDistance) continue;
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

void Bot::ReloadWhileQuiet(combat::PlayerController& player) {
    platform::Engine& engine = app_.GetEngine();
    const combat::Combatants::PlayerStatus me = combat::Combatants::PlayerState(engine);
    if (const combat::WeaponBehavior* gun = combat::Combatants::Weapons(engine).CurrentWeaponBehavior();
        gun != nullptr && !gun->isGrenade && !player.IsReloading() && gun->ammo > 0 &&
        me.rounds < gun->bulletsPerClip * kReloadShare) {
        Give("kit reload");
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
        intent_ = Intent::Cover;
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
    if (arena == nullptr || threat == nullptr || me == nullptr || me->hitPoints >= traits_.coverHealth) return false;
    const Vec3 threatEye = threat->Feet() + Vec3{0.0f, combat::EnemyNpc::kEyeHeight, 0.0f};
    const auto spot = arena->FindCover(player.Feet(), threatEye, kCoverSearch);
    if (!spot) return false;
    covering_ = true;
    coverSpot_ = *spot;
    coverUntil_ = Now() + kCoverSeconds;
    intent_ = Intent::Cover;
    Give("kit reload");
    return true;
}

void Bot::Fight(combat::PlayerController& player, combat::EnemyNpc& target) {
    platform::Engine& engine = app_.GetEngine();
    intent_ = Intent::Fight;
    const float distance = platform::Distance(player.Feet(), target.Feet());
    const combat::WeaponBehavior* gun = combat::Combatants::Weapons(engine).CurrentWeaponBehavior();
    const double spread = gun != nullptr ? gun->spread : 0.0;
    // The head, the chest, or between: by what it expects of each at its aim and this distance
    // (a head shot counts for the head's factor, but is the harder to land).
    const double sigma = std::hypot(traits_.aimErrorDegrees, spread / 2.0);
    const double head = HitChance(kHeadRadius, distance, sigma) * combat::FpsWeapons::kHeadShotFactor;
    const double chest = HitChance(kChestRadius, distance, sigma);
    const double headShare = chest > 0.0 ? std::clamp((head / chest - kHeadRatioLow) / (kHeadRatioHigh - kHeadRatioLow), 0.0, 1.0) : 0.0;
    const Vec3 chestPoint = combat::Combatants::BodyPartCentre(target, "");
    const Vec3 headPoint = combat::Combatants::BodyPartCentre(target, combat::FpsWeapons::kHeadShotPart);
    const Vec3 aim = chestPoint + (headPoint - chestPoint) * static_cast<float>(headShare);
    TurnToward(player, aim, 1.0);

    // Fire once enough of its rounds would land where it means them to: the aim point with its
    // error is where it believes the target is.
    const Vec3 toward = aim - player.Eye();
    const double offYaw = WrapDegrees(platform::YawOf(toward) + errorYaw_ - player.ViewYaw());
    const double offPitch = platform::PitchOf(toward) + errorPitch_ - player.ViewPitch();
    const double off = std::hypot(offYaw, offPitch);
    const double radius = DegreesOf(std::atan(Lerp(kChestRadius, kHeadRadius, headShare) / std::max(distance, 0.1f)));
    const float rate = gun != nullptr ? gun->fireRate : kQuickFireRate;
    const double slowness = std::clamp((kQuickFireRate - rate) / (kQuickFireRate - kSlowFireRate), 0.0f, 1.0f);
    const double needed = Lerp(kQuickGunShare, kSlowGunShare, slowness) * RoundOnTarget(0.0, radius, spread);
    const bool onTarget = RoundOnTarget(off, radius, spread) >= needed && RoundOnTarget(off, radius, spread) > 0.0;
    const bool reacted = Now() - targetSince_ >= traits_.reactionSeconds;

    // A group within a throw: now and then a grenade first.
    if (reacted && onTarget && Now() >= nextGrenade_) {
        int near = 0;
        for (const auto& ref : enemies_) {
            const combat::EnemyNpc* other = ref.Get();
            if (other != nullptr && other != &target && other->alive &&
                platform::Distance(other->Feet(), target.Feet()) < kGroupRadius) {
                ++near;
            }
        }
        if (near > 0 && distance > kGrenadeMin && distance < kGrenadeMax &&
            combat::Combatants::WeaponState(engine, combat::FpsWeapons::kGrenadeSlot).ammo > 0) {
            nextGrenade_ = Now() + kGrenadeInterval;
            if (random_.Chance(traits_.grenadeChance)) Give("kit grenade");
        }
    }

    if (Now() >= nextSwitch_ && player.secondarySlot >= 0) {
        const int slot = combat::Combatants::PlayerState(engine).slot;
        const int want = distance < kSecondaryRange ? player.secondarySlot
                         : distance > kPrimaryRange ? player.primarySlot
                                                    : slot;
        const combat::Combatants::WeaponSlotState held = combat::Combatants::WeaponState(engine, want);
        if (want != slot && held.owned && held.clip + held.ammo > 0) {
            Give(fmt::format("kit switch {}", want));
            nextSwitch_ = Now() + kSwitchInterval;
        }
    }

    float forward = 0.0f;
    if (distance > traits_.fightDistance + kCloseInSlack) forward = 1.0f;
    if (distance < kTooClose) forward = -1.0f;
    // While the target shoots at it, it side-steps, now one way, now the other, at full pace
    // (a shooter misses a moving player more), for the share of the time its skill has it
    // do so, and stands to aim the rest; against one still closing in, it stands and aims.
    float strafe = 0.0f;
    if (target.State() == combat::EnemyState::Attack) {
        if (Now() >= nextStrafeTurn_) {
            strafing_ = random_.Chance(traits_.strafe);
            if (strafing_) strafe_ = -strafe_;
            nextStrafeTurn_ = Now() + Lerp(kStrafeMin, kStrafeMax, random_.Unit());
        }
        strafe = strafing_ ? strafe_ : 0.0f;
    }
    Hold(forward, strafe, reacted && onTarget);
}

bool Bot::WalkTo(combat::PlayerController& player, const Vec3& goal, const Vec3* look) {
    combat::Arena* arena = combat::Arena::Active(app_.GetEngine());
    if (arena == nullptr) return false;
    const Vec3 feet = player.Feet();
    if (platform::DistanceXZ(goal, pathGoal_) > kGoalMoved) {
        nextPlan_ = 0.0;
        stuckTimes_ = 0;
    }
    if (Now() >= nextPlan_ || pathIndex_ >= path_.size()) {
        nextPlan_ = Now() + kReplanSeconds;
        pathGoal_ = goal;
        path_.clear();
        pathIndex_ = 0;
        platform::world::NavQuery& nav = arena->World().Paths();
        if (const auto start = nav.Locate(feet, kMeshSearch)) {
            std::array<Vec3, kMaxCorners> corners{};
            const platform::world::NavPath found = nav.FindPath(*start, goal, corners);
            path_.assign(corners.begin(), corners.begin() + std::max(found.cornerCount, 0));
        }
        if (path_.empty()) return false;
    }
    while (pathIndex_ + 1 < path_.size() && platform::DistanceXZ(feet, path_[pathIndex_]) < kCornerReached) ++pathIndex_;
    const Vec3 corner = path_[pathIndex_];
    const float eyeHeight = player.Eye().y - feet.y;
    const double way = platform::YawOf(corner - feet);

    // Stuck against something: a side-step, then a new plan; stuck again and again, it gives up.
    if (platform::DistanceXZ(feet, lastFeet_) < kStuckDistance) {
        if (stuckSince_ < 0.0) stuckSince_ = Now();
        if (Now() - stuckSince_ > kStuckSeconds) {
            unstickUntil_ = Now() + kUnstickSeconds;
            strafe_ = random_.Chance(0.5) ? 1.0f : -1.0f;
            stuckSince_ = -1.0;
            nextPlan_ = 0.0;
            if (++stuckTimes_ >= kStuckGiveUp) return false;
        }
    } else {
        stuckSince_ = -1.0;
    }
    lastFeet_ = feet;
    if (Now() < unstickUntil_) {
        Hold(-0.5f, strafe_, false);
        return true;
    }
    if (look != nullptr) {
        TurnToward(player, *look + Vec3{0.0f, eyeHeight, 0.0f}, 0.0);
    } else {
        // Along the way, looking about to each side as it goes.
        const double scan = traits_.scanDegrees * std::sin(2.0 * std::numbers::pi * Now() / kScanPeriod);
        const double radians = (way + scan) * std::numbers::pi / 180.0;
        const Vec3 ahead = player.Eye() + Vec3{static_cast<float>(std::sin(radians)), 0.0f, static_cast<float>(std::cos(radians))} * 5.0f;
        TurnToward(player, ahead, 0.0);
    }
    const double off = std::abs(WrapDegrees(way - player.ViewYaw()));
    WalkAlong(player, way, look == nullptr && off > kWalkConeDegrees ? 0.4f : 1.0f, false);
    return true;
}

void Bot::Frame() {
    platform::Engine& engine = app_.GetEngine();
    combat::PlayerController* player = player_.Get();
    const combat::FpsPlayer* me = combat::Combatants::FindPlayerPart(engine);
    // Nothing to do while the level stands still (a result on its way, an advert over it).
    if (player == nullptr || me == nullptr || me->IsDead() || engine.Clock().TimeScale() <= 0.0f ||
        engine.Clock().IsHeld()) {
        intent_ = Intent::Idle;
        return;
    }
    CountShots(*player);
    if (Now() >= nextError_) {
        nextError_ = Now() + kErrorInterval;
        errorYaw_ = Gauss() * traits_.aimErrorDegrees;
        errorPitch_ = Gauss() * traits_.aimErrorDegrees * kPitchErrorShare;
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
    if (Now() >= nextLook_) {
        nextLook_ = Now() + kLookInterval;
        Sense(*player);
    }

    combat::EnemyNpc* target = PickTarget(*player);
    if (target != target_.Get()) {
        target_ = target;
        targetSince_ = Now();
    }
    if (TakeCover(*player)) return;
    if (target != nullptr) {
        path_.clear();
        Fight(*player, *target);
        return;
    }
    ReloadWhileQuiet(*player);
    // No enemy in view: where one was last seen or heard, else a place not yet seen.
    if (const std::optional<BotContact> lead = memory_.Lead()) {
        intent_ = lead->enemy >= 0 ? Intent::Chase : Intent::Investigate;
        const bool there = platform::DistanceXZ(player->Feet(), lead->where) <= kSearchedRadius;
        if (there || !WalkTo(*player, lead->where, &lead->where)) {
            // Nothing there (or no way there): that lead is done.
            memory_.Searched(lead->where, kSearchedRadius);
            if (lead->enemy >= 0) memory_.Drop(lead->enemy);
        }
        return;
    }
    intent_ = Intent::Explore;
    if (const std::optional<Vec3> place = explorer_.Next(player->Feet())) {
        if (!WalkTo(*player, *place, nullptr)) explorer_.GiveUp(*place);
        return;
    }
    intent_ = Intent::Idle;
    Hold(0.0f, 0.0f, false);
}
