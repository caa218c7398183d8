/*
 * Resolves a node's layout to a top-left box, working out its ancestors' boxes first, from the
 * canvas down.
 */
#include "platform/ui/CanvasBox.h"

#include "platform/engine/SceneNode.h"

namespace platform {

namespace {
// The reference canvas every UI rectangle is laid out on.
constexpr CanvasBox kCanvas{0.0f, 0.0f, 1280.0f, 720.0f};
}  // namespace

CanvasBox CanvasBox::Place(const RectLayout& rect, const CanvasBox& parent) {
    // Anchors are fractions of the parent's size: on the canvas, anchor.x 0.5 with position.x 10
    // centres at 650, so a 100-wide child starts at 600.
    const float cx = parent.x + rect.anchor.x * parent.w + rect.position.x;
    const float cy = parent.y + rect.anchor.y * parent.h + rect.position.y;
    return {cx - rect.size.x / 2.0f, cy - rect.size.y / 2.0f, rect.size.x, rect.size.y};
}

CanvasBox CanvasBox::Of(const SceneNode& node) {
    const CanvasBox parent = node.Parent() != nullptr ? Of(*node.Parent()) : kCanvas;
    return node.hasRect ? Place(node.rect, parent) : parent;
}

}  // namespace platform
