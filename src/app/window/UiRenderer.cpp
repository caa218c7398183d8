/*
 * Turns visible UI objects into tinted and textured rectangles on a Canvas2D. Draw walks the
 * objects, and DrawNode maps each box to the screen, then stacks picture, hover wash, focus
 * outline, slider and text in that order, so later parts cover earlier ones. Rendered lines of
 * text are cached by size and content, and drawCount_ is the clock that ages them: a line stays
 * while draws keep asking for it. A line that cannot be rendered is reported in problems_ and
 * skipped.
 */
#include "app/window/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "app/window/Canvas2D.h"
#include "app/window/FontLibrary.h"
#include "app/window/GlDevice.h"
#include "app/window/GlTexture.h"
#include "app/window/SpriteLibrary.h"
#include "app/window/UiInput.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace {
// Button looks: the image's colour is multiplied by these.
constexpr float kPressedShade = 0.72f;
constexpr float kDisabledShade = 0.55f;
constexpr float kDisabledAlpha = 0.6f;
// A hovered button gets a white wash of this opacity.
constexpr float kHoverWash = 0.14f;
// The focused button's outline, in canvas pixels.
constexpr float kFocusOutline = 3.0f;
const platform::Color kFocusColour{1.0f, 0.85f, 0.2f, 1.0f};
// Slider parts: the track's share of the slider's height and the knob's width to height.
constexpr float kTrackShare = 0.35f;
constexpr float kKnobAspect = 0.6f;
const platform::Color kTrackColour{0.1f, 0.12f, 0.16f, 0.9f};
const platform::Color kFillColour{0.9f, 0.48f, 0.12f, 1.0f};
const platform::Color kKnobColour{0.95f, 0.95f, 0.95f, 1.0f};
// A sliced picture's edges are drawn at this share of their size in the picture, on the canvas.
constexpr float kSliceScale = 0.5f;
// Rendered text lines unused for this many draws are dropped from the cache.
constexpr std::uint64_t kTextKeepDraws = 120;

// Alpha is left alone, so a look that should also fade has to lower it separately, as DrawNode
// does for a disabled button.
platform::Color Shade(platform::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The nearest button on this object or above it, for labels that dim with their button.
const platform::UiButton* OwningButton(const platform::SceneNode& node) {
    // The search starts at the object itself, so text placed on the button's own object counts as
    // its label too.
    for (const platform::SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        if (const auto* button = n->GetComponent<platform::UiButton>()) return button;
    }
    return nullptr;
}
}  // namespace

UiRenderer::UiRenderer(const GlDevice& device, Canvas2D& canvas, FontLibrary& fonts, SpriteLibrary& sprites)
    : device_(device), canvas_(canvas), fonts_(fonts), sprites_(sprites) {}

UiRenderer::~UiRenderer() = default;

// The count goes up before anything is drawn, so lines used now carry the new number when
// SweepTexts runs at the end. The clip is lifted before returning because the window's overlays
// are drawn on the same canvas afterwards.
void UiRenderer::Draw(const platform::Engine& engine, const CanvasLayout& layout, const UiInput* input,
                      const platform::SceneNode* elsewhere) {
    ++drawCount_;
    canvas_.Clip(layout.CanvasOnScreen());
    CanvasLayout::VisitVisible(engine, [&](const platform::SceneNode& node, const Box& box) {
        // Matched by address, so only this one object is left out; the callback returns nothing
        // and cannot stop the walk from going on below it.
        if (&node != elsewhere) DrawNode(node, box, layout, input);
    });
    canvas_.Clip(std::nullopt);
    SweepTexts();
}

void UiRenderer::DrawNode(const platform::SceneNode& node, const Box& canvasBox, const CanvasLayout& layout,
                          const UiInput* input) {
    const Box box = layout.ToScreen(canvasBox);
    // Kept for DrawSliced, which is not handed the layout but needs the scale to size its edges.
    scaleHint_ = layout.Scale();
    const auto* button = node.GetComponent<platform::UiButton>();
    if (const auto* image = node.GetComponent<platform::UiImage>()) {
        platform::Color tint = image->color;
        // Disabled is tested first, so a button that is both disabled and pressed shows only the
        // disabled look.
        if (button != nullptr && !button->interactable) {
            tint = Shade(tint, kDisabledShade);
            tint.a *= kDisabledAlpha;
        } else if (input != nullptr && input->IsPressed(button)) {
            tint = Shade(tint, kPressedShade);
        }
        DrawImage(node, box, tint);
    }
    // The wash is held back while pressed, otherwise it would lighten the darkened picture again.
    // It covers the button's whole box, even where the object has no picture.
    if (button != nullptr && button->interactable && input != nullptr && input->IsHovered(button) &&
        !input->IsPressed(button)) {
        FillBox(box, {1.0f, 1.0f, 1.0f, kHoverWash});
    }
    if (button != nullptr && input != nullptr && input->IsFocused(button)) {
        OutlineBox(box, kFocusColour, kFocusOutline * layout.Scale());
    }
    if (const auto* slider = node.GetComponent<platform::UiSlider>()) {
        DrawSlider(node, box, input != nullptr && input->IsDragging(slider));
    }
    if (const auto* text = node.GetComponent<platform::UiText>(); text != nullptr && !text->text.empty()) {
        platform::Color colour = text->color;
        if (const auto* owner = OwningButton(node); owner != nullptr && !owner->interactable) colour.a *= kDisabledAlpha;
        // Text is rendered at its final pixel size instead of being stretched: size 24 at scale
        // 0.5 gives 12 pixels. A tiny scale that rounds to 0 still asks for 1.
        const int pixels = std::max(1, static_cast<int>(std::lround(text->fontSize * layout.Scale())));
        DrawText(text->text, box, pixels, colour, text->alignment);
    }
}

// The width shown is cut to the fill share from the left, so a 200 wide box at 0.25 shows 50.
// Sliced pictures get the uncut box as well, since their edges are placed from its full width.
void UiRenderer::DrawImage(const platform::SceneNode& node, const Box& box, platform::Color tint) {
    const auto& image = *node.GetComponent<platform::UiImage>();
    const float fill = image.filled ? image.FillAmount() : 1.0f;
    if (fill <= 0.0f || tint.a <= 0.0f) return;
    Box shown = box;
    shown.w *= fill;
    const SpriteLibrary::Sprite sprite = sprites_.Find(image.sprite);
    if (const GlTexture* texture = sprite.texture) {
        if (sprite.sliced) {
            DrawSliced(*texture, box, shown.w, tint);
            return;
        }
        const float tw = static_cast<float>(texture->Width());
        // The source is cut by the same share as the target, so filling uncovers the picture
        // rather than squeezing it. A 64 wide texture at 0.25 uses its left 16 columns, and never
        // fewer than one.
        const Box source{0.0f, 0.0f, std::max(1.0f, tw * fill), static_cast<float>(texture->Height())};
        canvas_.Image(*texture, source, shown, tint);
        return;
    }
    FillBox(shown, tint);
}

// Draws the picture as a 3 by 3 grid whose corners keep their size while the middle parts stretch.
// A 64 by 64 texture has edge 16, so at scale 1 the edges are 8 wide, and a box 200 wide at x 0
// splits at 0, 8, 192 and 200.
void UiRenderer::DrawSliced(const GlTexture& texture, const Box& box, float shownWidth, platform::Color tint) {
    const int tw = texture.Width();
    const int th = texture.Height();
    // Edges keep their shape at kSliceScale of their picture size, never more than half the box.
    const int edge = std::max(1, std::min(tw, th) / 4);
    const float e = std::min({static_cast<float>(edge) * kSliceScale * scaleHint_, box.w / 2.0f, box.h / 2.0f});
    const int sx[4] = {0, edge, tw - edge, tw};
    const int sy[4] = {0, edge, th - edge, th};
    const float dx[4] = {box.x, box.x + e, box.x + box.w - e, box.x + box.w};
    const float dy[4] = {box.y, box.y + e, box.y + box.h - e, box.y + box.h};
    const float right = box.x + shownWidth;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Columns past the fill limit are dropped and the one it crosses is cut in picture and
            // target alike. With 100 of 200 shown, the middle column runs from 8 to 100, half of
            // its 184, and so takes half of its source width.
            if (dx[col] >= right) continue;
            const float x1 = std::min(dx[col + 1], right);
            // When the edges use up the whole box the middle column has no width; the small floor
            // avoids dividing by zero, and the size test below then skips the piece.
            const float share = (x1 - dx[col]) / std::max(dx[col + 1] - dx[col], 1e-3f);
            const Box source{static_cast<float>(sx[col]), static_cast<float>(sy[row]),
                             std::max(1.0f, static_cast<float>(sx[col + 1] - sx[col]) * share),
                             static_cast<float>(sy[row + 1] - sy[row])};
            const Box target{dx[col], dy[row], x1 - dx[col], dy[row + 1] - dy[row]};
            if (target.w <= 0.0f || target.h <= 0.0f) continue;
            canvas_.Image(texture, source, target, tint);
        }
    }
}

void UiRenderer::DrawSlider(const platform::SceneNode& node, const Box& box, bool dragging) {
    const auto& slider = *node.GetComponent<platform::UiSlider>();
    const float span = slider.maxValue - slider.minValue;
    // Value 2.5 in a range of 0 to 10 gives 0.25. Equal limits would divide by zero, so they count
    // as an empty slider.
    const float t = span != 0.0f ? std::clamp((slider.Value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float trackH = box.h * kTrackShare;
    const Box track{box.x, box.CentreY() - trackH / 2.0f, box.w, trackH};
    FillBox(track, kTrackColour);
    FillBox({track.x, track.y, track.w * t, track.h}, slider.interactable ? kFillColour : Shade(kFillColour, kDisabledShade));
    const float knobW = box.h * kKnobAspect;
    // The knob is centred on the end of the fill, so at either limit half of it hangs outside the
    // box: a 20 high slider has a 12 wide knob that starts 6 to the left at zero.
    const Box knob{box.x + box.w * t - knobW / 2.0f, box.y, knobW, box.h};
    FillBox(knob, dragging ? Shade(kKnobColour, kPressedShade) : kKnobColour);
    OutlineBox(knob, {0.0f, 0.0f, 0.0f, 0.5f}, 1.0f);
}

void UiRenderer::FillBox(const Box& b, platform::Color c) { canvas_.Fill(b, c); }

// The outline lies inside the box. The side bars stop short of the top and bottom ones so that no
// corner is painted twice, which would show as a darker spot with a translucent colour.
void UiRenderer::OutlineBox(const Box& b, platform::Color c, float t) {
    FillBox({b.x, b.y, b.w, t}, c);
    FillBox({b.x, b.y + b.h - t, b.w, t}, c);
    FillBox({b.x, b.y + t, t, b.h - 2 * t}, c);
    FillBox({b.x + b.w - t, b.y + t, t, b.h - 2 * t}, c);
}

// Returns a pointer into texts_, which stays good while other lines are added because map entries
// do not move, but not past the sweep that erases it. Failures give null and are not cached, so
// the next draw tries again.
UiRenderer::CachedText* UiRenderer::Line(const std::string& line, int pixels) {
    // The size holds only digits, so the first newline ends it and two different size and text
    // pairs cannot share a key.
    const std::string key = std::to_string(pixels) + '\n' + line;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = drawCount_;
        return &it->second;
    }
    TTF_Font* font = fonts_.At(pixels);
    if (font == nullptr) {
        problems_.push_back("font at " + std::to_string(pixels) + " px: " + TTF_GetError());
        return nullptr;
    }
    // Rendered in white so one cached picture serves every colour; DrawText supplies the colour as
    // a tint.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        problems_.push_back("text \"" + line + "\": " + TTF_GetError());
        return nullptr;
    }
    CachedText text;
    text.texture = GlTexture::FromSurface(device_.Gl(), *surface);
    text.w = surface->w;
    text.h = surface->h;
    text.lastUsed = drawCount_;
    // Freed once the size has been read and before the texture is checked, so the failure path
    // does not leak it.
    SDL_FreeSurface(surface);
    if (!text.texture) {
        problems_.push_back(std::string("text picture: ") + SDL_GetError());
        return nullptr;
    }
    return &texts_.emplace(key, std::move(text)).first->second;
}

void UiRenderer::DrawText(const std::string& text, const Box& box, int pixels, platform::Color colour, int alignment) {
    TTF_Font* font = fonts_.At(pixels);
    if (font == nullptr || colour.a <= 0.0f) return;
    const auto lines = fonts_.Wrap(font, text, box.w);
    const int skip = TTF_FontLineSkip(font);
    // The last line adds the font's height rather than a full skip: three lines with skip 20 and
    // height 18 make 58, which is then centred in the box.
    const float blockH = static_cast<float>((static_cast<int>(lines.size()) - 1) * skip + TTF_FontHeight(font));
    float y = box.CentreY() - blockH / 2.0f;
    for (const auto& line : lines) {
        // An empty line has nothing to render but still moves y down, which keeps blank lines in
        // the text.
        if (!line.empty()) {
            if (CachedText* cached = Line(line, pixels)) {
                const float w = static_cast<float>(cached->w);
                const float x = alignment < 0 ? box.x : alignment > 0 ? box.x + box.w - w : box.CentreX() - w / 2.0f;
                // Whole pixel positions and the picture's own size keep the glyphs sharp.
                const Box target{std::round(x), std::round(y), w, static_cast<float>(cached->h)};
                canvas_.Image(*cached->texture, {0.0f, 0.0f, w, static_cast<float>(cached->h)}, target, colour);
            }
        }
        y += static_cast<float>(skip);
    }
}

void UiRenderer::SweepTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // lastUsed is never ahead of drawCount_, so the unsigned difference cannot wrap. A line
        // last used in draw 10 survives draw 130 and goes in draw 131.
        if (drawCount_ - it->second.lastUsed > kTextKeepDraws) {
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}
