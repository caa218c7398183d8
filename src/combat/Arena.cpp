#include "combat/Arena.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "combat/enemies/EnemyNpc.h"
#include "platform/content/SceneCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/kit/SolidPiece.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/KitGeometry.h"
#include "platform/world/NavigationCache.h"
#include "platform/world/PhysicalWorld.h"

namespace combat {

using platform::SolidPiece;
using platform::BodyPart;
using platform::Distance;
using platform::DistanceXZ;
using platform::Dot;
using platform::Engine;
using platform::Normalized;
using platform::Quoted;
using platform::Radians;
using platform::SceneCheck;
using platform::SceneNode;
using platform::TurnedOffset;
using platform::Vec3;
using platform::WorldPosition;
namespace world = platform::world;

namespace {

// Cover spots tried, nearest first, before the search gives up: each try casts a ray.
constexpr std::size_t kCoverCandidates = 8;
// Heights above a cover spot that must be hidden from the threat: a crouch behind low cover,
// the chest behind high cover.
constexpr float kLowCoverHeight = 0.8f;
constexpr float kHighCoverHeight = EnemyNpc::kChestHeight;
// How the enemies' navigation mesh is built: a cell of 0.25 m keeps a level's build to a few
// milliseconds; the grid rounds the radius up to two cells, so the mesh keeps 0.5 m off the
// walls, room for an enemy's body (0.3 either side) where a path cuts a corner.
world::NavSettings EnemyNavigation() {
    world::NavSettings settings;
    settings.cellSize = 0.25f;
    settings.cellHeight = 0.1f;
    settings.agentRadius = 0.4f;
    return settings;
}

// How far from a point the mesh is looked for, across and up or down.
constexpr Vec3 kMeshSearch{2.0f, 2.5f, 2.0f};

// The navigation the application shares between its games, if it does (see
// world::NavigationCache).
world::NavigationCache* SharedNavigation(const Engine& engine) {
    return engine.GetServices().Find<world::NavigationCache>();
}
// This engine's own, for an application that shares none: a level played again, or its scene
// loaded again, builds its mesh no more.
struct OwnNavigation : world::NavigationCache {};

}  // namespace

Arena::Arena() = default;
Arena::~Arena() = default;

Arena* Arena::Active(const Engine& engine) { return engine.GetServices().Find<Arena>(); }

Arena* Arena::Of(const SceneNode& node) {
    for (const SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        if (Arena* arena = n->GetComponent<Arena>()) return arena;
    }
    return Active(node.GetEngine());
}

namespace {

// The world of the solids, on the navigation the application shares between its games if it
// does, else on this engine's own.
std::shared_ptr<world::PhysicalWorld> BuildWorld(Engine& engine, std::vector<world::Solid> solids) {
    world::NavigationCache* shared = SharedNavigation(engine);
    world::NavigationCache& cache = shared != nullptr ? *shared : engine.GetServices().FindOrMake<OwnNavigation>();
    world::PhysicalWorld::Navigation navigation = cache.Get(solids, EnemyNavigation());
    return std::make_shared<world::PhysicalWorld>(std::move(solids), std::move(navigation));
}

}  // namespace

void Arena::Adopt(std::shared_ptr<world::PhysicalWorld> built) { world_ = std::move(built); }

namespace {

std::string PointText(const Vec3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

struct Spawn {
    const SceneNode* node = nullptr;
    Vec3 feet;
    std::string what;
};

void CollectEnemySpawns(const SceneNode& node, std::vector<Spawn>& out, std::vector<const EnemyNpc*>& enemies) {
    for (const auto& child : node.Children()) {
        if (const auto* enemy = child->GetComponent<EnemyNpc>()) {
            out.push_back({child.get(), WorldPosition(*child), "enemy " + Quoted(child->Name())});
            enemies.push_back(enemy);
        }
        CollectEnemySpawns(*child, out, enemies);
    }
}

}  // namespace

namespace {
// Every number the check of a level reads: its solids, its spawns, its enemies' routes.
std::vector<float> CheckKey(const std::vector<world::Solid>& solids, const std::vector<Spawn>& spawns,
                            const std::vector<const EnemyNpc*>& enemies) {
    std::vector<float> key;
    auto add = [&key](const Vec3& v) { key.insert(key.end(), {v.x, v.y, v.z}); };
    for (const world::Solid& solid : solids) {
        key.push_back(solid.shape == world::Solid::Shape::Ramp ? 1.0f : 0.0f);
        add(solid.center);
        add(solid.size);
        key.push_back(solid.yawDegrees);
    }
    key.push_back(static_cast<float>(spawns.size()));
    for (const Spawn& spawn : spawns) add(spawn.feet);
    for (const EnemyNpc* enemy : enemies) {
        key.push_back(static_cast<float>(enemy->patrol.size()));
        for (const Vec3& point : enemy->patrol) add(point);
    }
    return key;
}
}  // namespace

void Arena::CheckLevel(Arena& arena, const SceneCheck& at) {
    const SceneNode& root = arena.Node();
    std::vector<world::Solid> solids = SolidPiece::SolidsUnder(root);
    std::vector<Spawn> spawns;
    const SceneNode* start = root.FindChild(kPlayerStartName);
    if (start != nullptr) spawns.push_back({start, WorldPosition(*start), "the player's start"});
    std::vector<const EnemyNpc*> enemies;
    CollectEnemySpawns(root, spawns, enemies);
    // The same level checked before passes again; its world is built when it is played.
    world::NavigationCache* shared = SharedNavigation(root.GetEngine());
    std::vector<float> key;
    if (shared != nullptr) {
        key = CheckKey(solids, spawns, enemies);
        if (shared->Passed(key)) return;
    }

    std::shared_ptr<world::PhysicalWorld> built;
    try {
        built = BuildWorld(root.GetEngine(), std::move(solids));
    } catch (const std::exception& e) {
        at.Fail(root, std::string("the arena cannot be built: ") + e.what());
    }

    const world::CollisionWorld& collision = built->Collision();
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        const Spawn& spawn = spawns[i];
        if (collision.CapsuleOverlaps(spawn.feet, kSpawnRadius, kSpawnHeight, world::Layer::Geometry)) {
            at.Fail(*spawn.node, spawn.what + " at " + PointText(spawn.feet) + " stands inside the arena's geometry");
        }
        for (std::size_t j = 0; j < i; ++j) {
            const float apart = DistanceXZ(spawn.feet, spawns[j].feet);
            if (apart < kSpawnApart && std::abs(spawn.feet.y - spawns[j].feet.y) < kSpawnHeight) {
                at.Fail(*spawn.node, fmt::format("{} at {} overlaps {} at {} ({:.2f} apart; spawns stand at least {} apart)",
                                                 spawn.what, PointText(spawn.feet), spawns[j].what,
                                                 PointText(spawns[j].feet), apart, kSpawnApart));
            }
        }
    }
    if (start != nullptr) {
        world::NavQuery& paths = built->Paths();
        const Vec3 from = WorldPosition(*start);
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const Spawn& spawn = spawns[i + 1];
            if (!paths.Reachable(from, spawn.feet)) {
                at.Fail(*spawn.node, spawn.what + " at " + PointText(spawn.feet) +
                                         " cannot be reached from the player's start at " + PointText(from));
            }
            for (std::size_t k = 0; k < enemies[i]->patrol.size(); ++k) {
                const Vec3 point = enemies[i]->patrol[k];
                if (!paths.Reachable(from, point)) {
                    at.Fail(*spawn.node, fmt::format("point {} of the route of {}, {}, cannot be reached from the "
                                                     "player's start",
                                                     k, spawn.what, PointText(point)));
                }
            }
        }
    }
    // With shared navigation the level builds its world when it starts, whether or not this load
    // checked it: its world is then the same in every game, whichever of them checked first.
    if (shared != nullptr) {
        shared->RememberPassed(std::move(key));
        return;
    }
    arena.Adopt(std::move(built));
}

world::PhysicalWorld& Arena::World() {
    if (!world_) world_ = BuildWorld(GetEngine(), SolidPiece::SolidsUnder(Node()));
    return *world_;
}

void Arena::OnStart() {
    GetEngine().GetServices().Register<Arena>(this);
    (void)World();
}

void Arena::OnUpdate(float) { pathSearchesLeft_ = kPathSearchesPerFrame; }

// ---------------------------------------------------------------- the fight

namespace {
// Where a cast met the arena: what the shot and the sweep both answer before naming an enemy.
Arena::ShotHit ContactOf(const world::RayHit& hit) {
    Arena::ShotHit contact;
    contact.distance = hit.distance;
    contact.point = hit.point;
    contact.normal = hit.normal;
    return contact;
}
}  // namespace

std::optional<Arena::ShotHit> Arena::CastShot(const Vec3& from, const Vec3& direction, float range) {
    const Vec3 to = from + Normalized(direction) * (range > 0.0f ? range : kUnlimitedRange);
    const std::optional<world::RayHit> hit =
        World().Collision().CastRay(from, to, world::Layer::Geometry | world::Layer::Body);
    if (!hit) return std::nullopt;
    ShotHit shot = ContactOf(*hit);
    if (hit->layer == world::Layer::Body && hit->owner >= 0 && static_cast<std::size_t>(hit->owner) < enemies_.size()) {
        const EnemySlot& slot = enemies_[static_cast<std::size_t>(hit->owner)];
        shot.enemy = slot.enemy.Get();
        if (hit->part >= 0 && static_cast<std::size_t>(hit->part) < slot.parts.size()) {
            shot.part = slot.parts[static_cast<std::size_t>(hit->part)];
        }
    }
    return shot;
}

bool Arena::LineClear(const Vec3& from, const Vec3& to) { return World().Collision().LineClear(from, to); }

std::optional<Arena::ShotHit> Arena::SweepSphere(const Vec3& from, const Vec3& to, float radius) {
    const std::optional<world::RayHit> hit = World().Collision().CastSphere(from, to, radius, world::Layer::Geometry);
    if (!hit) return std::nullopt;
    return ContactOf(*hit);
}

void Arena::Blast(const Vec3& centre, float radius, float damage, SceneNode* attacker, const Vec3& attackerEye) {
    if (!(radius > 0.0f)) return;
    for (EnemySlot& slot : enemies_) {
        EnemyNpc* enemy = slot.enemy.Get();
        if (enemy == nullptr || !enemy->alive) continue;
        const Vec3 chest = slot.feet + Vec3{0.0f, EnemyNpc::kChestHeight, 0.0f};
        const float distance = Distance(centre, chest);
        if (distance > radius || !LineClear(centre, chest)) continue;
        // The part the blast reached first is the part the kill is reported on.
        std::size_t nearest = 0;
        float best = 1e30f;
        for (std::size_t i = 0; i < slot.offsets.size(); ++i) {
            const float d = Distance(centre, slot.feet + TurnedOffset(slot.offsets[i], slot.yaw));
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        const std::string part = slot.parts.empty() ? std::string("Body") : slot.parts[nearest];
        enemy->TakeHit(damage * (1.0f - distance / radius), part, Distance(attackerEye, chest), attacker, attackerEye);
    }
}

// ---------------------------------------------------------------- the enemies

int Arena::AddEnemy(EnemyNpc& enemy) {
    world::CollisionWorld& collision = World().Collision();
    const int index = static_cast<int>(enemies_.size());
    EnemySlot& slot = enemies_.emplace_back();
    slot.enemy = &enemy;
    for (const auto& child : enemy.Node().Children()) {
        const BodyPart* part = child->GetComponent<BodyPart>();
        if (part == nullptr) continue;
        const BodyPart::Box box = part->LocalBox();
        slot.bodies.push_back(collision.AddBox(box.halfExtents, world::Layer::Body, index,
                                               static_cast<int>(slot.parts.size())));
        slot.parts.push_back(part->Name());
        slot.offsets.push_back(box.center);
    }
    if (slot.bodies.empty()) {
        // An enemy without parts is still one target, hit in the body.
        const BodyPart::Box whole{{0.0f, BodyPart::kTopHeight / 2.0f, 0.0f},
                                  {BodyPart::kChestWidth / 2.0f, BodyPart::kTopHeight / 2.0f, BodyPart::kDepth / 2.0f}};
        slot.bodies.push_back(collision.AddBox(whole.halfExtents, world::Layer::Body, index, 0));
        slot.parts.emplace_back("Body");
        slot.offsets.push_back(whole.center);
    }
    return index;
}

void Arena::PoseEnemy(int index, const Vec3& feet, float yawDegrees) {
    if (index < 0 || static_cast<std::size_t>(index) >= enemies_.size()) return;
    EnemySlot& slot = enemies_[static_cast<std::size_t>(index)];
    slot.feet = feet;
    slot.yaw = yawDegrees;
    world::CollisionWorld& collision = World().Collision();
    const double yaw = Radians(yawDegrees);
    const float c = static_cast<float>(std::cos(yaw));
    const float s = static_cast<float>(std::sin(yaw));
    for (std::size_t i = 0; i < slot.bodies.size(); ++i) {
        // TurnedOffset, with the turn's sine and cosine taken once for every part.
        const Vec3& local = slot.offsets[i];
        const Vec3 offset{local.x * c + local.z * s, local.y, -local.x * s + local.z * c};
        collision.SetBodyPose(slot.bodies[i], feet + offset, yawDegrees);
    }
}

void Arena::RetireEnemy(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= enemies_.size()) return;
    world::CollisionWorld& collision = World().Collision();
    for (const world::BodyId body : enemies_[static_cast<std::size_t>(index)].bodies) collision.SetBodyEnabled(body, false);
}

std::optional<Vec3> Arena::OnMesh(const Vec3& point) {
    const std::optional<world::NavPoint> located = World().Paths().Locate(point, kMeshSearch);
    if (!located) return std::nullopt;
    return located->position;
}

std::optional<std::size_t> Arena::PlanPath(const Vec3& from, const Vec3& to, std::span<Vec3> corners, bool& complete) {
    if (pathSearchesLeft_ <= 0) return std::nullopt;
    --pathSearchesLeft_;
    complete = false;
    world::NavQuery& nav = World().Paths();
    const std::optional<world::NavPoint> start = nav.Locate(from, kMeshSearch);
    if (!start) return std::size_t{0};
    const world::NavPath path = nav.FindPath(*start, to, corners);
    complete = path.reachesEnd && !path.truncated;
    return static_cast<std::size_t>(std::max(path.cornerCount, 0));
}

std::optional<Vec3> Arena::FindCover(const Vec3& from, const Vec3& threatEye, float maxDistance) {
    // The nearest few spots within reach, then the first of them hidden from the threat.
    std::array<std::pair<float, const world::CoverPoint*>, kCoverCandidates> nearest{};
    std::size_t count = 0;
    for (const world::CoverPoint& spot : World().Cover()) {
        const float d = Distance(from, spot.position);
        if (d > maxDistance) continue;
        // The spot must put its cover between it and the threat.
        if (Dot(spot.normal, threatEye - spot.position) > 0.0f) continue;
        // Kept sorted by distance: insert, dropping the farthest once full.
        std::size_t at = std::min(count, kCoverCandidates - 1);
        if (count == kCoverCandidates && d >= nearest[at].first) continue;
        while (at > 0 && nearest[at - 1].first > d) {
            nearest[at] = nearest[at - 1];
            --at;
        }
        nearest[at] = {d, &spot};
        if (count < kCoverCandidates) ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const world::CoverPoint& spot = *nearest[i].second;
        const Vec3 hidden = spot.position + Vec3{0.0f, spot.kind == world::CoverPoint::Kind::High ? kHighCoverHeight : kLowCoverHeight, 0.0f};
        if (!LineClear(threatEye, hidden)) return spot.position;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- noises

void Arena::MakeNoise(const Vec3& position, float radius) {
    ++noiseSerial_;
    noises_[noiseSerial_ % kNoiseCapacity] = {noiseSerial_, position, radius};
}

}  // namespace combat
