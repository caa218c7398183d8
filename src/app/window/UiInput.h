#pragma once

#include <string_view>
#include <vector>

#include "app/window/CanvasLayout.h"
#include "platform/engine/Ref.h"

union SDL_Event;
namespace platform {
class Engine;
class Scene;
class SceneNode;
class UiButton;
class UiSlider;
}  // namespace platform

// The pointer and the keyboard on the UI: hover, press and release on buttons (a click goes
// through UiButton::Click, as the console's `click` does), slider drags (UiSlider::SetValue,
// as `slide`), a keyboard focus moved between the reachable buttons (Tab / Shift+Tab, the
// arrows) and pressed with Enter or Space, and Escape as the back key. Every input that
// reached the game ends with Engine::EndInput, so its profile writes are committed together.
//
// What the pointer reaches is the topmost picture under it (images, buttons, sliders, and the
// labels of buttons): a panel drawn over a button shields it, as the consent panel does.
//
// A pop-up takes the focus as it opens, so Enter presses its first button: when, within one
// scene, buttons become reachable while others stop being so (a panel opened over them or in
// their place), the first of the new ones in drawing order is focused.
class UiInput {
public:
    explicit UiInput(platform::Engine& engine) : engine_(engine) {}

    // Handles one event; `layout` maps window pixels to the canvas. Returns whether the UI
    // took it (a press on empty canvas is left for the level's controls).
    bool HandleEvent(const SDL_Event& event, const CanvasLayout& layout);

    struct Target {
        platform::Ref<platform::UiButton> button;
        platform::Ref<platform::UiSlider> slider;
        Box box;           // the box of the button or slider reached
        bool hit = false;  // some picture of the UI lies under the point
    };
    // What a pointer at this canvas point reaches.
    [[nodiscard]] Target HitTest(float canvasX, float canvasY) const;
    // Visible, interactable buttons a click at their centre would reach, in drawing order.
    [[nodiscard]] std::vector<platform::UiButton*> ReachableButtons() const;

    [[nodiscard]] bool IsHovered(const platform::UiButton* button) const { return button != nullptr && hovered_.Get() == button; }
    [[nodiscard]] bool IsPressed(const platform::UiButton* button) const { return button != nullptr && pressed_.Get() == button; }
    [[nodiscard]] bool IsFocused(const platform::UiButton* button) const { return button != nullptr && focused_.Get() == button; }
    [[nodiscard]] bool IsDragging(const platform::UiSlider* slider) const { return slider != nullptr && dragging_.Get() == slider; }
    // Forgets hover, press, drag and focus (the pointer left for the level view).
    void Reset();

    // Looks for a pop-up opened since the last look (see above); the front end calls it after
    // each frame. With `takeFocus` false it only notes what is reachable: while a level is being
    // played its HUD coming back (from the pause screen) is no pop-up.
    void FollowPopUps(bool takeFocus = true);
    // Clicks the reachable button that one of whose handlers is `handler` ("Type.Method"), as
    // a press of it would, and focuses it. Returns whether there was one.
    bool PressButtonBoundTo(std::string_view handler);

private:
    struct Entry {
        platform::Ref<platform::UiButton> button;
        platform::Ref<platform::UiSlider> slider;
        Box box;       // the picture's own box
        Box ownerBox;  // the box of its button or slider
    };
    [[nodiscard]] std::vector<Entry> Targets() const;
    [[nodiscard]] static Target HitTestIn(const std::vector<Entry>& entries, float canvasX, float canvasY);
    void Drag(float canvasX);
    void MoveFocus(int step);
    void MoveFocusToward(float dx, float dy);
    void PressFocused();

    platform::Engine& engine_;
    platform::Ref<platform::UiButton> hovered_;
    platform::Ref<platform::UiButton> pressed_;
    platform::Ref<platform::UiSlider> dragging_;
    Box dragBox_;
    platform::Ref<platform::UiButton> focused_;
    // What FollowPopUps saw last.
    std::vector<platform::Ref<platform::UiButton>> lastReachable_;
    const platform::Scene* lastScene_ = nullptr;
};
