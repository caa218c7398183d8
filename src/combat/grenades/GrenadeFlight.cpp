/*
 * Moves one grenade through a step: rolling speed is cut first, gravity then pulls on an airborne
 * one, and the step's time is spent in sweeps that end at each contact. A contact turns the
 * velocity into a bounce or starts a roll. Launch resets the state that Advance carries from step
 * to step; the caller reads FuseOut after Advance and calls End itself.
 */
#include "combat/grenades/GrenadeFlight.h"

#include <algorithm>
#include <optional>

#include "combat/Arena.h"
#include "combat/TimeSlack.h"

namespace combat {

using platform::Distance;
using platform::Dot;
using platform::LengthXZ;
using platform::Vec3;

namespace {
// How far below a rolling grenade the ground is looked for: off an edge, it falls.
constexpr float kGroundProbe = 0.05f;
// How far off a surface a bounce leaves the grenade, so that the next sweep starts clear of it.
constexpr float kBounceClearance = 1e-3f;
}  // namespace

void GrenadeFlight::Launch(const Vec3& position, const Vec3& velocity, float fuseSeconds) {
    inFlight_ = true;
    position_ = position;
    velocity_ = velocity;
    fuseLeft_ = fuseSeconds;
    bounces_ = 0;
    rolling_ = false;
}

bool GrenadeFlight::FuseOut() const { return fuseLeft_ <= kTimeSlack; }

GrenadeFlight::Heard GrenadeFlight::Advance(float deltaTime, Arena* arena, float heardSpeed) {
    Heard heard;
    if (rolling_) {
        const float speed = LengthXZ(velocity_);
        const float slower = std::max(0.0f, speed - kRollingDeceleration * deltaTime);
        velocity_ = speed > 0.0f ? Vec3{velocity_.x, 0.0f, velocity_.z} * (slower / speed) : Vec3{};
        // Rolled off an edge: it falls again.
        const bool ground =
            arena == nullptr || arena->SweepSphere(position_, position_ - Vec3{0.0f, kGroundProbe, 0.0f}, kGrenadeRadius);
        if (!ground) rolling_ = false;
    }
    // Tested again because a grenade that has just lost its ground must start falling in this same
    // step.
    if (!rolling_) velocity_.y -= kGravity * deltaTime;
    float left = deltaTime;
    for (int sweep = 0; sweep < kSweepsPerStep && left > 0.0f; ++sweep) {
        const Vec3 to = position_ + velocity_ * left;
        const float travel = Distance(position_, to);
        // With no travel there is nothing to sweep, and the division by travel below is not
        // reached.
        const std::optional<Arena::ShotHit> contact =
            arena != nullptr && travel > 0.0f ? arena->SweepSphere(position_, to, kGrenadeRadius) : std::nullopt;
        if (!contact) {
            position_ = to;
            break;
        }
        const float share = std::clamp(contact->distance / travel, 0.0f, 1.0f);
        position_ = position_ + (to - position_) * share + contact->normal * kBounceClearance;
        const float into = Dot(velocity_, contact->normal);
        const Vec3 normalPart = contact->normal * into;
        const Vec3 slidePart = velocity_ - normalPart;
        ++bounces_;
        if (!rolling_ && -into > heardSpeed) heard.at[heard.count++] = position_;
        // The speed into the surface is -into: landing at 1.5 on level ground starts a roll, while
        // landing at 4 rebounds upward at 1.4.
        if (contact->normal.y > kGroundNormalY && -into < kRollingSpeed) {
            rolling_ = true;
            velocity_ = Vec3{slidePart.x, 0.0f, slidePart.z} * kBounceFriction;
        } else {
            velocity_ = slidePart * kBounceFriction - normalPart * kBounceRestitution;
        }
        // The next sweep gets only the unspent time: contact a quarter of the way through 0.02 s
        // leaves 0.015 s.
        left *= 1.0f - share;
    }
    fuseLeft_ -= deltaTime;
    return heard;
}

}  // namespace combat
