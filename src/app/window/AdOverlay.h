#pragma once

#include "app/window/CanvasLayout.h"

union SDL_Event;
namespace platform::ads {
class AdClient;
}
class UiRenderer;

// The simulated ad network on screen: a full-screen advert with its countdown and a close
// button (closing a rewarded video early earns nothing; the countdown running out is the
// network's own business), and the banner strip where the network places it.
class AdOverlay {
public:
    // Where the close button sits on the canvas.
    static constexpr Box kCloseBox{1280.0f - 110.0f, 24.0f, 86.0f, 86.0f};

    explicit AdOverlay(platform::ads::AdClient& ads) : ads_(ads) {}

    // A full-screen advert covers the game.
    [[nodiscard]] bool Covering() const;
    // Takes every pointer and key event while an advert covers the game (the close button, or
    // Escape, closes it), and clicks on the banner. Returns whether the event was taken.
    bool HandleEvent(const SDL_Event& event, const CanvasLayout& layout);
    void Draw(UiRenderer& painter, const CanvasLayout& layout) const;
    // The banner's place on the canvas, when one shows.
    [[nodiscard]] bool BannerBox(Box& box) const;

private:
    platform::ads::AdClient& ads_;
};
