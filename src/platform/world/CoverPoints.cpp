#include "platform/world/CoverPoints.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/world/NavMesh.h"
#include "platform/world/NavQuery.h"

namespace platform::world {

namespace {

// Gap beyond the agent radius between a face and the spot in front of it, metres.
constexpr float kStandOff = 0.15f;
// Spots along a long face are about this far apart, metres.
constexpr float kSpacing = 1.5f;
// Farthest the mesh may lie, across the ground, from where a spot should be; farther, the ground
// in front of the face is not walkable there (another solid, an edge), metres.
constexpr float kSnapReach = 0.35f;

struct Face {
    Vec3 localNormal;  // in the solid's own frame
    float halfDepth;   // distance from the centre to the face along its normal
    float halfLength;  // half the face's extent across the normal
};

void AddFaceSpots(const Solid& solid, const Face& face, const NavQuery& query, std::vector<CoverPoint>& out) {
    const NavSettings& settings = query.Mesh().Settings();
    const Vec3 half = solid.size * 0.5f;
    const Vec3 localAcross{face.localNormal.z, 0.0f, -face.localNormal.x};
    const Vec3 normal = Normalized(ToWorld(solid, face.localNormal) - solid.center);
    const float top = solid.center.y + half.y;
    const float standOff = settings.agentRadius + kStandOff;
    const int spots = std::max(1, static_cast<int>(std::lround(2.0f * face.halfLength / kSpacing)));
    const Vec3 searchExtents{kSnapReach, settings.agentMaxClimb, kSnapReach};
    for (int i = 0; i < spots; ++i) {
        const float along = (2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(spots) - 1.0f) * face.halfLength;
        const Vec3 local = face.localNormal * face.halfDepth + localAcross * along + Vec3{0.0f, -half.y, 0.0f};
        const Vec3 ideal = ToWorld(solid, local) + normal * standOff;
        const std::optional<NavPoint> onMesh = query.Locate(ideal, searchExtents);
        if (!onMesh || DistanceXZ(onMesh->position, ideal) > kSnapReach) continue;
        const float height = top - onMesh->position.y;
        if (height < kCrouchCoverHeight) continue;
        out.push_back({onMesh->position, normal,
                       height >= kStandingCoverHeight ? CoverPoint::Kind::High : CoverPoint::Kind::Low});
    }
}

}  // namespace

std::vector<CoverPoint> FindCoverPoints(std::span<const Solid> solids, const NavQuery& query) {
    std::vector<CoverPoint> points;
    for (const Solid& solid : solids) {
        if (solid.size.y < kCrouchCoverHeight) continue;
        const Vec3 half = solid.size * 0.5f;
        if (solid.shape == Solid::Shape::Ramp) {
            // Only a ramp's high end is a wall; its sides slope down to nothing.
            AddFaceSpots(solid, {{0, 0, 1}, half.z, half.x}, query, points);
            continue;
        }
        AddFaceSpots(solid, {{0, 0, 1}, half.z, half.x}, query, points);
        AddFaceSpots(solid, {{0, 0, -1}, half.z, half.x}, query, points);
        AddFaceSpots(solid, {{1, 0, 0}, half.x, half.z}, query, points);
        AddFaceSpots(solid, {{-1, 0, 0}, half.x, half.z}, query, points);
    }
    return points;
}

}  // namespace platform::world
