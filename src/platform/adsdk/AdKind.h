#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace platform::ads {

// The three kinds of advert the network serves.
enum class AdKind {
    Banner,        // a strip on the screen while the game runs
    Interstitial,  // a full-screen advert the player can close
    Rewarded,      // a full-screen video that earns a reward when watched to its end
};

inline constexpr std::array<AdKind, 3> kAllAdKinds{AdKind::Banner, AdKind::Interstitial,
                                                   AdKind::Rewarded};

// Lower-case name for the automation console: "banner", "interstitial", "rewarded".
[[nodiscard]] constexpr std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "?";
}

// The kind named by AdKindName's text; nothing for any other text.
[[nodiscard]] constexpr std::optional<AdKind> ParseAdKind(std::string_view name) {
    for (AdKind kind : kAllAdKinds) {
        if (AdKindName(kind) == name) return kind;
    }
    return std::nullopt;
}

}  // namespace platform::ads
