#include "platform/kit/EnemyNpc.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRig.h"

namespace platform {

namespace {

// Float slack when comparing accumulated attack time with the interval, so that 60 steps of
// 1/60 s count as one second.
constexpr float kTimeSlack = 1e-4f;
// A walk that ends a hair outside the attack range counts as arrived; without it rounding could
// keep the enemy taking ever smaller steps and never attacking.
constexpr float kReachSlack = 1e-3f;

// Objects carry translations only as far as the kit is concerned: a world position is the sum of
// the positions up the parent chain, and a move of the object by d moves it by d in the world.
Vec3 WorldPosition(const SceneNode& node) {
    Vec3 sum{};
    for (const SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        sum.x += n->position.x;
        sum.y += n->position.y;
        sum.z += n->position.z;
    }
    return sum;
}

float HitDamage(float damage) { return std::isfinite(damage) && damage > 0.0f ? damage : 0.0f; }

}  // namespace

void EnemyNpc::TakeHit(float damage, const std::string& bodyPart, float distance, SceneNode* attacker) {
    if (!alive) return;
    hitPoints -= HitDamage(damage);
    if (hitPoints <= 0.0f) Die(bodyPart, distance, attacker);
}

void EnemyNpc::Die(const std::string& hitBody, float distance, SceneNode* killBy) {
    if (!alive) return;
    alive = false;
    hitPoints = 0.0f;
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

FpsPlayer* EnemyNpc::Target() {
    if (!target_) target_ = FpsRig::FindPlayerPart(GetEngine());
    return target_.Get();
}

void EnemyNpc::OnUpdate(float deltaTime) {
    if (!alive || !behaviourEnabled || !(deltaTime > 0.0f)) return;
    FpsPlayer* player = Target();
    if (player == nullptr || player->IsDead()) return;

    const Vec3 from = WorldPosition(Node());
    const Vec3 to = WorldPosition(player->Node());
    const Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float reach = std::max(attackRange, 0.0f);
    if (!std::isfinite(distance)) return;

    if (distance > reach + kReachSlack) {
        attackTimer_ = 0.0f;
        const float step = std::min(std::max(walkSpeed, 0.0f) * deltaTime, distance - reach);
        const float k = step / distance;
        SceneNode& self = Node();
        self.position.x += d.x * k;
        self.position.y += d.y * k;
        self.position.z += d.z * k;
        return;
    }
    attackTimer_ += deltaTime;
    if (attackTimer_ + kTimeSlack < attackInterval) return;
    // One attack a frame at most, so a zero interval cannot loop.
    attackTimer_ = std::max(0.0f, attackTimer_ - std::max(attackInterval, 0.0f));
    player->ApplyDamage(attackDamage);
}

}  // namespace platform
