/*
 * Runs one enemy: an update with a positive time step perceives, decides and then acts, in that
 * order, once the arena and the player are found. Perceiving and hits leave their findings in
 * shared fields (sees_, heard_, lastKnown_), the decision turns them into a state, and entering a
 * state sets its path goal or timer for the action that follows in the same frame. Path goals are
 * only noted at first; the search runs when the enemy next walks. Moves and turns are passed on to
 * the arena under the enemy's slot, which death retires.
 */
#include "combat/enemies/EnemyNpc.h"

#include <algorithm>
#include <cmath>

#include "combat/Arena.h"
#include "combat/CombatSounds.h"
#include "combat/TimeSlack.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/KitGeometry.h"

namespace combat {

using platform::BodyPart;
using platform::DirectionFromAngles;
using platform::Distance;
using platform::DistanceXZ;
using platform::FpsRig;
using platform::IsFinite;
using platform::Length;
using platform::LengthXZ;
using platform::Radians;
using platform::SceneNode;
using platform::Vec3;
using platform::WorldPosition;

namespace {

// Enemies look for the player at moments spread over this many slots of the sight interval, so
// that a level's enemies do not all cast their sight lines in the same frame.
constexpr int kSightSlots = 12;

// A NaN taken off the hit points would make them NaN, and the test for death at 0 would then never
// hold.
float HitDamage(float damage) { return std::isfinite(damage) && damage > 0.0f ? damage : 0.0f; }

}  // namespace

// ---------------------------------------------------------------- hits and death

void EnemyNpc::TakeHit(float damage, const std::string& bodyPart, float distance, SceneNode* attacker,
                       std::optional<Vec3> from) {
    if (!alive) return;
    hitPoints -= HitDamage(damage);
    // A place that is not finite is ignored, since lastKnown_ may become the goal of a path.
    // Setting heard_ alerts a calm enemy at its next decision, even when the shot came from beyond
    // its hearing.
    if (from && IsFinite(*from)) {
        // A hit gives the shooter away: the enemy knows where to look.
        lastKnown_ = *from;
        knowsWhere_ = true;
        heard_ = true;
    }
    if (hitPoints <= 0.0f) Die(bodyPart, distance, attacker);
}

void EnemyNpc::Die(const std::string& hitBody, float distance, SceneNode* killBy) {
    if (!alive) return;
    // Cleared before the arena and the level are told, so a further hit or death arriving during
    // the report returns at once.
    alive = false;
    hitPoints = 0.0f;
    diedAt_ = GetEngine().Clock().Time();
    // Logged here because updates stop for a dead enemy, so Decide would not record the change.
    if (state_ != EnemyState::Dead) {
        log_.Add(GetEngine().FrameCount(), state_, EnemyState::Dead);
        state_ = EnemyState::Dead;
    }
    if (Arena* arena = arena_.Get(); arena != nullptr && slot_ >= 0) arena->RetireEnemy(slot_);
    // Deactivated after the report, even when the report throws: the level may still look at the
    // enemy while it hears of the death, and a dead enemy never stays in play.
    struct DeactivateOnExit {
        SceneNode& node;
        ~DeactivateOnExit() { node.SetActive(false); }
    } deactivate{Node()};
    FpsRig::ReportNpcDeath(GetEngine(), hitBody, distance, killBy);
}

std::vector<std::string> EnemyNpc::BodyPartNames() const {
    std::vector<std::string> names;
    for (const auto& child : Node().Children()) {
        if (const auto* part = child->GetComponent<BodyPart>()) names.push_back(part->Name());
    }
    return names;
}

float EnemyNpc::HitChance(float distance, bool targetMoving) const {
    if (!std::isfinite(distance) || distance < 0.0f) return 0.0f;
    // With the default tuning, a player at 12.5 gives a reach of 0.5 and a chance of 0.6 * (1 -
    // 0.7 * 0.5) = 0.39, halved to 0.195 if moving. Beyond the attack range the chance stays at
    // its far value, 0.18 for a still player.
    const float reach = attackRange > 0.0f ? std::clamp(distance / attackRange, 0.0f, 1.0f) : 0.0f;
    float chance = accuracy * (1.0f - (1.0f - kFarAccuracyShare) * reach);
    if (targetMoving) chance *= kMovingTargetShare;
    return std::clamp(chance, 0.0f, 1.0f);
}

Vec3 EnemyNpc::Feet() const { return WorldPosition(Node()); }

// ---------------------------------------------------------------- the frame

void EnemyNpc::OnStart() {
    startHitPoints_ = hitPoints;
    heading_ = Heading(Node().rotation.y);
    // Read once, and SetFeet merely subtracts it, so the parent has to stay in place, unrotated
    // and unscaled, for the enemy to walk where its path says.
    if (const SceneNode* parent = Node().Parent()) parentOffset_ = WorldPosition(*parent);
    (void)Connect();
}

// Tried at the start and again on updates, as the arena or the player may not be there yet. A half
// that has been found is skipped, so the enemy does not join the arena twice.
bool EnemyNpc::Connect() {
    if (!arena_) {
        Arena* arena = Arena::Of(Node());
        if (arena == nullptr) return false;
        arena_ = arena;
        slot_ = arena->AddEnemy(*this);
        arena->PoseEnemy(slot_, Feet(), heading_.Degrees());
        // Looks are spread over the interval by the enemy's place in the arena.
        nextSight_ = GetEngine().Clock().Time() + kSightInterval * static_cast<float>(slot_ % kSightSlots) / kSightSlots;
    }
    // The controller alone is required. Without the FpsPlayer part the player counts as alive, and
    // shots and strikes take nothing.
    if (!player_) {
        if (SceneNode* node = GetEngine().Find(FpsRig::kPlayerName)) {
            player_ = node->GetComponent<PlayerController>();
            if (SceneNode* part = node->FindChild(FpsRig::kPlayerPartName)) playerPart_ = part->GetComponent<FpsPlayer>();
            sounds_ = CombatSounds::Of(*node);
        }
    }
    return arena_ && player_;
}

void EnemyNpc::OnUpdate(float deltaTime) {
    // Written as a negated test so that a NaN step is refused along with zero and negative ones.
    if (!alive || !(deltaTime > 0.0f)) return;
    if (!Connect()) return;
    now_ = GetEngine().Clock().Time();
    stateSeconds_ += deltaTime;
    Perceive();
    Decide();
    Act(deltaTime);
}

bool EnemyNpc::Engaged() const {
    return state_ == EnemyState::Alerted || state_ == EnemyState::Chase || state_ == EnemyState::Attack ||
           state_ == EnemyState::Melee || state_ == EnemyState::Cover;
}

// Noises are read every frame, but looks happen at intervals. Between looks sees_ keeps its last
// answer, while the distance is always this frame's.
void EnemyNpc::Perceive() {
    Arena& arena = *arena_;
    const PlayerController& player = *player_;
    const Vec3 feet = Feet();
    const Vec3 playerFeet = player.Feet();
    playerDistance_ = Distance(feet, playerFeet);

    arena.ForEachNoiseAfter(noiseHeard_, [&](const Arena::Noise& noise) {
        if (Distance(noise.position, feet) <= std::min(noise.radius, hearingRange)) {
            heard_ = true;
            // A player in view is a better lead than a noise. This also covers the enemy's own
            // shot, fired only while sees_ is set and read here before the next look can clear it.
            if (!sees_) {
                lastKnown_ = noise.position;
                knowsWhere_ = true;
            }
        }
    });
    // Moves the mark past the noises just offered, heard or not, so that the next frame starts
    // after them.
    noiseHeard_ = arena.NoiseSerial();

    if (now_ + kTimeSlack < nextSight_) return;
    // Counted from the moment the look was due, not from now, which keeps the enemies staggered:
    // due at 1.00 and done at 1.03, the next is due at 1.20. After a long frame, say at 1.50, it
    // restarts from now, at 1.70, instead of making up missed looks on the following frames.
    nextSight_ += kSightInterval;
    if (nextSight_ < now_) nextSight_ = now_ + kSightInterval;
    // Cleared first, so each early return below means the player is not seen.
    sees_ = false;
    const bool playerAlive = playerPart_ == nullptr || !playerPart_->IsDead();
    if (!playerAlive) return;
    const Vec3 eye = feet + Vec3{0.0f, kEyeHeight, 0.0f};
    const Vec3 target = player.Eye();
    const Vec3 toward = target - eye;
    const float distance = Length(toward);
    if (distance > sightRange) return;
    // Calm, it sees only ahead; once it knows of the player it keeps track all round.
    if (!Engaged() && distance > 0.0f) {
        const Vec3 facing = DirectionFromAngles(heading_.Degrees(), 0.0f);
        const float ground = LengthXZ(toward);
        // Height is left out of the angle, and a player straight above or below counts as ahead.
        // With a half-angle of 60 degrees the limit is 0.5, so a player 70 degrees off, at about
        // 0.34, is missed.
        const float cosine = ground > 0.0f ? (facing.x * toward.x + facing.z * toward.z) / ground : 1.0f;
        if (cosine < static_cast<float>(std::cos(Radians(sightAngle)))) return;
    }
    if (!arena.LineClear(eye, target)) return;
    sees_ = true;
    lastSeen_ = now_;
    // The feet rather than the eye, because a chase uses this as its path goal.
    lastKnown_ = playerFeet;
    knowsWhere_ = true;
}

EnemyReflexes EnemyNpc::Reflexes() const {
    // Filled by position, so the order must match the fields of EnemyReflexes. The enemy has no
    // giving-up time of its own and takes the default.
    return {reactionTime, attackRange, meleeRange, coverSeconds, EnemyReflexes{}.giveUpSeconds};
}

EnemySenses EnemyNpc::Senses() const {
    EnemySenses s;
    s.alive = alive;
    s.playerAlive = playerPart_ == nullptr || !playerPart_->IsDead();
    s.seesPlayer = sees_;
    s.heardNoise = heard_;
    // Measured against the hit points at the start: 100 with a share of 0.4 gives a threshold of
    // 40.
    s.hurt = coverHealth > 0.0f && hitPoints <= coverHealth * startHitPoints_;
    s.coverReady = now_ >= coverReadyAt_;
    s.hasPatrol = !patrol.empty();
    // The check on needPlan_ matters after a new goal is set: the corner counters still describe
    // the old path and would report an arrival. A path that stops short of its goal counts as
    // arrived too.
    s.atDestination = planned_ && !needPlan_ && cornerIndex_ >= cornerCount_;
    s.playerDistance = playerDistance_;
    s.secondsInState = stateSeconds_;
    s.secondsSinceSeen = static_cast<float>(now_ - lastSeen_);
    return s;
}

void EnemyNpc::Decide() {
    const EnemyReflexes reflexes = Reflexes();
    for (int i = 0; i < kMaxStateSwitches; ++i) {
        // Senses are gathered anew on each pass because Enter changes them. A hurt shooter that
        // finds no cover goes from Attack to Cover and back to Attack in one frame, and then
        // stays, as cover is no longer ready.
        const EnemyState next = NextEnemyState(state_, Senses(), reflexes);
        if (next == state_) break;
        log_.Add(GetEngine().FrameCount(), state_, next);
        state_ = next;
        // Reset before Enter, which may set it again when no cover is found.
        stateSeconds_ = 0.0f;
        Enter(next);
    }
    // A noise or hit counts for one decision; one that arrives after this waits for the next
    // frame.
    heard_ = false;
}

void EnemyNpc::Enter(EnemyState state) {
    switch (state) {
        case EnemyState::Idle:
            cornerCount_ = cornerIndex_ = 0;
            needPlan_ = planned_ = false;
            break;
        case EnemyState::Patrol:
            // The index is kept through a fight, so the enemy resumes toward the stop it was
            // heading for. The modulo keeps it valid if the route has become shorter.
            if (!patrol.empty()) PlanTo(patrol[patrolIndex_ % patrol.size()]);
            break;
        case EnemyState::Alerted:
            if (knowsWhere_) Face(lastKnown_);
            break;
        case EnemyState::Chase:
            PlanTo(knowsWhere_ ? lastKnown_ : player_->Feet());
            break;
        case EnemyState::Attack:
            // The first shot is due in this same frame, whereas a first strike waits a full melee
            // interval.
            attackCooldown_ = 0.0f;
            break;
        case EnemyState::Melee:
            meleeTimer_ = 0.0f;
            break;
        case EnemyState::Cover: {
            // Set before the search, so a failed one also has to wait and the enemy does not try
            // for cover again every frame.
            coverReadyAt_ = now_ + kCoverRetrySeconds;
            const std::optional<Vec3> spot = arena_->FindCover(Feet(), player_->Eye(), kCoverSearchRadius);
            if (spot) {
                PlanTo(*spot);
            } else {
                // Nowhere to hide: the next choice goes back to the fight.
                stateSeconds_ = coverSeconds;
            }
            break;
        }
        case EnemyState::Dead: break;
    }
}

void EnemyNpc::Act(float deltaTime) {
    switch (state_) {
        case EnemyState::Idle:
        case EnemyState::Dead: return;
        case EnemyState::Patrol:
            if (patrol.empty()) return;
            // A partial or empty path also ends here, so a stop out of reach is passed over.
            if (planned_ && !needPlan_ && cornerIndex_ >= cornerCount_) {
                patrolIndex_ = (patrolIndex_ + 1) % patrol.size();
                PlanTo(patrol[patrolIndex_]);
            }
            FollowPath(walkSpeed, deltaTime);
            return;
        case EnemyState::Alerted:
            if (knowsWhere_) Face(lastKnown_);
            return;
        case EnemyState::Chase: {
            const Vec3 target = sees_ ? player_->Feet() : lastKnown_;
            // Compared with the goal of the current path, so small steps by the player add up
            // until they exceed the distance.
            if (DistanceXZ(target, pathGoal_) > kReplanDistance && now_ - lastPlan_ >= kReplanSeconds) PlanTo(target);
            FollowPath(runSpeed, deltaTime);
            return;
        }
        case EnemyState::Attack:
            Face(player_->Feet());
            attackCooldown_ -= deltaTime;
            if (attackCooldown_ <= kTimeSlack && sees_) {
                // Added rather than assigned, so the overshoot carries over: at -0.01 with an
                // interval of 1.2 the next wait is 1.19.
                attackCooldown_ += std::max(fireInterval, kTimeSlack);
                Shoot();
            }
            // While the player is out of view the cooldown rests at 0, so waiting does not save up
            // shots.
            if (attackCooldown_ < 0.0f) attackCooldown_ = 0.0f;
            return;
        case EnemyState::Melee:
            Face(player_->Feet());
            meleeTimer_ += deltaTime;
            // The remainder is kept: at 1.02 with an interval of 1, 0.02 counts toward the next
            // strike.
            if (meleeTimer_ + kTimeSlack >= meleeInterval) {
                // One strike a frame at most, so a zero interval cannot loop.
                meleeTimer_ = std::max(0.0f, meleeTimer_ - std::max(meleeInterval, 0.0f));
                Strike();
            }
            return;
        case EnemyState::Cover:
            FollowPath(runSpeed, deltaTime);
            if (cornerIndex_ >= cornerCount_) Face(player_->Feet());
            return;
    }
}

// ---------------------------------------------------------------- moving

void EnemyNpc::PlanTo(const Vec3& goal) {
    pathGoal_ = goal;
    // The old corners are not walked any further: FollowPath stands still until the new plan is
    // granted. Several goals set in one frame cost one search, for the last.
    needPlan_ = true;
}

void EnemyNpc::FollowPath(float speed, float deltaTime) {
    if (needPlan_) {
        bool complete = false;
        const std::optional<std::size_t> count = arena_->PlanPath(Feet(), pathGoal_, corners_, complete);
        if (!count) return;  // no search left this frame: wait for the next
        needPlan_ = false;
        planned_ = true;
        lastPlan_ = now_;
        cornerCount_ = *count;
        cornerIndex_ = 0;
    }
    Vec3 feet = Feet();
    float step = std::max(speed, 0.0f) * deltaTime;
    bool moved = false;
    while (step > 0.0f && cornerIndex_ < cornerCount_) {
        const Vec3 corner = corners_[cornerIndex_];
        const float left = Distance(feet, corner);
        // One frame may pass several corners: with a step of 0.5 and a corner 0.2 away, 0.3 is
        // left for the next. A corner at distance 0 is taken here, so the division below never has
        // a zero divisor.
        if (left <= step) {
            feet = corner;
            step -= left;
            ++cornerIndex_;
        } else {
            // SetFeet below poses the body once, turned and moved.
            TurnToward(corner);
            feet += (corner - feet) * (step / left);
            step = 0.0f;
        }
        moved = true;
    }
    if (moved) SetFeet(feet);
    if (cornerIndex_ >= cornerCount_ && DistanceXZ(feet, pathGoal_) > kArrivalDistance && planned_) {
        // The path ended short of the goal (a partial path): stand there until the next plan.
        cornerCount_ = cornerIndex_;
    }
}

bool EnemyNpc::TurnToward(const Vec3& point) {
    // Facing a target that has not moved: nothing to turn, and nothing to tell the arena.
    if (!heading_.TurnToward(point - Feet())) return false;
    Node().rotation.y = heading_.Degrees();
    return true;
}

void EnemyNpc::Face(const Vec3& point) {
    if (TurnToward(point) && slot_ >= 0) arena_->PoseEnemy(slot_, Feet(), heading_.Degrees());
}

void EnemyNpc::SetFeet(const Vec3& feet) {
    Node().position = feet - parentOffset_;
    Node().rotation.y = heading_.Degrees();
    if (slot_ >= 0) arena_->PoseEnemy(slot_, feet, heading_.Degrees());
}

// ---------------------------------------------------------------- fighting

void EnemyNpc::Shoot() {
    ++shotsFired_;
    const Vec3 eye = Feet() + Vec3{0.0f, kEyeHeight, 0.0f};
    // Made before the roll, so a miss is heard as well.
    arena_->MakeNoise(eye, kShotNoiseRadius);
    if (CombatSounds* sounds = sounds_.Get()) sounds->PlayAt(sounds->enemyShotAudioClip, eye);
    // The line was clear when it last looked, an instant ago: the shot goes where it saw.
    const float chance = HitChance(playerDistance_, player_->IsMoving());
    if (!GetEngine().GetRandom().Chance(chance)) return;
    if (FpsPlayer* part = playerPart_.Get()) part->ApplyDamageFrom(damage, eye);
}

void EnemyNpc::Strike() {
    // There is no roll and no distance test here: Decide has already left Melee this frame if the
    // player is beyond the melee range plus its slack, 2.3 by default.
    if (FpsPlayer* part = playerPart_.Get()) part->ApplyDamageFrom(meleeDamage, Feet() + Vec3{0.0f, kChestHeight, 0.0f});
}

}  // namespace combat
