#include "app/window/EnemyFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "app/window/GlPrograms.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "platform/engine/Engine.h"
#include "platform/kit/BodyPart.h"

namespace {
using platform::Vec3;

// Ground covered by one full walk cycle (two steps), and the legs' swing at full stride.
constexpr float kStrideMetres = 1.5f;
constexpr float kSwingDegrees = 28.0f;
// Speed above which a figure walks, and how fast it eases into and out of a pose (per second).
constexpr float kWalkingSpeed = 0.3f;
constexpr float kPoseRate = 6.0f;
// How long a shot's kick and flash, and a hit's flinch and red flash, last (game seconds).
constexpr double kKickSeconds = 0.12;
constexpr double kFlashSeconds = 0.06;
constexpr double kFlinchSeconds = 0.3;
constexpr double kRedSeconds = 0.15;
// How far the body leans back at a flinch, and forward into an aimed shot (degrees).
constexpr float kFlinchDegrees = 14.0f;
constexpr float kAimLeanDegrees = 4.0f;
// Seconds of one jab of the rifle while striking.
constexpr double kJabSeconds = 0.5;
// The rifle: behind the grip, ahead of it, and its thickness; the flash at its muzzle.
constexpr float kStockLength = 0.22f;
constexpr float kBarrelLength = 0.5f;
constexpr float kFlashSize = 0.35f;
// Limb thickness, and a hit's flash colour.
constexpr float kArmHalf = 0.05f;
constexpr platform::Color kHitRed{0.85f, 0.12f, 0.08f, 1.0f};

platform::Color Mix(platform::Color a, platform::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
platform::Color Shade(platform::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A box whose own z runs from `a` to `b`, centred between them.
Mat4 Along(const Vec3& a, const Vec3& b) {
    const Vec3 z = platform::Normalized(b - a);
    Vec3 x = platform::Normalized(platform::Cross(Vec3{0.0f, 1.0f, 0.0f}, z));
    if (x == Vec3{}) x = {1.0f, 0.0f, 0.0f};
    const Vec3 y = platform::Cross(z, x);
    const Vec3 mid = (a + b) * 0.5f;
    Mat4 m;
    m.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, mid.x, mid.y, mid.z, 1};
    return m;
}
// Turns about the x axis through `pivot`.
Mat4 Hinge(const Vec3& pivot, float degrees) {
    return Mat4::Translation(pivot) * Mat4::RotationX(degrees) * Mat4::Translation(-pivot);
}

platform::BodyPart::Box BoxOf(const combat::EnemyNpc& enemy, platform::BodyPart::Kind kind) {
    for (const auto& child : enemy.Node().Children()) {
        const auto* part = child->GetComponent<platform::BodyPart>();
        if (part != nullptr && part->PartKind() == kind) return part->LocalBox();
    }
    return platform::BodyPart::SlotOf(kind);
}

float Ease(float current, float target, float dt) {
    const float k = 1.0f - std::exp(-kPoseRate * dt);
    return current + (target - current) * k;
}
}  // namespace

void EnemyFigures::Build(platform::Engine& engine, const SurfaceLooks& looks, const Vec3& eye, float reach,
                         const Vec3& right, const Vec3& up, WorldVertices& solid, WorldVertices& glow) {
    const double now = engine.Clock().Time();
    const std::vector<combat::EnemyNpc*> enemies = combat::Combatants::LevelEnemies(engine);
    if (memory_.size() != enemies.size()) memory_.resize(enemies.size());
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        combat::EnemyNpc& enemy = *enemies[i];
        Memory& m = memory_[i];
        if (m.enemy.Get() != &enemy) {
            // A new level's enemy (or the first frame): it starts as it stands.
            m = Memory{};
            m.enemy = &enemy;
            m.feet = enemy.Feet();
            m.seenAt = now;
            m.hitPoints = enemy.hitPoints;
            m.shots = enemy.ShotsFired();
        }
        const float dt = static_cast<float>(std::clamp(now - m.seenAt, 0.0, 0.25));
        m.seenAt = now;
        const Vec3 feet = enemy.Feet();
        const float moved = platform::DistanceXZ(feet, m.feet);
        m.feet = feet;
        if (dt > 0.0f) {
            m.stride = std::fmod(m.stride + moved / kStrideMetres * 360.0f, 360.0f);
            m.walking = Ease(m.walking, moved / dt > kWalkingSpeed && enemy.alive ? 1.0f : 0.0f, dt);
            const combat::EnemyState state = enemy.State();
            const bool fighting = state == combat::EnemyState::Attack || state == combat::EnemyState::Alerted ||
                                  state == combat::EnemyState::Melee;
            m.aiming = Ease(m.aiming, fighting ? 1.0f : 0.0f, dt);
        }
        if (enemy.hitPoints < m.hitPoints) m.hitAt = now;
        m.hitPoints = enemy.hitPoints;
        if (enemy.ShotsFired() != m.shots) m.shotAt = now;
        m.shots = enemy.ShotsFired();

        // A living enemy switched off by the level is not there; a dead one is deactivated and
        // lies where it fell.
        if (enemy.alive && !enemy.Node().ActiveSelf()) continue;
        if (platform::Distance(eye, feet) > reach) continue;

        Pose pose;
        pose.dead = !enemy.alive;
        pose.swing = kSwingDegrees * m.walking * static_cast<float>(std::sin(platform::Radians(m.stride)));
        pose.aim = m.aiming;
        const double sinceShot = now - m.shotAt;
        if (sinceShot >= 0.0 && sinceShot < kKickSeconds) pose.kick = static_cast<float>(1.0 - sinceShot / kKickSeconds);
        const double sinceHit = now - m.hitAt;
        if (sinceHit >= 0.0 && sinceHit < kFlinchSeconds) pose.flinch = static_cast<float>(1.0 - sinceHit / kFlinchSeconds);
        if (sinceHit >= 0.0 && sinceHit < kRedSeconds) pose.redden = 0.5f * static_cast<float>(1.0 - sinceHit / kRedSeconds);
        if (enemy.State() == combat::EnemyState::Melee) {
            pose.jab = static_cast<float>(std::max(0.0, std::sin(now / kJabSeconds * 2.0 * std::numbers::pi)));
        }
        if (pose.dead) {
            const double t = std::clamp((now - std::max(enemy.DiedAt(), 0.0)) / kFallSeconds, 0.0, 1.0);
            pose.fall = static_cast<float>(90.0 * t * t);  // it topples, gathering speed
        }

        Vec3 muzzle;
        Assemble(enemy, looks.Enemies(), pose, muzzle);
        Emit(enemy, pose, solid);
        if (!pose.dead && sinceShot >= 0.0 && sinceShot < kFlashSeconds) {
            const Mat4 place = Mat4::Translation(feet) * Mat4::RotationY(enemy.Yaw());
            glow.Puff(place.Point(muzzle), kFlashSize, right, up, {1.0f, 0.82f, 0.4f, 1.0f},
                        {GlPrograms::kPlain, 1.0f});
        }
    }
}

void EnemyFigures::Assemble(const combat::EnemyNpc& enemy, const SurfaceLooks::Uniform& look, const Pose& pose,
                            Vec3& muzzle) {
    using Kind = platform::BodyPart::Kind;
    const platform::BodyPart::Box legs = BoxOf(enemy, Kind::Legs);
    const platform::BodyPart::Box chest = BoxOf(enemy, Kind::Chest);
    const platform::BodyPart::Box head = BoxOf(enemy, Kind::Head);
    const float hip = legs.center.y + legs.halfExtents.y;
    const float shoulder = chest.center.y + chest.halfExtents.y;
    auto tint = [&](platform::Color c) { return Mix(c, kHitRed, pose.redden); };
    const int cloth = GlPrograms::kCloth;
    parts_.clear();

    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * legs.halfExtents.x * 0.5f;
        const Mat4 leg = Hinge({x, hip, 0.0f}, side * pose.swing);
        parts_.push_back({leg, {x, legs.center.y + 0.05f, 0.0f},
                          {legs.halfExtents.x * 0.46f, legs.halfExtents.y - 0.05f, legs.halfExtents.z * 0.8f},
                          tint(look.cloth), cloth});
        parts_.push_back({leg, {x, 0.07f, 0.03f}, {legs.halfExtents.x * 0.5f, 0.07f, legs.halfExtents.z}, tint(look.boots), 0});
    }

    const Mat4 body = Hinge({0.0f, hip, 0.0f}, pose.aim * kAimLeanDegrees - pose.flinch * kFlinchDegrees);
    const Vec3 c = chest.center;
    const Vec3 h = chest.halfExtents;
    parts_.push_back({body, c, h, tint(look.cloth), cloth});
    parts_.push_back({body, c + Vec3{0.0f, 0.03f, 0.0f}, h + Vec3{0.012f, -0.07f, 0.012f}, tint(look.vest), cloth});
    parts_.push_back({body, {c.x, c.y - h.y + 0.035f, c.z}, {h.x + 0.015f, 0.035f, h.z + 0.015f}, tint(Shade(look.vest, 0.7f)), 0});
    const Vec3 hc = head.center;
    const Vec3 hh = head.halfExtents;
    parts_.push_back({body, hc, hh, tint(look.skin), 0});
    parts_.push_back({body, hc + Vec3{0.0f, hh.y * 0.55f, -0.01f}, {hh.x + 0.025f, hh.y * 0.5f, hh.z + 0.025f}, tint(look.vest), 0});
    parts_.push_back({body, hc + Vec3{0.0f, 0.0f, hh.z}, {hh.x * 0.8f, 0.025f, 0.012f}, {0.08f, 0.09f, 0.1f, 1.0f}, 0});

    const Vec3 rightShoulder{h.x + 0.04f, shoulder - 0.07f, 0.0f};
    const Vec3 leftShoulder{-(h.x + 0.04f), shoulder - 0.07f, 0.0f};
    if (pose.dead) {
        // Arms flung out; the rifle lies on the ground beside the body (added in Emit).
        for (const Vec3& s : {rightShoulder, leftShoulder}) {
            const Vec3 hand = s + Vec3{s.x > 0.0f ? 0.5f : -0.5f, 0.1f, -0.1f};
            parts_.push_back({body * Along(s, hand), {}, {kArmHalf, kArmHalf, platform::Distance(s, hand) / 2.0f}, tint(look.cloth), cloth});
        }
        muzzle = {};
        return;
    }
    // The rifle: low and pointing down at ease, at the shoulder when fighting, thrust out in a
    // jab, kicked back and up by a shot.
    const float down = (1.0f - pose.aim) * 35.0f - pose.kick * 6.0f + pose.jab * 10.0f;
    const Vec3 dir{0.0f, -static_cast<float>(std::sin(platform::Radians(down))), static_cast<float>(std::cos(platform::Radians(down)))};
    const Vec3 lowGrip{0.07f, hip + 0.28f, 0.24f};
    const Vec3 aimGrip{0.09f, shoulder - 0.12f, 0.2f};
    Vec3 grip = lowGrip + (aimGrip - lowGrip) * pose.aim;
    grip.z += pose.jab * 0.3f - pose.kick * 0.05f;
    const Vec3 support = grip + dir * 0.28f + Vec3{-0.08f, 0.0f, 0.0f};
    const Mat4 rifle = body * Along(grip - dir * kStockLength, grip + dir * kBarrelLength);
    const float half = (kStockLength + kBarrelLength) / 2.0f;
    const float middle = (kBarrelLength - kStockLength) / 2.0f;  // the grip's offset from the rifle's centre, reversed
    parts_.push_back({rifle, {}, {0.03f, 0.045f, half}, look.gun, 0});
    parts_.push_back({rifle, {0.0f, -0.08f, 0.12f - middle}, {0.02f, 0.05f, 0.03f}, look.gun, 0});
    for (const auto& [s, hand] : {std::pair{rightShoulder, grip}, std::pair{leftShoulder, support}}) {
        parts_.push_back({body * Along(s, hand), {}, {kArmHalf, kArmHalf, platform::Distance(s, hand) / 2.0f + 0.03f}, tint(look.cloth), cloth});
        parts_.push_back({body, hand, {0.045f, 0.045f, 0.045f}, tint(Shade(look.boots, 1.2f)), 0});
    }
    muzzle = body.Point(grip + dir * kBarrelLength);
}

void EnemyFigures::Emit(const combat::EnemyNpc& enemy, const Pose& pose, WorldVertices& solid) {
    const Mat4 fall = Mat4::RotationX(-pose.fall);
    // Lifted by as much as the fall sinks it below its feet, so the body lies on the ground.
    float lowest = 0.0f;
    if (pose.fall > 0.0f) {
        for (const Part& part : parts_) {
            const Mat4 m = fall * part.local;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 sign{(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f, (corner & 4) != 0 ? 1.0f : -1.0f};
                const Vec3 p{part.centre.x + sign.x * part.half.x, part.centre.y + sign.y * part.half.y,
                             part.centre.z + sign.z * part.half.z};
                lowest = std::min(lowest, m.Point(p).y);
            }
        }
    }
    const Mat4 place = Mat4::Translation(enemy.Feet() + Vec3{0.0f, -lowest, 0.0f}) * Mat4::RotationY(enemy.Yaw());
    const Mat4 figure = place * fall;
    for (const Part& part : parts_) solid.Box(figure * part.local, part.centre, part.half, part.colour, {part.pattern, 0.0f});
    if (pose.dead) {
        const Mat4 ground = Mat4::Translation(enemy.Feet()) * Mat4::RotationY(enemy.Yaw());
        solid.Box(ground * Along({0.55f, 0.035f, -1.1f}, {0.75f, 0.035f, -0.45f}), {}, {0.03f, 0.035f, 0.36f},
                  {0.13f, 0.13f, 0.14f, 1.0f});
    }
}
