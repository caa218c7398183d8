#pragma once

#include <span>
#include <vector>

#include "platform/world/CoverPoint.h"
#include "platform/world/Solid.h"

namespace platform::world {

class NavQuery;

// Lowest solid, metres above the ground beside it, that hides a crouching enemy.
inline constexpr float kCrouchCoverHeight = 0.9f;
// Solids from this height up hide a standing enemy: high cover; lower ones are low cover.
inline constexpr float kStandingCoverHeight = 1.5f;

// Candidate cover along the vertical faces of the solids (a box's four sides, a ramp's high
// end): spots on the mesh a little more than the agent radius out from each face, a few along a
// long face, where the solid stands at least kCrouchCoverHeight above the ground there. Whether
// a spot hides from the player is for the enemy to ask (CollisionWorld::LineClear).
[[nodiscard]] std::vector<CoverPoint> FindCoverPoints(std::span<const Solid> solids, const NavQuery& query);

}  // namespace platform::world
