#pragma once

// Private to the world library: the one place where our vectors meet Bullet's.
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/engine/Math.h"

namespace platform::world::library {

[[nodiscard]] inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
[[nodiscard]] inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// A pose turned by `yawDegrees` about the vertical axis: local +z goes to DirectionFromAngles(yaw, 0).
[[nodiscard]] inline btTransform PoseOf(const Vec3& center, float yawDegrees) {
    const btScalar half = btRadians(yawDegrees) * btScalar(0.5);
    return btTransform(btQuaternion(0, btSin(half), 0, btCos(half)), ToBullet(center));
}

}  // namespace platform::world::library
