#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"

namespace platform {

void UiImage::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
    // Headless there is no picture to measure; the window front end sizes sprites from their
    // files when it draws them, so the layout the designer set stands here.
}

void UiButton::AddListener(std::function<void()> handler, std::string description) {
    handlers_.push_back(std::move(handler));
    descriptions_.push_back(std::move(description));
}

void UiButton::RemoveAllListeners() {
    handlers_.clear();
    descriptions_.clear();
}

bool UiButton::Click() {
    // A destroyed button stays in memory until the frame ends: it must still refuse the click.
    if (!IsAlive() || !interactable || !Node().ActiveInHierarchy()) return false;
    Engine& engine = GetEngine();
    engine.SetSelectedObject(&Node());
    // Copies guard against a handler that rebuilds this button's own listeners.
    const auto handlers = handlers_;
    const auto descriptions = descriptions_;
    const Ref<UiButton> self(this);
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        engine.Guarded(descriptions[i].empty() ? std::string("button handler") : descriptions[i], handlers[i]);
        if (!self) break;  // the button went with its screen
    }
    return true;
}

UiImage* UiButton::Image() const { return Node().GetComponent<UiImage>(); }

float UiSlider::Clamp(float value) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    return std::clamp(value, lo, hi);
}

void UiSlider::SetValue(float value) {
    if (std::isnan(value) || !IsAlive()) return;
    const float clamped = Clamp(value);
    if (clamped == value_) return;
    value_ = clamped;
    const auto handlers = handlers_;
    const Ref<UiSlider> self(this);
    for (const auto& handler : handlers) {
        GetEngine().Guarded("slider handler", [&] { handler(clamped); });
        if (!self) break;
    }
}

void UiSlider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) return;
    value_ = Clamp(value);
}

void UiSlider::AddListener(std::function<void(float)> handler) { handlers_.push_back(std::move(handler)); }

}  // namespace platform
