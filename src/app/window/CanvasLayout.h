#pragma once

#include <functional>

#include "platform/engine/Math.h"

namespace platform {
class Engine;
class SceneNode;
}  // namespace platform

// A rectangle in pixels: top-left corner and size.
struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    [[nodiscard]] bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    [[nodiscard]] float CentreX() const { return x + w / 2.0f; }
    [[nodiscard]] float CentreY() const { return y + h / 2.0f; }
    friend bool operator==(const Box&, const Box&) = default;
};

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
