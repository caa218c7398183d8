#pragma once

#include <string_view>

namespace platform::ads {

// Where one advert object stands, as the main loop has seen it (events delivered so far).
enum class AdStatus {
    None,     // no live advert object of this kind
    Idle,     // created, never asked to load
    Loading,  // a load is in flight
    Loaded,   // ready to show
    Failed,   // the last load failed
    Showing,  // its overlay covers the screen (full-screen kinds)
    Used,     // shown (or failed to show) and so consumed; a new load makes it ready again
};

// Lower-case name for the automation console: "none", "idle", "loading", ...
[[nodiscard]] constexpr std::string_view AdStatusName(AdStatus status) {
    switch (status) {
        case AdStatus::None: return "none";
        case AdStatus::Idle: return "idle";
        case AdStatus::Loading: return "loading";
        case AdStatus::Loaded: return "loaded";
        case AdStatus::Failed: return "failed";
        case AdStatus::Showing: return "showing";
        case AdStatus::Used: return "used";
    }
    return "?";
}

}  // namespace platform::ads
