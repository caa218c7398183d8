#pragma once

#include "platform/engine/Math.h"
#include "platform/world/Layer.h"

namespace platform::world {

// The nearest thing a ray or a swept shape met.
struct RayHit {
    float distance = 0.0f;  // how far the ray, or the swept shape's origin, travelled from its start
    Vec3 point;             // where the surface was touched
    Vec3 normal;            // unit normal of that surface, facing the side the query came from
    Layer layer = Layer::Geometry;
    int owner = -1;  // the owner given to the body (an enemy index); -1 for geometry
    int part = -1;   // the body part given to the body; -1 for geometry
};

}  // namespace platform::world
