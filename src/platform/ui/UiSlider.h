#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {

// A slider between minValue and maxValue. Its change handlers get the new value, and run only
// when the value actually changes.
class UiSlider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;

    [[nodiscard]] float Value() const { return value_; }
    // Clamped to the range; NaN is ignored, and so is any value once the slider's object is
    // destroyed. Notifies when the stored value changed.
    void SetValue(float value);
    // Sets the value without notifying (a screen being filled from the profile).
    void SetValueWithoutNotify(float value);
    void AddListener(std::function<void(float)> handler);
    [[nodiscard]] bool Interactable() const { return interactable; }

    bool interactable = true;

private:
    float Clamp(float value) const;
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> handlers_;
};

}  // namespace platform
