#include "combat/enemies/Heading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/kit/KitGeometry.h"

namespace combat {

using platform::Vec3;

namespace {
// Off the facing by less than the slack less this, a target surely needs no turn; by more than
// the slack and this, it surely needs one: both told from the direction alone. Between the two
// (rounding is a thousand times finer) the headings' angles decide, as they always did.
constexpr double kSureDegrees = 0.01;
// Their tangents, taken as the angles in radians (a little below a tangent): the first stays
// under the tangent of its angle, the second well over that of the slack.
constexpr float kSurelyFacing = static_cast<float>((Heading::kSlackDegrees - kSureDegrees) * std::numbers::pi / 180.0);
constexpr float kSurelyTurning = static_cast<float>((Heading::kSlackDegrees + kSureDegrees) * std::numbers::pi / 180.0);
}  // namespace

Heading::Heading(float degrees) : degrees_(platform::NormalizedDegrees(degrees)) {
    const Vec3 direction = platform::DirectionFromAngles(degrees_, 0.0f);
    x_ = direction.x;
    z_ = direction.z;
}

bool Heading::TurnToward(const Vec3& toward) {
    const float ground = platform::LengthXZ(toward);
    if (ground < kNearest) return false;
    const float across = std::abs(x_ * toward.z - z_ * toward.x);
    const float along = x_ * toward.x + z_ * toward.z;
    if (along > 0.0f && across < kSurelyFacing * along) return false;
    const float degrees = platform::YawOf(toward);
    if (along > 0.0f && across <= kSurelyTurning * along) {
        const float turn = std::abs(degrees - degrees_);
        if (std::min(turn, 360.0f - turn) < kSlackDegrees) return false;
    }
    degrees_ = degrees;
    x_ = toward.x / ground;
    z_ = toward.z / ground;
    return true;
}

}  // namespace combat
