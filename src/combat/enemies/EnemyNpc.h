#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/Arena.h"
#include "combat/enemies/EnemyBrain.h"
#include "combat/enemies/Heading.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class SceneNode;
}  // namespace platform

namespace combat {

class CombatSounds;
class FpsPlayer;
class PlayerController;

// An enemy of the level (on each child of a level's "LevelEnemy" object). It sees the player in
// a cone and range when the line between them is clear, and hears shots and blasts near it; it
// idles or walks its patrol route until then, turns toward what it noticed, and after its
// reaction time chases along the arena's navigation mesh, shoots from range while it sees the
// player (hitting less often the farther and the faster the player moves), strikes when close,
// and runs for cover when hurt. Its choices between these states are NextEnemyState's; this
// component senses, and carries out the state it is in. Everything runs on scaled game time.
//
// It takes hits on its body parts and dies once, when its hit points reach 0: the death is
// reported to the level (FpsRigEvents::NPCDie) and the enemy's object is deactivated, staying in
// place among its siblings so that enemy indexes stay stable; the body lies where it fell.
//
// An enemy outside an arena has no world to see or walk in: it stands idle.
class EnemyNpc : public platform::Component {
public:
    // --- designer-set tuning; a chapter's enemy template sets it ---
    float hitPoints = 100.0f;
    bool alive = true;
    float walkSpeed = 1.6f;      // on patrol, world units a second
    float runSpeed = 3.5f;       // chasing and running for cover
    float sightRange = 30.0f;    // farthest it sees the player
    float sightAngle = 60.0f;    // half-angle of its sight cone while calm, in degrees
    float hearingRange = 25.0f;  // farthest it hears a shot or a blast
    float reactionTime = 0.6f;   // seconds from noticing the player to acting
    float accuracy = 0.6f;       // chance a shot hits a still player at point blank
    float damage = 8.0f;         // hit points a shot that hits takes
    float fireInterval = 1.2f;   // seconds between its shots
    float attackRange = 25.0f;   // farthest it shoots from
    float meleeRange = 1.8f;     // close enough to strike
    float meleeDamage = 15.0f;   // hit points a strike takes
    float meleeInterval = 1.0f;  // seconds between strikes while close
    float coverHealth = 0.4f;    // share of its starting hit points at or below which it hides; 0 never
    float coverSeconds = 3.0f;   // seconds it stays behind cover
    std::vector<platform::Vec3> patrol;  // its route, walked in a loop; empty: it stands

    // At the attack range a shot hits this share as often as at point blank.
    static constexpr float kFarAccuracyShare = 0.3f;
    // Against a moving player a shot hits this share as often.
    static constexpr float kMovingTargetShare = 0.5f;
    // Seconds between two looks for the player (enemies look at staggered moments).
    static constexpr float kSightInterval = 0.2f;
    // Heights above the feet of the eyes, and of the chest a blast or cover is judged at.
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kChestHeight = 1.2f;
    // A chase plans a new path once its target has moved this far, and not more often.
    static constexpr float kReplanDistance = 1.5f;
    static constexpr float kReplanSeconds = 0.75f;
    // Where an enemy counts as arrived at the end of its path.
    static constexpr float kArrivalDistance = 0.6f;
    // How far it looks for cover, and how long before it will hide again.
    static constexpr float kCoverSearchRadius = 15.0f;
    static constexpr float kCoverRetrySeconds = 8.0f;
    // How far its own shots are heard by the other enemies.
    static constexpr float kShotNoiseRadius = 25.0f;
    // State changes allowed in one frame: a chain of choices settles, a loop cannot spin.
    static constexpr int kMaxStateSwitches = 3;

    // A hit of `damage` on `bodyPart` from `attacker` at `distance`; `from` is where it came from
    // (the enemy turns to it). No effect on a dead enemy; a negative or non-finite damage
    // counts as 0.
    void TakeHit(float damage, const std::string& bodyPart, float distance, platform::SceneNode* attacker,
                 std::optional<platform::Vec3> from = std::nullopt);
    // Dies now, whatever the hit points: reports once, then deactivates the object.
    void Die(const std::string& hitBody, float distance, platform::SceneNode* killBy);

    // The names of the body parts on the enemy's children, in child order.
    [[nodiscard]] std::vector<std::string> BodyPartNames() const;

    // The chance one of its shots hits the player `distance` away.
    [[nodiscard]] float HitChance(float distance, bool targetMoving) const;

    [[nodiscard]] EnemyState State() const { return state_; }
    [[nodiscard]] const EnemyStateLog& StateLog() const { return log_; }
    [[nodiscard]] bool SeesPlayer() const { return sees_; }
    [[nodiscard]] platform::Vec3 Feet() const;
    [[nodiscard]] float Yaw() const { return heading_.Degrees(); }
    // Game time of its death (the body's fall starts then); negative while alive.
    [[nodiscard]] double DiedAt() const { return diedAt_; }
    // Shots it fired and strikes it landed, for tests and the front end's feedback.
    [[nodiscard]] int ShotsFired() const { return shotsFired_; }

protected:
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    [[nodiscard]] EnemyReflexes Reflexes() const;
    [[nodiscard]] EnemySenses Senses() const;
    [[nodiscard]] bool Engaged() const;
    void Perceive();
    void Decide();
    void Enter(EnemyState state);
    void Act(float deltaTime);
    void FollowPath(float speed, float deltaTime);
    void PlanTo(const platform::Vec3& goal);
    // Turns the enemy toward the point; whether it turned. Its body is posed by the caller.
    bool TurnToward(const platform::Vec3& point);
    // Turns toward the point and poses its body there.
    void Face(const platform::Vec3& point);
    void SetFeet(const platform::Vec3& feet);
    void Shoot();
    void Strike();
    [[nodiscard]] bool Connect();

    platform::Ref<Arena> arena_;
    platform::Ref<PlayerController> player_;
    platform::Ref<FpsPlayer> playerPart_;
    platform::Ref<CombatSounds> sounds_;  // the player's: its shots are heard where the player is
    int slot_ = -1;  // its place in the arena
    // World position of its parent: the object's position is relative to it.
    platform::Vec3 parentOffset_{};
    float startHitPoints_ = 0.0f;
    EnemyState state_ = EnemyState::Idle;
    EnemyStateLog log_;
    float stateSeconds_ = 0.0f;
    double now_ = 0.0;           // game time at this frame
    double nextSight_ = 0.0;
    double lastSeen_ = -1e9;
    double lastPlan_ = -1e9;
    double coverReadyAt_ = 0.0;
    double diedAt_ = -1.0;
    bool sees_ = false;
    bool heard_ = false;
    bool knowsWhere_ = false;
    platform::Vec3 lastKnown_{};
    float playerDistance_ = 0.0f;
    std::uint64_t noiseHeard_ = 0;
    Heading heading_;
    float attackCooldown_ = 0.0f;
    float meleeTimer_ = 0.0f;
    std::size_t patrolIndex_ = 0;
    // The path being walked: straight corners from the navigation mesh.
    std::array<platform::Vec3, Arena::kMaxPathCorners> corners_{};
    std::size_t cornerCount_ = 0;
    std::size_t cornerIndex_ = 0;
    platform::Vec3 pathGoal_{};
    bool needPlan_ = false;
    bool planned_ = false;
    int shotsFired_ = 0;
};

}  // namespace combat
