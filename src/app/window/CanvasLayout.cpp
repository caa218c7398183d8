/*
 * Maps between the reference canvas and the output's pixels, and walks the scene trees handing
 * each active node to a callback with its canvas box. Fit sets one scale and two offsets that both
 * conversions share, while the walk works purely in canvas units.
 */
#include "app/window/CanvasLayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"

CanvasLayout CanvasLayout::Fit(int outputWidth, int outputHeight) {
    CanvasLayout layout;
    // At least one pixel each way keeps the scale above zero, since ToCanvas divides by it.
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    // The tighter axis decides: 1920 x 1200 gives min(1.5, 1.67) = 1.5, and bars of (1200 - 1080)
    // / 2 = 60 at top and bottom.
    layout.scale_ = std::min(w / kWidth, h / kHeight);
    layout.offsetX_ = (w - kWidth * layout.scale_) / 2.0f;
    layout.offsetY_ = (h - kHeight * layout.scale_) / 2.0f;
    return layout;
}

Box CanvasLayout::ToScreen(const Box& b) const {
    return {offsetX_ + b.x * scale_, offsetY_ + b.y * scale_, b.w * scale_, b.h * scale_};
}

// A point on a bar lands outside the canvas: there, y 30 becomes (30 - 60) / 1.5 = -20.
platform::Vec2 CanvasLayout::ToCanvas(float screenX, float screenY) const {
    return {(screenX - offsetX_) / scale_, (screenY - offsetY_) / scale_};
}

Box CanvasLayout::Place(const platform::RectLayout& rect, const Box& parent) { return Box::Place(rect, parent); }

Box CanvasLayout::BoxOf(const platform::SceneNode& node) { return Box::Of(node); }

namespace {
// A parent is visited before its children, so they draw over it.
void VisitTree(const platform::SceneNode& node, const Box& parent,
               const std::function<void(const platform::SceneNode&, const Box&)>& visit) {
    if (!node.ActiveSelf()) return;
    const Box box = node.hasRect ? CanvasLayout::Place(node.rect, parent) : parent;
    visit(node, box);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) VisitTree(node.Child(i), box, visit);
}
}  // namespace

void CanvasLayout::VisitVisible(const platform::Engine& engine,
                                const std::function<void(const platform::SceneNode&, const Box&)>& visit) {
    const Box canvas{0.0f, 0.0f, kWidth, kHeight};
    if (const platform::Scene* scene = engine.ActiveScene()) {
        for (std::size_t i = 0; i < scene->Roots().size(); ++i) VisitTree(*scene->Roots()[i], canvas, visit);
    }
    for (std::size_t i = 0; i < engine.PersistentRoots().size(); ++i) {
        VisitTree(*engine.PersistentRoots()[i], canvas, visit);
    }
}
