#pragma once

#include "platform/engine/Math.h"

namespace platform {

class FpsCamera;
class SceneNode;

// Where the player looks from and along: the look camera's angles, which are relative to the
// player object (the level turns that object to face its enemies), as a heading and pitch in the
// world; the eye; and turning the view to a heading or toward a point. A view of the player
// object `body` and its camera, for the current call only: it keeps neither across frames.
// Without a camera the view looks along the body's heading from the default eye height and does
// not turn.
class PlayerView {
public:
    // Eye height above the feet when the camera sits at the player object's own place.
    static constexpr float kDefaultEyeHeight = 1.6f;

    PlayerView(const SceneNode& body, FpsCamera* camera) : body_(body), camera_(camera) {}

    [[nodiscard]] Vec3 Feet() const;
    [[nodiscard]] Vec3 Eye() const;
    [[nodiscard]] Vec3 Forward() const;  // the unit view direction
    [[nodiscard]] float Yaw() const;     // heading in degrees, 0 up to 360
    [[nodiscard]] float Pitch() const;   // degrees, positive looks up

    // Turns the camera by look input (mouse or finger travel), scaled by its sensitivity.
    void Look(float horizontal, float vertical) const;
    // Turns the view to a heading and pitch in degrees (heading 0 along +z); angles that are not
    // finite are ignored.
    void LookAt(float yawDegrees, float pitchDegrees) const;
    // Turns the view at once toward a point of the world.
    void AimAt(const Vec3& point) const;

private:
    // The heading of the player object in the world: its turn and those of the objects above it.
    [[nodiscard]] float BodyYaw() const;

    const SceneNode& body_;
    FpsCamera* camera_;
};

}  // namespace platform
