/*
 * Turns an ads snapshot into one line of text: start-up state, then the advert kinds in
 * kAllAdKinds order, then the overlay.
 */
#include "platform/adsdk/AdSdkState.h"

#include <fmt/format.h>

namespace platform::ads {

namespace {

std::string_view BannerText(const AdKindState& banner) {
    // Hiding shows only on a loaded banner: one hidden during its load still reads "loading".
    if (banner.status == AdStatus::Loaded) return banner.visible ? "visible" : "hidden";
    return AdStatusName(banner.status);
}

}  // namespace

std::string AdSdkState::Summary() const {
    std::string line = initialised ? "initialised" : "uninitialised";
    for (AdKind kind : kAllAdKinds) {
        const std::string_view text =
            kind == AdKind::Banner ? BannerText(Of(kind)) : AdStatusName(Of(kind).status);
        line += fmt::format(" {}={}", AdKindName(kind), text);
    }
    if (overlay) {
        line += fmt::format(" overlay={}:{:.1f}s", AdKindName(overlay->kind), overlay->secondsLeft);
    } else {
        line += " overlay=none";
    }
    return line;
}

}  // namespace platform::ads
