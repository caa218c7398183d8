// The collision world on Bullet: the library's half of CollisionWorld.
#include "platform/world/library/BulletCollision.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/world/library/BulletMath.h"

namespace platform::world::library {

namespace {

// Collision margin of the convex pieces: Bullet's GJK needs one to be robust. A box keeps its
// outer size (its corners round by this much); a ramp's hull grows by it.
constexpr btScalar kConvexMargin = 0.01f;
// Contact depth up to which a capsule only touches what it stands on or leans against.
constexpr btScalar kTouchDepth = 0.005f;
// Pool sizes of Bullet's contact bookkeeping. Only CapsuleOverlaps uses them, a few at a time;
// Bullet's defaults (4,096 of each) would hold megabytes a phone does not need to spend.
constexpr int kManifoldPool = 64;
constexpr int kAlgorithmPool = 256;
// How far ahead, in half sizes along each axis of its motion, a moved body's box in the broad
// phase reaches: an enemy walking on re-enters the tree every few frames instead of every frame.
constexpr btScalar kBodyLookAhead = 1.0f;
// Filter bits of every layer: bodies accept any query, queries name their layers in the mask.
constexpr int kAllFilterBits = -1;
// User index of the static geometry's collision objects; bodies carry their slot.
constexpr int kGeometryIndex = -1;

int FilterBits(LayerMask mask) { return static_cast<int>(mask.Bits()); }
// The filter bit of the convex pieces kept beside the mesh for sweeps (no Layer has it).
constexpr int kSweepGeometryBit = 1 << 30;

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return info;
}

// Every query's callback: it belongs to every group, and the filter bits of the layers it asks
// for are its mask.
template <class Callback>
void AskFor(Callback& callback, int filterMask) {
    callback.m_collisionFilterGroup = kAllFilterBits;
    callback.m_collisionFilterMask = filterMask;
}

// Stops at the first hit: sight only asks whether anything is in the way.
struct AnyRayHit final : btCollisionWorld::RayResultCallback {
    explicit AnyRayHit(int filterMask) { AskFor(*this, filterMask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        m_collisionObject = result.m_collisionObject;
        m_closestHitFraction = 0;  // every later candidate is culled
        return 0;
    }
};

struct Penetration final : btCollisionWorld::ContactResultCallback {
    explicit Penetration(int filterMask) { AskFor(*this, filterMask); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !found && ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < -kTouchDepth) found = true;
        return 0;
    }
    bool found = false;
};

class BulletCollision final : public Collision {
public:
    BulletCollision(std::span<const Solid> solids, CollisionWorld::StaticShapes shapes)
        : configuration_(SmallPools()), dispatcher_(&configuration_), broadphase_(&pairs_),
          world_(&dispatcher_, &broadphase_, &configuration_) {
        // Nothing here asks for overlapping pairs: no pair bookkeeping when a body moves.
        broadphase_.m_deferedcollide = true;
        broadphase_.setVelocityPrediction(kBodyLookAhead);
        if (solids.empty()) return;
        switch (shapes) {
            case CollisionWorld::StaticShapes::TriangleMesh: BuildTriangleMesh(solids); break;
            case CollisionWorld::StaticShapes::ConvexPieces: BuildConvexPieces(solids); break;
            case CollisionWorld::StaticShapes::RaysOnMeshSweepsOnPieces:
                BuildTriangleMesh(solids);
                BuildConvexPieces(solids, kSweepGeometryBit);
                piecesForSweeps_ = true;
                break;
        }
    }

    ~BulletCollision() override {
        for (auto& object : staticObjects_) world_.removeCollisionObject(object.get());
        for (Body& body : bodies_) {
            if (body.live) world_.removeCollisionObject(body.object.get());
        }
    }

    BodyId AddBox(Vec3 halfExtents, Layer layer, int owner, int part) override {
        auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
        // The margin stays inside the box (Bullet keeps its outer size) but must not exceed it.
        box->setMargin(std::min({kConvexMargin, halfExtents.x, halfExtents.y, halfExtents.z}));
        const float across = std::hypot(halfExtents.x, halfExtents.z);
        return AddBody(std::move(box), btVector3(across, halfExtents.y, across), layer, owner, part);
    }

    BodyId AddCapsule(float radius, float height, Layer layer, int owner, int part) override {
        return AddBody(std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius),
                       btVector3(radius, height * 0.5f, radius), layer, owner, part);
    }

    bool Has(BodyId id) const override {
        return id.slot < bodies_.size() && bodies_[id.slot].live && bodies_[id.slot].generation == id.generation;
    }

    void SetBodyPose(BodyId id, Vec3 center, float yawDegrees) override {
        Body& body = bodies_[id.slot];
        body.object->setWorldTransform(PoseOf(center, yawDegrees));
        if (!body.dirty) {
            body.dirty = true;
            dirty_.push_back(id.slot);
        }
    }

    void SetBodyEnabled(BodyId id, bool enabled) override {
        Body& body = bodies_[id.slot];
        // A filter group of 0 matches no query's mask.
        body.object->getBroadphaseHandle()->m_collisionFilterGroup = enabled ? FilterBits(body.layer) : 0;
    }

    void RemoveBody(BodyId id) override {
        Body& body = bodies_[id.slot];
        if (body.dirty) std::erase(dirty_, id.slot);
        world_.removeCollisionObject(body.object.get());
        body.object.reset();
        body.shape.reset();
        body.live = false;
        ++body.generation;
        freeSlots_.push_back(id.slot);
    }

    std::optional<RayHit> CastRay(Vec3 from, Vec3 to, LayerMask layers) override {
        const float length = Distance(from, to);
        if (!(length > 0.0f) || layers.Empty()) return std::nullopt;
        Refresh(layers);
        btCollisionWorld::ClosestRayResultCallback result(ToBullet(from), ToBullet(to));
        AskFor(result, FilterBits(layers));
        world_.rayTest(result.m_rayFromWorld, result.m_rayToWorld, result);
        if (!result.hasHit()) return std::nullopt;
        return HitOn(result.m_collisionObject, result.m_closestHitFraction, length, result.m_hitPointWorld,
                     result.m_hitNormalWorld);
    }

    bool LineClear(Vec3 from, Vec3 to) override {
        if (!(Distance(from, to) > 0.0f)) return true;
        AnyRayHit result(FilterBits(Layer::Geometry));
        world_.rayTest(ToBullet(from), ToBullet(to), result);
        return !result.hasHit();
    }

    std::optional<RayHit> CastSphere(Vec3 from, Vec3 to, float radius, LayerMask layers) override {
        if (layers.Empty()) return std::nullopt;
        const btSphereShape sphere(radius);
        return Sweep(sphere, from, to, layers);
    }

    std::optional<RayHit> CastCapsule(Vec3 fromFeet, Vec3 toFeet, float radius, float height,
                                      LayerMask layers) override {
        if (layers.Empty()) return std::nullopt;
        const btCapsuleShape capsule(radius, height - 2.0f * radius);
        const Vec3 up{0.0f, height * 0.5f, 0.0f};
        return Sweep(capsule, fromFeet + up, toFeet + up, layers);
    }

    bool CapsuleOverlaps(Vec3 feet, float radius, float height, LayerMask layers) override {
        if (layers.Empty()) return false;
        Refresh(layers);
        btCapsuleShape capsule(radius, height - 2.0f * radius);
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), ToBullet(feet + Vec3{0.0f, height * 0.5f, 0.0f})));
        Penetration result(SweepMask(layers));
        world_.contactTest(&probe, result);
        return result.found;
    }

private:
    struct Body {
        std::unique_ptr<btConvexShape> shape;
        std::unique_ptr<btCollisionObject> object;
        Layer layer = Layer::Body;
        int owner = -1;
        int part = -1;
        std::uint32_t generation = 0;
        bool live = false;
        bool dirty = false;  // pose set since the broad phase last saw it
        // Half extents of the body's box in the broad phase: it holds the body at any heading,
        // so a body that only turns keeps its place in the tree.
        btVector3 reach;
    };

    void AddStatic(btCollisionShape* shape, const btTransform& pose, int group = FilterBits(Layer::Geometry)) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->setWorldTransform(pose);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setUserIndex(kGeometryIndex);
        world_.addCollisionObject(object.get(), group, kAllFilterBits);
        staticObjects_.push_back(std::move(object));
    }

    void BuildTriangleMesh(std::span<const Solid> solids) {
        mesh_ = std::make_unique<btTriangleMesh>(true, false);
        for (const Solid& solid : solids) {
            for (const Triangle& t : Triangles(solid)) {
                mesh_->addTriangle(ToBullet(t.a), ToBullet(t.b), ToBullet(t.c), false);
            }
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
        AddStatic(shape.get(), btTransform::getIdentity());
        staticShapes_.push_back(std::move(shape));
    }

    void BuildConvexPieces(std::span<const Solid> solids, int group = FilterBits(Layer::Geometry)) {
        for (const Solid& solid : solids) {
            const Vec3 half = solid.size * 0.5f;
            std::unique_ptr<btConvexShape> shape;
            if (solid.shape == Solid::Shape::Box) {
                shape = std::make_unique<btBoxShape>(ToBullet(half));
            } else {
                // The ramp's corners in its own frame: Corners() of the same ramp unturned at the origin.
                Solid local = solid;
                local.center = {};
                local.yawDegrees = 0;
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vec3& corner : Corners(local)) hull->addPoint(ToBullet(corner), false);
                hull->recalcLocalAabb();
                shape = std::move(hull);
            }
            shape->setMargin(kConvexMargin);
            AddStatic(shape.get(), PoseOf(solid.center, solid.yawDegrees), group);
            staticShapes_.push_back(std::move(shape));
        }
    }

    BodyId AddBody(std::unique_ptr<btConvexShape> shape, const btVector3& reach, Layer layer, int owner, int part) {
        std::uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(bodies_.size());
            bodies_.emplace_back();
            // SetBodyPose may list every body as moved; it must never grow the list itself.
            dirty_.reserve(bodies_.size());
        }
        Body& body = bodies_[slot];
        body.shape = std::move(shape);
        body.object = std::make_unique<btCollisionObject>();
        body.object->setCollisionShape(body.shape.get());
        body.object->setUserIndex(static_cast<int>(slot));
        body.layer = layer;
        body.owner = owner;
        body.part = part;
        body.live = true;
        body.dirty = false;
        body.reach = reach;
        world_.addCollisionObject(body.object.get(), FilterBits(layer), kAllFilterBits);
        return {slot, body.generation};
    }

    // Brings the poses set since the last query into the broad phase, for the layers asked.
    void Refresh(LayerMask layers) {
        if (dirty_.empty() || !(layers.Has(Layer::Body) || layers.Has(Layer::Player))) return;
        std::size_t kept = 0;
        for (const std::uint32_t slot : dirty_) {
            Body& body = bodies_[slot];
            if (layers.Has(body.layer)) {
                const btVector3& center = body.object->getWorldTransform().getOrigin();
                broadphase_.setAabb(body.object->getBroadphaseHandle(), center - body.reach, center + body.reach,
                                    &dispatcher_);
                body.dirty = false;
            } else {
                dirty_[kept++] = slot;
            }
        }
        dirty_.resize(kept);
    }

    RayHit HitOn(const btCollisionObject* object, btScalar fraction, btScalar length, const btVector3& point,
                 const btVector3& normal) const {
        RayHit hit;
        hit.distance = fraction * length;
        hit.point = FromBullet(point);
        hit.normal = Normalized(FromBullet(normal));
        const int index = object->getUserIndex();
        if (index != kGeometryIndex) {
            const Body& body = bodies_[static_cast<std::size_t>(index)];
            hit.layer = body.layer;
            hit.owner = body.owner;
            hit.part = body.part;
        }
        return hit;
    }

    std::optional<RayHit> Sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to, LayerMask layers) {
        const float length = Distance(from, to);
        if (!(length > 0.0f)) return std::nullopt;
        Refresh(layers);
        const btTransform start(btQuaternion::getIdentity(), ToBullet(from));
        const btTransform end(btQuaternion::getIdentity(), ToBullet(to));
        btCollisionWorld::ClosestConvexResultCallback result(start.getOrigin(), end.getOrigin());
        AskFor(result, SweepMask(layers));
        world_.convexSweepTest(&shape, start, end, result);
        if (!result.hasHit()) return std::nullopt;
        return HitOn(result.m_hitCollisionObject, result.m_closestHitFraction, length, result.m_hitPointWorld,
                     result.m_hitNormalWorld);
    }

    // The mask of a sweep or an overlap: the geometry they meet is the pieces', when kept apart.
    [[nodiscard]] int SweepMask(LayerMask layers) const {
        const int bits = FilterBits(layers);
        if (!piecesForSweeps_ || !layers.Has(Layer::Geometry)) return bits;
        return (bits & ~FilterBits(Layer::Geometry)) | kSweepGeometryBit;
    }

    bool piecesForSweeps_ = false;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btNullPairCache pairs_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;

    std::unique_ptr<btTriangleMesh> mesh_;
    std::vector<std::unique_ptr<btCollisionShape>> staticShapes_;
    std::vector<std::unique_ptr<btCollisionObject>> staticObjects_;
    std::vector<Body> bodies_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> dirty_;  // slots whose pose the broad phase has not seen yet
};

}  // namespace

std::unique_ptr<Collision> NewBulletCollision(std::span<const Solid> solids, CollisionWorld::StaticShapes shapes) {
    return std::make_unique<BulletCollision>(solids, shapes);
}

}  // namespace platform::world::library
