#include "frontend/RotateThis.h"

#include "platform/engine/SceneNode.h"

// The engine keeps an object's rotation as Euler degrees per axis, so the turn is added per
// axis: exact for a spin about one axis, which is what the designers put this on.
void RotateThis::OnUpdate(float deltaTime) {
    const float scale = deltaTime * SpeedOfRotation;
    platform::Vec3& rotation = Node().rotation;
    rotation.x += Angles.x * scale;
    rotation.y += Angles.y * scale;
    rotation.z += Angles.z * scale;
}
