#pragma once

#include <string_view>

namespace platform::ads {

// Where a banner sits on the screen.
enum class AdPosition {
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Center,
};

// Lower-case name for the automation console and the window: "top-right", ...
[[nodiscard]] constexpr std::string_view AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top-left";
        case AdPosition::TopRight: return "top-right";
        case AdPosition::BottomLeft: return "bottom-left";
        case AdPosition::BottomRight: return "bottom-right";
        case AdPosition::Center: return "center";
    }
    return "?";
}

}  // namespace platform::ads
