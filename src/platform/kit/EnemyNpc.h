#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {

class FpsPlayer;
class SceneNode;

// An enemy of the level (on each child of a level's "LevelEnemy" object). It takes hits on its
// body parts and dies once, when its hit points reach 0: the death is reported to the level
// (FpsRigEvents::NPCDie) and the enemy's object is deactivated, staying in place among its
// siblings so that enemy indexes stay stable.
//
// Passive unless behaviourEnabled: then, every frame, it walks toward the player until within
// attackRange and, while there, hurts the player by attackDamage every attackInterval seconds.
// Both run on scaled frame time, so an enemy stands still while the clock does.
class EnemyNpc : public Component {
public:
    float hitPoints = 100.0f;
    bool alive = true;
    bool behaviourEnabled = false;
    float walkSpeed = 2.0f;       // world units per second
    float attackRange = 2.0f;     // world units from the player
    float attackDamage = 10.0f;   // per attack
    float attackInterval = 1.0f;  // seconds between attacks while in range

    // A hit of `damage` on `bodyPart` from `attacker` at `distance`. No effect on a dead enemy;
    // a negative or non-finite damage counts as 0.
    void TakeHit(float damage, const std::string& bodyPart, float distance, SceneNode* attacker);
    // Dies now, whatever the hit points: reports once, then deactivates the object.
    void Die(const std::string& hitBody, float distance, SceneNode* killBy);

    // The names of the body parts on the enemy's children, in child order.
    [[nodiscard]] std::vector<std::string> BodyPartNames() const;

protected:
    void OnUpdate(float deltaTime) override;

private:
    FpsPlayer* Target();

    Ref<FpsPlayer> target_;
    float attackTimer_ = 0.0f;  // scaled seconds spent in range since the last attack
};

}  // namespace platform
