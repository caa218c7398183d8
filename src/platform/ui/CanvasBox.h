#pragma once

#include "platform/engine/Math.h"

namespace platform {

class SceneNode;

// A rectangle: top-left corner and size, on the 1280 x 720 reference canvas or, drawn, in pixels.
struct CanvasBox {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    [[nodiscard]] bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    [[nodiscard]] float CentreX() const { return x + w / 2.0f; }
    [[nodiscard]] float CentreY() const { return y + h / 2.0f; }
    friend bool operator==(const CanvasBox&, const CanvasBox&) = default;

    // The rectangle of a child laid out by `rect` inside its parent's box.
    [[nodiscard]] static CanvasBox Place(const RectLayout& rect, const CanvasBox& parent);
    // A node's box on the reference canvas, as every front end lays it out: objects without a
    // rectangle take their parent's (the whole canvas at the top).
    [[nodiscard]] static CanvasBox Of(const SceneNode& node);
};

}  // namespace platform
