#pragma once

#include <string>
#include <vector>

#include "app/window/CanvasLayout.h"

union SDL_Event;
class AdsManager;
namespace platform::ads {
class AdClient;
}
class UiRenderer;

// The simulated ad network on screen: a full-screen advert with its countdown and a close
// button (closing a rewarded video early earns nothing; the countdown running out is the
// network's own business), and the banner strip where the network places it. What a rewarded
// video is said to earn is what the game will grant when it ends (the AdsManager's reward),
// never the network's own figure, which the game does not pay.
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
    // `reward`: what the game grants for the video on screen ("25 cash"), empty for nothing.
    void Draw(UiRenderer& painter, const CanvasLayout& layout, const std::string& reward) const;
    // The lines of text the full-screen advert shows now, title first; empty without one.
    [[nodiscard]] std::vector<std::string> Lines(const std::string& reward) const;
    // What a finished rewarded video will grant, as the player reads it: "25 cash", "3 medals",
    // "80 health"; empty for a video that grants nothing.
    [[nodiscard]] static std::string GrantOf(const AdsManager& ads);
    // The banner's place on the canvas, when one shows.
    [[nodiscard]] bool BannerBox(Box& box) const;

private:
    platform::ads::AdClient& ads_;
};
