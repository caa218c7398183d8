#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdKindState.h"
#include "platform/adsdk/AdOverlayState.h"

namespace platform::ads {

// A snapshot of the whole ads layer, for the automation console, the window and tests.
struct AdSdkState {
    bool initialised = false;
    std::array<AdKindState, kAllAdKinds.size()> kinds;  // indexed by AdKind
    std::optional<AdOverlayState> overlay;

    [[nodiscard]] const AdKindState& Of(AdKind kind) const {
        return kinds[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] AdKindState& Of(AdKind kind) { return kinds[static_cast<std::size_t>(kind)]; }

    // One line, e.g. "initialised banner=visible interstitial=loaded rewarded=loading
    // overlay=none". The banner reads visible or hidden once loaded, otherwise its status;
    // an overlay reads "<kind>:<seconds left>s", seconds with one decimal.
    [[nodiscard]] std::string Summary() const;
};

}  // namespace platform::ads
