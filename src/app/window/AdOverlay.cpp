/*
 * Draws the ad network's banner or full-screen advert over the game and turns mouse and key events
 * into clicks on it or its closing. The network's state is read afresh for each question. A
 * full-screen advert comes first: while one is up, the banner is neither drawn nor clickable.
 * Boxes are kept in canvas pixels; the layout converts them to the screen for drawing and converts
 * the mouse back for hit tests, so both use the same boxes.
 */
#include "app/window/AdOverlay.h"

#include <SDL.h>

#include <cmath>
#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "app/window/UiRenderer.h"
#include "platform/adsdk/AdClient.h"

namespace {
// Banner sizes are density-independent pixels of a phone; on the canvas one is one pixel.
constexpr float kBannerMargin = 0.0f;
const platform::Color kCurtain{0.08f, 0.05f, 0.12f, 0.97f};
const platform::Color kPanel{0.22f, 0.12f, 0.36f, 1.0f};
const platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const platform::Color kBannerColour{0.95f, 0.95f, 0.85f, 1.0f};
const platform::Color kDark{0.1f, 0.1f, 0.1f, 1.0f};
}  // namespace

bool AdOverlay::Covering() const { return ads_.Network().State().overlay.has_value(); }

// Returns false and leaves the box untouched while no banner is visible. It does not ask about a
// full-screen advert, so callers settle that first.
bool AdOverlay::BannerBox(Box& box) const {
    const auto state = ads_.Network().State();
    const auto& banner = state.Of(platform::ads::AdKind::Banner);
    if (!banner.visible) return false;
    // A side of zero or less falls back to its default by itself: 0 by 90 becomes 320 by 90.
    const float w = static_cast<float>(banner.size.width > 0 ? banner.size.width : 320);
    const float h = static_cast<float>(banner.size.height > 0 ? banner.size.height : 50);
    // Starts at the top centre, and each case changes only what differs from that. Top therefore
    // does nothing, while Bottom and Center keep the centred x.
    float x = (CanvasLayout::kWidth - w) / 2.0f;
    float y = kBannerMargin;
    using P = platform::ads::AdPosition;
    switch (banner.position) {
        case P::Top: break;
        case P::Bottom: y = CanvasLayout::kHeight - h - kBannerMargin; break;
        case P::TopLeft: x = kBannerMargin; break;
        case P::TopRight: x = CanvasLayout::kWidth - w - kBannerMargin; break;
        case P::BottomLeft: x = kBannerMargin; y = CanvasLayout::kHeight - h - kBannerMargin; break;
        case P::BottomRight:
            x = CanvasLayout::kWidth - w - kBannerMargin;
            y = CanvasLayout::kHeight - h - kBannerMargin;
            break;
        case P::Center: y = (CanvasLayout::kHeight - h) / 2.0f; break;
    }
    box = {x, y, w, h};
    return true;
}

// True means the event belongs to an advert and the game beneath should not act on it.
bool AdOverlay::HandleEvent(const SDL_Event& event, const CanvasLayout& layout) {
    // Read once, before anything can close the advert, so the click or Escape that closes it is
    // still reported as taken.
    const bool covering = Covering();
    if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        const platform::Vec2 at = layout.ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (covering) {
            // Clicks act on release. A click beside the cross closes nothing, but is taken all the
            // same.
            if (kCloseBox.Contains(at.x, at.y)) ads_.Network().CloseOverlay();
            return true;
        }
        Box banner;
        if (BannerBox(banner) && banner.Contains(at.x, at.y)) {
            ads_.Network().ClickBanner();
            return true;
        }
        return false;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        const platform::Vec2 at = layout.ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        Box banner;
        // The press does nothing by itself, yet is claimed wherever a release would be, or the
        // game would get the first half of a click meant for the advert.
        return covering || (BannerBox(banner) && banner.Contains(at.x, at.y));
    }
    if (!covering) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) ads_.Network().CloseOverlay();
    // Only keys and mouse movement are held back here. Other events, SDL_QUIT among them, give
    // false even under an advert, so the window can still be asked to close.
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_MOUSEMOTION;
}

// Puts the pending reward into words, such as "1 medal" or "3 medals". Types without a wording
// give an empty string, which Lines takes as no reward to promise.
std::string AdOverlay::GrantOf(const AdsManager& ads) {
    using Type = AdsManager::RewardType;
    switch (ads.currentRewardType) {
        case Type::Cash: return fmt::format("{} cash", ads.rewardAmount);
        case Type::Medal: return fmt::format("{} {}", ads.rewardAmount, ads.rewardAmount == 1 ? "medal" : "medals");
        // The heal is a constant of the manager, so rewardAmount plays no part; the cast drops any
        // fraction.
        case Type::HealthPack: return fmt::format("{} health", static_cast<int>(AdsManager::kRewardedVideoHeal));
        // Listed one by one instead of under a default, so that compilers with switch warnings can
        // point out an enumerator added later.
        case Type::NoReward:
        case Type::Free:
        case Type::Gun:
        case Type::Level: break;
    }
    return {};
}

// Gives exactly three lines, or none when no full-screen advert is up.
std::vector<std::string> AdOverlay::Lines(const std::string& reward) const {
    const auto state = ads_.Network().State();
    if (!state.overlay) return {};
    const auto& overlay = *state.overlay;
    // Rounded up, so 4.2 seconds read as 5 and 0 appears only once the time is over; a negative
    // rest is held at 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, overlay.secondsLeft)));
    // A rewarded video whose reward has no wording keeps its title but gets the ordinary lines,
    // without a promise or a warning of forfeit.
    const bool rewarded = overlay.kind == platform::ads::AdKind::Rewarded && !reward.empty();
    if (!rewarded) {
        return {overlay.kind == platform::ads::AdKind::Rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT",
                fmt::format("Ends in {} s", seconds), "Close it any time with the X"};
    }
    return {"REWARDED VIDEO", fmt::format("Watch {} s more to earn {}", seconds, reward), "Closing now forfeits the reward"};
}

void AdOverlay::Draw(UiRenderer& painter, const CanvasLayout& layout, const std::string& reward) const {
    const auto state = ads_.Network().State();
    if (!state.overlay) {
        Box banner;
        if (BannerBox(banner)) {
            const Box b = layout.ToScreen(banner);
            painter.FillBox(b, kBannerColour);
            painter.OutlineBox(b, kDark, 2.0f * layout.Scale());
            // Font sizes and outlines grow with the canvas: 18 at a scale of 1.5 is drawn at 27.
            painter.DrawText("Ad  |  Try our other games!", b, static_cast<int>(std::lround(18 * layout.Scale())), kDark, 0);
        }
        return;
    }
    // The indexing below needs all three lines. Lines returns none without a full-screen advert, a
    // case the early return above has already handled.
    const std::vector<std::string> lines = Lines(reward);
    // Order matters, as later calls paint over earlier ones: curtain, panel, text, then the close
    // button.
    painter.FillBox(layout.CanvasOnScreen(), kCurtain);
    painter.FillBox(layout.ToScreen({240.0f, 160.0f, 800.0f, 400.0f}), kPanel);
    painter.DrawText(lines[0], layout.ToScreen({240.0f, 200.0f, 800.0f, 80.0f}), static_cast<int>(std::lround(54 * layout.Scale())),
                     kWhite, 0);
    painter.DrawText(lines[1], layout.ToScreen({240.0f, 330.0f, 800.0f, 60.0f}), static_cast<int>(std::lround(30 * layout.Scale())),
                     kWhite, 0);
    painter.DrawText(lines[2], layout.ToScreen({240.0f, 420.0f, 800.0f, 50.0f}), static_cast<int>(std::lround(22 * layout.Scale())),
                     {0.8f, 0.8f, 0.9f, 1.0f}, 0);
    // The same box HandleEvent tests, so the cross is drawn exactly where a click closes the
    // advert.
    const Box close = layout.ToScreen(kCloseBox);
    painter.FillBox(close, {0.0f, 0.0f, 0.0f, 0.6f});
    painter.OutlineBox(close, kWhite, 3.0f * layout.Scale());
    painter.DrawText("X", close, static_cast<int>(std::lround(44 * layout.Scale())), kWhite, 0);
}
