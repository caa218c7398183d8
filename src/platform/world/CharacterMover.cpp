#include "platform/world/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/world/CollisionWorld.h"
#include "platform/world/WorldText.h"

namespace platform::world {

namespace {

// Gap kept between the capsule and what it touches, so that every sweep starts outside it.
constexpr float kSkin = 0.01f;
// Surfaces met in one piece of a move before the rest of it is dropped (a corner takes two).
constexpr int kSlideIterations = 4;
// Most pieces one walk is cut into; a longer walk takes longer pieces.
constexpr int kMaxPieces = 32;
// Shortest piece, so that a steep maximum slope does not cut a walk into hundreds.
constexpr float kMinPiece = 0.1f;
// Motion shorter than this is no motion.
constexpr float kMinMove = 1e-4f;
// Cosine of the angle of approach below which a hit counts as grazing: the back-off along the
// motion stops growing there.
constexpr float kMinApproach = 0.1f;
// How far past an edge contact, toward the surface behind it, the ground probe looks down.
constexpr float kEdgeProbeInset = 0.01f;
// How far above and below that point the ground probe reaches.
constexpr float kEdgeProbeReach = 0.1f;
// Fastest fall, m/s: a walker wedged between steep faces does not build up speed forever.
constexpr float kTerminalSpeed = 50.0f;
// A surface facing down at least this much (normal y) stops a rise: a head bump.
constexpr float kCeilingNormalY = -0.3f;
// Slack on the walkable-slope test, for normals that Bullet returns a hair off.
constexpr float kSlopeSlack = 1e-4f;

void CheckFinite(const char* what, const Vec3& v) {
    if (!IsFinite(v)) throw std::invalid_argument(fmt::format("mover {} {} is not finite", what, ToText(v)));
}

// How far to go along `direction` toward a hit so that the capsule stops a skin short of the
// surface, measured across it.
float BackedOff(const RayHit& hit, const Vec3& direction) {
    const float approach = std::max(-Dot(direction, hit.normal), kMinApproach);
    return std::clamp(hit.distance - kSkin / approach, 0.0f, hit.distance);
}

}  // namespace

struct CharacterMover::Landing {
    bool hit = false;       // something is under the feet within the depth looked at
    bool walkable = false;  // and it holds the walker
    Vec3 feet;              // where the feet end, a skin above it (or where they were)
};

CharacterMover::CharacterMover(const CollisionWorld& world, const Settings& settings)
    : world_(world), settings_(settings) {
    const Settings& s = settings_;
    if (!(s.radius > 0.0f) || !std::isfinite(s.radius) || !(s.height >= 2.0f * s.radius) || !std::isfinite(s.height)) {
        throw std::invalid_argument(fmt::format(
            "a mover of radius {} and height {} is no capsule: the radius must be above 0 and the height at least "
            "twice the radius",
            s.radius, s.height));
    }
    if (!(s.stepHeight >= 0.0f && s.stepHeight < s.height)) {
        throw std::invalid_argument(
            fmt::format("mover step height {} must be from 0 up to below the height {}", s.stepHeight, s.height));
    }
    if (!(s.maxSlopeDegrees >= 0.0f && s.maxSlopeDegrees < 90.0f)) {
        throw std::invalid_argument(fmt::format("mover max slope {} must be from 0 up to below 90 degrees", s.maxSlopeDegrees));
    }
    if (!(s.gravity >= 0.0f) || !std::isfinite(s.gravity)) {
        throw std::invalid_argument(fmt::format("mover gravity {} must be 0 or more", s.gravity));
    }
    const double slope = s.maxSlopeDegrees * (std::numbers::pi / 180.0);
    minWalkableNormalY_ = static_cast<float>(std::cos(slope)) - kSlopeSlack;
    // A piece no longer than this rises at most a step height on the steepest walkable slope,
    // so stepping up before each piece carries the walker up any walkable ramp.
    const double rise = std::tan(slope);
    substep_ = rise > 0.0 ? std::max(kMinPiece, static_cast<float>(s.stepHeight / rise)) : std::numeric_limits<float>::max();
}

void CharacterMover::Move(State& state, Vec3 horizontalDelta, float dt) const {
    CheckFinite("feet", state.feet);
    CheckFinite("delta", horizontalDelta);
    if (!std::isfinite(state.verticalSpeed)) {
        throw std::invalid_argument(fmt::format("mover vertical speed {} is not finite", state.verticalSpeed));
    }
    if (!(dt >= 0.0f) || !std::isfinite(dt)) throw std::invalid_argument(fmt::format("mover time step {} must be 0 or more", dt));

    const Vec3 start = state.feet;
    const Vec3 delta{horizontalDelta.x, 0.0f, horizontalDelta.z};
    if (state.verticalSpeed > 0.0f) state.grounded = false;
    if (state.grounded) {
        state.verticalSpeed = 0.0f;
        Walk(state, delta);
    } else {
        state.verticalSpeed = std::max(state.verticalSpeed - settings_.gravity * dt, -kTerminalSpeed);
        Fall(state, delta + Vec3{0.0f, state.verticalSpeed * dt, 0.0f});
    }
    // Every sweep stops a skin short of what it meets. Should Bullet's tolerance still have let
    // the capsule into a surface, it stays where it was rather than end inside a wall.
    if (state.feet != start &&
        world_.CapsuleOverlaps(state.feet, settings_.radius, settings_.height, Layer::Geometry) &&
        !world_.CapsuleOverlaps(start, settings_.radius, settings_.height, Layer::Geometry)) {
        state.feet = start;
    }
}

void CharacterMover::Walk(State& state, Vec3 delta) const {
    const float length = LengthXZ(delta);
    if (length < kMinMove) {
        const Landing landing = Settle(state.feet, settings_.stepHeight, state.feet.y + settings_.stepHeight);
        state.feet = landing.feet;
        state.grounded = landing.walkable;
        return;
    }
    const int pieces = std::clamp(static_cast<int>(std::ceil(length / substep_)), 1, kMaxPieces);
    const Vec3 piece = delta / static_cast<float>(pieces);
    // Off the ground, the rest of the walk goes on at this height; the fall starts next move.
    auto leaveGround = [&](Vec3 feet, int piecesDone) {
        state.grounded = false;
        state.feet = Slide(feet, piece * static_cast<float>(pieces - piecesDone));
    };

    for (int i = 0; i < pieces; ++i) {
        const Vec3 before = state.feet;
        // Up by a step, across, then down onto what is there: ledges up to a step high and
        // walkable slopes are climbed, and the feet follow the ground down ramps and stairs.
        const float rise = Rise(before);
        const Vec3 across = Slide(before + Vec3{0.0f, rise, 0.0f}, piece);
        // An edge met on the way down holds the walker only if it is no higher than a step.
        const float stepTop = before.y + settings_.stepHeight + kSkin;
        Landing landing = Settle(across, rise + settings_.stepHeight, stepTop);
        if (!landing.hit) return leaveGround(across - Vec3{0.0f, rise, 0.0f}, i + 1);
        if (!landing.walkable) {
            // The step put the feet on ground too steep to hold them: walk this piece without it.
            const Vec3 flat = Slide(before, piece);
            landing = Settle(flat, settings_.stepHeight, stepTop);
            if (!landing.hit) return leaveGround(flat, i + 1);
            if (!landing.walkable) return leaveGround(landing.feet, i + 1);
        }
        state.feet = landing.feet;
        state.grounded = true;
        // Blocked: every further piece would be blocked the same way.
        if (DistanceXZ(before, state.feet) < kMinMove) return;
    }
}

void CharacterMover::Fall(State& state, Vec3 motion) const {
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = Length(remaining);
        if (length < kMinMove) return;
        const std::optional<RayHit> hit =
            world_.CastCapsule(state.feet, state.feet + remaining, settings_.radius, settings_.height, Layer::Geometry);
        if (!hit) {
            state.feet += remaining;
            return;
        }
        const Vec3 direction = remaining / length;
        const float advance = BackedOff(*hit, direction);
        state.feet += direction * advance;
        remaining = direction * (length - advance);
        if (remaining.y <= 0.0f && Supports(state.feet, *hit, std::numeric_limits<float>::max())) {
            // Landed: what is left of the motion is a walk along the ground.
            state.grounded = true;
            state.verticalSpeed = 0.0f;
            state.feet = Slide(state.feet, {remaining.x, 0.0f, remaining.z});
            return;
        }
        // Slide along the surface: down a steep slope, along a wall, under a ceiling.
        remaining -= hit->normal * std::min(0.0f, Dot(remaining, hit->normal));
        if (hit->normal.y < kCeilingNormalY && state.verticalSpeed > 0.0f) state.verticalSpeed = 0.0f;
    }
}

Vec3 CharacterMover::Slide(Vec3 feet, Vec3 delta) const {
    Vec3 remaining = delta;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = Length(remaining);
        if (length < kMinMove) break;
        const std::optional<RayHit> hit =
            world_.CastCapsule(feet, feet + remaining, settings_.radius, settings_.height, Layer::Geometry);
        if (!hit) return feet + remaining;
        const Vec3 direction = remaining / length;
        const float advance = BackedOff(*hit, direction);
        feet += direction * advance;
        // Only walls turn a walk: a slope met here counts as a wall, climbing it is Walk's step.
        const Vec3 wall = Normalized(Vec3{hit->normal.x, 0.0f, hit->normal.z});
        if (wall == Vec3{}) break;
        remaining = direction * (length - advance);
        remaining -= wall * std::min(0.0f, Dot(remaining, wall));
        remaining.y = 0.0f;
        if (Dot(remaining, delta) <= 0.0f) break;  // it would turn back: wedged in a corner
    }
    return feet;
}

CharacterMover::Landing CharacterMover::Settle(Vec3 feet, float depth, float highestEdge) const {
    Landing landing;
    landing.feet = feet;
    // Two skins further, so that a walker without a step height still finds what it hovers on.
    const Vec3 below = feet - Vec3{0.0f, depth + 2.0f * kSkin, 0.0f};
    const std::optional<RayHit> hit = world_.CastCapsule(feet, below, settings_.radius, settings_.height, Layer::Geometry);
    if (!hit) return landing;
    landing.hit = true;
    landing.feet = feet + Vec3{0.0f, -BackedOff(*hit, {0.0f, -1.0f, 0.0f}), 0.0f};
    landing.walkable = Supports(landing.feet, *hit, highestEdge);
    return landing;
}

float CharacterMover::Rise(Vec3 feet) const {
    const Vec3 top = feet + Vec3{0.0f, settings_.stepHeight, 0.0f};
    const std::optional<RayHit> hit = world_.CastCapsule(feet, top, settings_.radius, settings_.height, Layer::Geometry);
    return hit ? BackedOff(*hit, {0.0f, 1.0f, 0.0f}) : settings_.stepHeight;
}

bool CharacterMover::Walkable(const Vec3& normal) const { return normal.y >= minWalkableNormalY_; }

bool CharacterMover::Supports(const Vec3& feet, const RayHit& hit, float highestEdge) const {
    if (Walkable(hit.normal)) return true;
    // The capsule's round bottom on an edge reports a tilted normal. The edge holds the walker
    // when it lies under the bottom sphere, no higher than `highestEdge`, and the face on top of
    // it, found by looking down just past the contact, is walkable ground.
    if (hit.point.y > feet.y + settings_.radius || hit.point.y > highestEdge) return false;
    const Vec3 inward = Normalized(Vec3{hit.point.x - feet.x, 0.0f, hit.point.z - feet.z});
    if (inward == Vec3{}) return false;
    const Vec3 above = hit.point + inward * kEdgeProbeInset + Vec3{0.0f, kEdgeProbeReach, 0.0f};
    const std::optional<RayHit> face =
        world_.CastRay(above, above - Vec3{0.0f, 2.0f * kEdgeProbeReach, 0.0f}, Layer::Geometry);
    return face && Walkable(face->normal);
}

}  // namespace platform::world
