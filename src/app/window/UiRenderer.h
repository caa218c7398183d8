#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/window/CanvasLayout.h"
#include "platform/engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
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
class UiRenderer {
public:
    UiRenderer(SDL_Renderer& renderer, FontLibrary& fonts, SpriteLibrary& sprites);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `input` may be null (no pointer: a screenshot).
    void Draw(const platform::Engine& engine, const CanvasLayout& layout, const UiInput* input);

    // Text in a box on the screen, for the window's own overlays.
    void DrawText(const std::string& text, const Box& screenBox, int pixels, platform::Color color, int alignment);
    void FillBox(const Box& screenBox, platform::Color color);
    void OutlineBox(const Box& screenBox, platform::Color color, float thickness);

    // SDL calls that failed while drawing, one line each; cleared by the caller.
    [[nodiscard]] std::vector<std::string>& Problems() { return problems_; }

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::uint64_t lastUsed = 0;
    };

    void DrawNode(const platform::SceneNode& node, const Box& canvasBox, const CanvasLayout& layout, const UiInput* input);
    void DrawImage(const platform::SceneNode& node, const Box& box, platform::Color tint);
    void DrawSliced(SDL_Texture* texture, int tw, int th, const Box& box, float shownWidth);
    void DrawSlider(const platform::SceneNode& node, const Box& box, bool dragging);
    CachedText* Line(const std::string& line, int pixels);
    void Check(int result, const char* what);
    void SweepTexts();

    SDL_Renderer& renderer_;
    FontLibrary& fonts_;
    SpriteLibrary& sprites_;
    std::map<std::string, CachedText> texts_;
    std::uint64_t drawCount_ = 0;
    float scaleHint_ = 1.0f;  // the canvas's scale on the output, for sliced edges
    std::vector<std::string> problems_;
};
