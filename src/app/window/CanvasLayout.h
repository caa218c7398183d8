#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/ui/CanvasBox.h"

namespace platform {
class Engine;
class SceneNode;
}  // namespace platform

// A rectangle in pixels or on the reference canvas: top-left corner and size.
using Box = platform::CanvasBox;

// Where the UI lies on the 1280 x 720 reference canvas, and how the canvas sits in a window
// of another size (scaled to fit, centred, the rest left as bars).
class CanvasLayout {
public:
    static constexpr float kWidth = 1280.0f;
    static constexpr float kHeight = 720.0f;

    // The canvas scaled into an output of w x h pixels.
    static CanvasLayout Fit(int outputWidth, int outputHeight);

    [[nodiscard]] float Scale() const { return scale_; }
    [[nodiscard]] Box ToScreen(const Box& canvasBox) const;
    [[nodiscard]] platform::Vec2 ToCanvas(float screenX, float screenY) const;
    [[nodiscard]] Box CanvasOnScreen() const { return ToScreen({0.0f, 0.0f, kWidth, kHeight}); }

    // The rectangle of a child laid out by `rect` inside its parent's box.
    [[nodiscard]] static Box Place(const platform::RectLayout& rect, const Box& parent);
    // A node's box on the canvas: objects without a rectangle take their parent's (the whole
    // canvas at the top).
    [[nodiscard]] static Box BoxOf(const platform::SceneNode& node);

    // Visits every active object of the loaded scenes in drawing order (the active scene, then
    // the persistent objects, which lie on top), each with its canvas box; an inactive object
    // hides its whole subtree.
    static void VisitVisible(const platform::Engine& engine,
                             const std::function<void(const platform::SceneNode&, const Box&)>& visit);

private:
    float scale_ = 1.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
};
