/*
 * Flattens the object tree under a level into a list of its pieces, then turns each into a solid,
 * keeping the list's order so that indexes match.
 */
#include "platform/kit/SolidPiece.h"

#include <cmath>

#include "platform/engine/SceneNode.h"
#include "platform/kit/KitGeometry.h"

namespace platform {

namespace {
// Depth first, a parent before its children. An inactive node returns before its children are
// visited, so its whole branch drops out.
void Collect(const SceneNode& node, std::vector<const SolidPiece*>& out) {
    if (!node.ActiveSelf()) return;
    if (const SolidPiece* piece = node.GetComponent<SolidPiece>()) out.push_back(piece);
    for (const auto& child : node.Children()) Collect(*child, out);
}
}  // namespace

std::vector<const SolidPiece*> SolidPiece::PiecesUnder(const SceneNode& levelRoot) {
    std::vector<const SolidPiece*> pieces;
    // Starts at the children: the root's own active flag and piece are not looked at.
    for (const auto& child : levelRoot.Children()) Collect(*child, pieces);
    return pieces;
}

std::vector<world::Solid> SolidPiece::SolidsUnder(const SceneNode& levelRoot) {
    std::vector<world::Solid> solids;
    for (const SolidPiece* piece : PiecesUnder(levelRoot)) {
        const SceneNode& node = piece->Node();
        world::Solid solid;
        solid.shape = piece->shape == Shape::Ramp ? world::Solid::Shape::Ramp : world::Solid::Shape::Box;
        solid.center = WorldPosition(node);
        // A mirrored scale of -2 still gives a size of 2.
        solid.size = {std::abs(node.localScale.x), std::abs(node.localScale.y), std::abs(node.localScale.z)};
        solid.yawDegrees = node.rotation.y;
        solids.push_back(solid);
    }
    return solids;
}

}  // namespace platform
