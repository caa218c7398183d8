/*
 * Converts between the camera's angles, which are relative to the body, and headings in the world.
 * Reading adds the body's turn to the camera's yaw and LookAt subtracts it again, so the two must
 * stay in step. AimAt goes through LookAt, measuring from the eye rather than the feet.
 */
#include "platform/kit/PlayerView.h"

#include <cmath>

#include "platform/engine/SceneNode.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/KitGeometry.h"

namespace platform {

float PlayerView::BodyYaw() const {
    float yaw = 0.0f;
    for (const SceneNode* n = &body_; n != nullptr; n = n->Parent()) yaw += n->rotation.y;
    return yaw;
}

float PlayerView::Yaw() const { return NormalizedDegrees(BodyYaw() + (camera_ != nullptr ? camera_->yaw : 0.0f)); }

float PlayerView::Pitch() const { return camera_ != nullptr ? camera_->pitch : 0.0f; }

Vec3 PlayerView::Forward() const { return DirectionFromAngles(Yaw(), Pitch()); }

Vec3 PlayerView::Feet() const { return WorldPosition(body_); }

Vec3 PlayerView::Eye() const {
    Vec3 eye = Feet();
    const Vec3 offset = camera_ != nullptr ? camera_->Node().position : Vec3{};
    eye.x += offset.x;
    // A camera height of exactly 0 selects the default; another value, even a negative one, is
    // used as given.
    eye.y += offset.y == 0.0f ? kDefaultEyeHeight : offset.y;
    eye.z += offset.z;
    return eye;
}

void PlayerView::Look(float horizontal, float vertical) const {
    if (camera_ != nullptr) camera_->Look(horizontal, vertical);
}

void PlayerView::LookAt(float yawDegrees, float pitchDegrees) const {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    // With the body at 90, asking for heading 30 hands the camera -60, and Yaw then gives 30
    // again.
    if (camera_ != nullptr) camera_->SetAngles(yawDegrees - BodyYaw(), pitchDegrees);
}

void PlayerView::AimAt(const Vec3& point) const {
    const Vec3 toward = point - Eye();
    // A point at the eye itself gives no direction, so the view stays as it is.
    if (Length(toward) <= 0.0f) return;
    LookAt(YawOf(toward), PitchOf(toward));
}

}  // namespace platform
