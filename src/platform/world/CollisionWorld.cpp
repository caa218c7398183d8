/*
 * Checks points, sizes and body ids, then hands each call to the implementation object that the
 * world library creates in the constructor. Because the checks come before the forwarding, a call
 * rejected here throws std::invalid_argument with no body changed. Construction has a second way
 * to fail: the library returns null and fills an error text, which becomes a std::runtime_error.
 * Once a world exists, impl_ is therefore set, and the methods use it without testing it.
 */
#include "platform/world/CollisionWorld.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/world/WorldLibrary.h"
#include "platform/world/WorldText.h"

namespace platform::world {

namespace {

void CheckPoint(const char* what, const Vec3& p) {
    if (!IsFinite(p)) throw std::invalid_argument(fmt::format("{} {} is not a finite point", what, ToText(p)));
}

void CheckSize(const char* what, float value) {
    // Negating the comparison matters: NaN compares false with everything, so it is rejected
    // together with zero and negative values. Positive infinity passes the first test and is
    // caught by the second.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        throw std::invalid_argument(fmt::format("{} {} must be above 0", what, value));
    }
}

void CheckCapsule(float radius, float height) {
    CheckSize("capsule radius", radius);
    if (!(height >= 2.0f * radius) || !std::isfinite(height)) {
        throw std::invalid_argument(
            fmt::format("a capsule of height {} is shorter than its two end caps of radius {}", height, radius));
    }
}

// The body methods call this before looking at their other arguments, so an unknown id is reported
// ahead of a bad centre or yaw.
void CheckBody(const library::Collision& world, BodyId id) {
    if (!world.Has(id)) {
        throw std::invalid_argument(fmt::format(
            "body {} (generation {}) is not in this world: removed, or from another world", id.slot, id.generation));
    }
}

}  // namespace

CollisionWorld::CollisionWorld(std::span<const Solid> solids, StaticShapes shapes) {
    CheckSolids(solids);
    std::string error;
    impl_ = library::Get().NewCollision(solids, shapes, error);
    if (!impl_) throw std::runtime_error("collision world: " + error);
}

// Defined here because the header only forward-declares library::Collision, and unique_ptr needs
// the complete type to delete it.
CollisionWorld::~CollisionWorld() = default;

BodyId CollisionWorld::AddBox(Vec3 halfExtents, Layer layer, int owner, int part) {
    CheckSize("box half extent x", halfExtents.x);
    CheckSize("box half extent y", halfExtents.y);
    CheckSize("box half extent z", halfExtents.z);
    return impl_->AddBox(halfExtents, layer, owner, part);
}

BodyId CollisionWorld::AddCapsule(float radius, float height, Layer layer, int owner, int part) {
    CheckCapsule(radius, height);
    return impl_->AddCapsule(radius, height, layer, owner, part);
}

void CollisionWorld::SetBodyPose(BodyId id, Vec3 center, float yawDegrees) {
    CheckBody(*impl_, id);
    CheckPoint("body centre", center);
    // Finiteness is the only condition on the heading; negative angles and those beyond a full
    // turn are passed on unchanged.
    if (!std::isfinite(yawDegrees)) throw std::invalid_argument(fmt::format("body yaw {} is not finite", yawDegrees));
    impl_->SetBodyPose(id, center, yawDegrees);
}

void CollisionWorld::SetBodyEnabled(BodyId id, bool enabled) {
    CheckBody(*impl_, id);
    impl_->SetBodyEnabled(id, enabled);
}

void CollisionWorld::RemoveBody(BodyId id) {
    CheckBody(*impl_, id);
    impl_->RemoveBody(id);
}

std::optional<RayHit> CollisionWorld::CastRay(Vec3 from, Vec3 to, LayerMask layers) const {
    CheckPoint("ray start", from);
    CheckPoint("ray end", to);
    return impl_->CastRay(from, to, layers);
}

bool CollisionWorld::LineClear(Vec3 from, Vec3 to) const {
    CheckPoint("sight line start", from);
    CheckPoint("sight line end", to);
    return impl_->LineClear(from, to);
}

std::optional<RayHit> CollisionWorld::CastSphere(Vec3 from, Vec3 to, float radius, LayerMask layers) const {
    CheckPoint("sphere start", from);
    CheckPoint("sphere end", to);
    CheckSize("sphere radius", radius);
    return impl_->CastSphere(from, to, radius, layers);
}

std::optional<RayHit> CollisionWorld::CastCapsule(Vec3 fromFeet, Vec3 toFeet, float radius, float height,
                                                  LayerMask layers) const {
    CheckPoint("capsule start", fromFeet);
    CheckPoint("capsule end", toFeet);
    CheckCapsule(radius, height);
    return impl_->CastCapsule(fromFeet, toFeet, radius, height, layers);
}

bool CollisionWorld::CapsuleOverlaps(Vec3 feet, float radius, float height, LayerMask layers) const {
    CheckPoint("capsule feet", feet);
    CheckCapsule(radius, height);
    return impl_->CapsuleOverlaps(feet, radius, height, layers);
}

}  // namespace platform::world
