#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// A text label.
class UiText : public Component {
public:
    std::string text;
    float fontSize = 24.0f;
    Color color{};
    // Horizontal alignment inside the rectangle: -1 left, 0 centre, 1 right.
    int alignment = 0;
};

}  // namespace platform
