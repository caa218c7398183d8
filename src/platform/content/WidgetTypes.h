#pragma once

namespace platform {

class ComponentRegistry;

// Registers the UI widgets for scene files:
//   UiText   {text, fontSize, color, alignment (-1 left, 0 centre, 1 right)}
//   UiImage  {sprite, color, filled, fillAmount (0..1)}
//   UiButton {interactable, onClick: [handler, ...]}
//   UiSlider {minValue, maxValue, value, interactable, onValueChanged: [handler, ...]}
// Handlers are HandlerBinding's forms.
void RegisterWidgetTypes(ComponentRegistry& registry);

}  // namespace platform
