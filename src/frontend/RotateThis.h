#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

// Decoration: spins its object about its own axes by Angles × SpeedOfRotation degrees per
// second of game time, so it stands still while the time scale is 0.
class RotateThis : public platform::Component {
public:
    float SpeedOfRotation = 10.0f;
    // Degrees per second per unit of speed about x, y and z; set on the scene object.
    platform::Vec3 Angles{};

protected:
    void OnUpdate(float deltaTime) override;
};
