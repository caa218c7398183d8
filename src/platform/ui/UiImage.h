#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// A picture drawn in its object's rectangle: a sprite (by name, empty for a plain colour
// block), tinted by its colour and, for filled images, drawn up to its fill amount.
class UiImage : public Component {
public:
    std::string sprite;
    Color color{};
    bool filled = false;

    [[nodiscard]] float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a NaN leaves the fill as it was.
    void SetFillAmount(float amount);
    // Sizes the object's rectangle to the sprite's own pixel size (known to the front end).
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
