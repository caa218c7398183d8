#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/CanvasLayout.h"
#include "platform/engine/Math.h"

class Canvas2D;
class GlDevice;
class GlTexture;
namespace platform {
class Engine;
class SceneNode;
}  // namespace platform
class FontLibrary;
class SpriteLibrary;
class UiInput;

// Draws the UI objects of the loaded scenes from their rectangles, in drawing order: images
// (sprite tinted by the colour, or a flat block of the colour; filled images up to their fill
// amount, left to right), texts (wrapped, at their font size, colour and alignment), buttons
// (hovered, pressed, focused and not-interactable looks) and sliders (track, fill and knob).
// It draws on the frame's Canvas2D; rendered lines of text are kept as pictures while used.
class UiRenderer {
public:
    UiRenderer(const GlDevice& device, Canvas2D& canvas, FontLibrary& fonts, SpriteLibrary& sprites);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `input` may be null (no pointer: a screenshot). `elsewhere`, when given, is an object the
    // front end draws itself (the HUD's hit marker, shown at a hit): it is left out.
    void Draw(const platform::Engine& engine, const CanvasLayout& layout, const UiInput* input,
              const platform::SceneNode* elsewhere = nullptr);

    // Text in a box on the screen, for the window's own overlays.
    void DrawText(const std::string& text, const Box& screenBox, int pixels, platform::Color color, int alignment);
    void FillBox(const Box& screenBox, platform::Color color);
    void OutlineBox(const Box& screenBox, platform::Color color, float thickness);

    // What failed while drawing (a font size, a text, a GL error), one line each; cleared by
    // the caller.
    [[nodiscard]] std::vector<std::string>& Problems() { return problems_; }

private:
    struct CachedText {
        std::unique_ptr<GlTexture> texture;
        int w = 0;
        int h = 0;
        std::uint64_t lastUsed = 0;
    };

    void DrawNode(const platform::SceneNode& node, const Box& canvasBox, const CanvasLayout& layout, const UiInput* input);
    void DrawImage(const platform::SceneNode& node, const Box& box, platform::Color tint);
    void DrawSliced(const GlTexture& texture, const Box& box, float shownWidth, platform::Color tint);
    void DrawSlider(const platform::SceneNode& node, const Box& box, bool dragging);
    CachedText* Line(const std::string& line, int pixels);
    void SweepTexts();

    const GlDevice& device_;
    Canvas2D& canvas_;
    FontLibrary& fonts_;
    SpriteLibrary& sprites_;
    std::map<std::string, CachedText> texts_;
    std::uint64_t drawCount_ = 0;
    float scaleHint_ = 1.0f;  // the canvas's scale on the output, for sliced edges
    std::vector<std::string> problems_;
};
