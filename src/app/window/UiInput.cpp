/*
 * Works out which part of the UI lies under a point and turns mouse and key events into clicks,
 * slider values and focus moves. Hit tests rest on Targets, which lists the visible pictures
 * afresh on each call; HitTestIn searches that list from its end, and ReachableButtons keeps the
 * buttons that a hit at their own centre finds. The hovered, pressed, dragged and focused widgets
 * are kept between events as Refs, which can turn up null later. A click or slide is recorded
 * first, then carried out, then closed with EndInput.
 */
#include "app/window/UiInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "play/Recorder.h"

namespace {
// Arrow keys prefer buttons straight ahead: sideways distance counts this many times over.
constexpr float kSidewaysPenalty = 3.0f;
}  // namespace

std::vector<UiInput::Entry> UiInput::Targets() const {
    std::vector<Entry> entries;
    CanvasLayout::VisitVisible(engine_, [&](const platform::SceneNode& node, const Box& box) {
        platform::UiButton* button = nullptr;
        platform::UiSlider* slider = nullptr;
        const platform::SceneNode* owner = &node;
        // Climbs from the node itself to the nearest button or slider, so a label or icon inside a
        // button counts as that button. The owner ends up null when there is none.
        for (; owner != nullptr; owner = owner->Parent()) {
            button = owner->GetComponent<platform::UiButton>();
            slider = owner->GetComponent<platform::UiSlider>();
            if (button != nullptr || slider != nullptr) break;
        }
        const auto* text = node.GetComponent<platform::UiText>();
        // Text counts only when it is not empty and belongs to a button or slider; other text lets
        // the pointer through to what lies below.
        const bool picture = node.GetComponent<platform::UiImage>() != nullptr ||
                             node.GetComponent<platform::UiButton>() != nullptr ||
                             node.GetComponent<platform::UiSlider>() != nullptr ||
                             (owner != nullptr && text != nullptr && !text->text.empty());
        if (!picture) return;
        // A picture without an owner is listed too, with a null button and slider, so it can
        // shield what is drawn beneath it.
        entries.push_back({button, slider, box, owner != nullptr ? CanvasLayout::BoxOf(*owner) : box});
    });
    return entries;
}

UiInput::Target UiInput::HitTestIn(const std::vector<Entry>& entries, float x, float y) {
    // Later entries are drawn on top, so the search runs backwards and the first box holding the
    // point decides, even when it has no button.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->box.Contains(x, y)) continue;
        return {it->button, it->slider, it->ownerBox, true};
    }
    return {};
}

UiInput::Target UiInput::HitTest(float x, float y) const { return HitTestIn(Targets(), x, y); }

std::vector<platform::UiButton*> UiInput::ReachableButtons() const {
    std::vector<platform::UiButton*> buttons;
    const auto entries = Targets();
    for (const auto& entry : entries) {
        platform::UiButton* button = entry.button.Get();
        if (button == nullptr || !button->interactable) continue;
        // A button has an entry for each picture in it, such as its background and its label, but
        // is returned once.
        if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) continue;
        const Box box = CanvasLayout::BoxOf(button->Node());
        // A button whose centre is covered is left out, even if its edges still show.
        if (HitTestIn(entries, box.CentreX(), box.CentreY()).button.Get() == button) buttons.push_back(button);
    }
    return buttons;
}

// Compares the reachable buttons with those of the last call. If A and B were reachable and a
// panel leaves only C and D, C takes the focus; if C merely joins A and B, nothing moves, since no
// button went. After a scene change, or when nothing was reachable before, the new state is only
// noted.
void UiInput::FollowPopUps(bool takeFocus) {
    const auto reachable = ReachableButtons();
    const platform::Scene* scene = engine_.ActiveScene();
    auto wasReachable = [&](const platform::UiButton* button) {
        return std::any_of(lastReachable_.begin(), lastReachable_.end(),
                           [button](const platform::Ref<platform::UiButton>& old) { return old.Get() == button; });
    };
    if (takeFocus && scene == lastScene_ && !lastReachable_.empty()) {
        const bool someWent = std::any_of(lastReachable_.begin(), lastReachable_.end(), [&](const auto& old) {
            // A null Ref counts as a button that went.
            return old.Get() == nullptr || std::find(reachable.begin(), reachable.end(), old.Get()) == reachable.end();
        });
        const auto opened = std::find_if(reachable.begin(), reachable.end(), [&](const platform::UiButton* b) { return !wasReachable(b); });
        if (someWent && opened != reachable.end()) focused_ = *opened;
    }
    // The scene is kept for comparison only and is not dereferenced.
    lastScene_ = scene;
    lastReachable_.assign(reachable.begin(), reachable.end());
}

bool UiInput::PressButtonBoundTo(std::string_view handler) {
    for (platform::UiButton* button : ReachableButtons()) {
        const auto& handlers = button->ListenerDescriptions();
        if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) continue;
        focused_ = button;
        // Recorded before the click runs, as the click may change the UI. For the same reason the
        // loop returns right after it and does not go on through the list.
        if (Recorder* recorder = Recorder::Of(engine_)) recorder->Click(*button);
        button->Click();
        engine_.EndInput();
        return true;
    }
    return false;
}

// What FollowPopUps saw last is kept, so its next comparison still works.
void UiInput::Reset() {
    hovered_.Reset();
    pressed_.Reset();
    dragging_.Reset();
    focused_.Reset();
}

bool UiInput::HandleEvent(const SDL_Event& event, const CanvasLayout& layout) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            const platform::Vec2 at = layout.ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // While a slider is held the motion is its own, even off its box, and the hover is
            // left as it was.
            if (dragging_) {
                Drag(at.x);
                return true;
            }
            hovered_ = HitTest(at.x, at.y).button;
            return false;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            const platform::Vec2 at = layout.ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const Target target = HitTest(at.x, at.y);
            if (platform::UiButton* button = target.button.Get(); button != nullptr && button->interactable) {
                pressed_ = button;
            } else if (platform::UiSlider* slider = target.slider.Get(); slider != nullptr && slider->interactable) {
                dragging_ = slider;
                // The box is kept from the press, so the whole drag is measured against the same
                // track. The slider jumps to the pressed point at once.
                dragBox_ = target.box;
                Drag(at.x);
            }
            // A press on a disabled button or a bare panel starts nothing but is still taken, so
            // it does not reach the level.
            return target.hit;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            const platform::Vec2 at = layout.ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const bool wasDragging = static_cast<bool>(dragging_);
            // Drag and press are cleared before the click runs, so its handlers find neither still
            // held. The end of a drag is taken even when the pointer has left the UI.
            dragging_.Reset();
            platform::UiButton* pressed = pressed_.Get();
            pressed_.Reset();
            const Target target = HitTest(at.x, at.y);
            // A press released off its button is a change of mind, not a click.
            if (pressed != nullptr && target.button.Get() == pressed) {
                focused_ = pressed;
                if (Recorder* recorder = Recorder::Of(engine_)) recorder->Click(*pressed);
                pressed->Click();
                engine_.EndInput();
            }
            return target.hit || wasDragging;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            switch (key) {
                case SDLK_ESCAPE:
                    if (Recorder* recorder = Recorder::Of(engine_)) recorder->Input("key back");
                    engine_.GetInput().PressKey(platform::Key::Escape);
                    return true;
                case SDLK_TAB: MoveFocus(shift ? -1 : 1); return true;
                case SDLK_RIGHT: MoveFocusToward(1.0f, 0.0f); return true;
                case SDLK_LEFT: MoveFocusToward(-1.0f, 0.0f); return true;
                case SDLK_DOWN: MoveFocusToward(0.0f, 1.0f); return true;
                case SDLK_UP: MoveFocusToward(0.0f, -1.0f); return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE:
                    // Without a focus the key is not taken and is left to the caller.
                    if (!focused_) return false;
                    PressFocused();
                    return true;
                default: return false;
            }
        }
        default: return false;
    }
}

// Maps the pointer's place along the box to the slider's range: at 150 on a box starting at 100
// and 200 wide, t is 0.25, which gives 2.5 on a range from 0 to 10. Past either end the value
// stays at that end. A box without width is refused, as it would be divided by.
void UiInput::Drag(float canvasX) {
    platform::UiSlider* slider = dragging_.Get();
    if (slider == nullptr || dragBox_.w <= 0.0f) return;
    const float t = std::clamp((canvasX - dragBox_.x) / dragBox_.w, 0.0f, 1.0f);
    const float value = slider->minValue + t * (slider->maxValue - slider->minValue);
    if (Recorder* recorder = Recorder::Of(engine_)) recorder->Slide(*slider, value);
    slider->SetValue(value);
    engine_.EndInput();
}

void UiInput::MoveFocus(int step) {
    const auto buttons = ReachableButtons();
    if (buttons.empty()) {
        focused_.Reset();
        return;
    }
    const auto n = static_cast<long>(buttons.size());
    const auto it = std::find(buttons.begin(), buttons.end(), focused_.Get());
    // Without a focused button in the list, the start is chosen so that a step forward lands on
    // the first button (-1 + 1 = 0) and a step back on the last (0 - 1 = -1, wrapped).
    long index = it == buttons.end() ? (step > 0 ? -1 : 0) : static_cast<long>(it - buttons.begin());
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // with four buttons -1 becomes 3, and 4 becomes 0.
    index = ((index + step) % n + n) % n;
    focused_ = buttons[static_cast<std::size_t>(index)];
}

void UiInput::MoveFocusToward(float dx, float dy) {
    const auto buttons = ReachableButtons();
    platform::UiButton* current = focused_.Get();
    if (current == nullptr || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
        // With no usable focus, right and down begin at the first button, left and up at the last.
        MoveFocus(dx + dy > 0.0f ? 1 : -1);
        return;
    }
    const Box from = CanvasLayout::BoxOf(current->Node());
    platform::UiButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (platform::UiButton* button : buttons) {
        if (button == current) continue;
        const Box to = CanvasLayout::BoxOf(button->Node());
        const float ox = to.CentreX() - from.CentreX();
        const float oy = to.CentreY() - from.CentreY();
        // The distance along the arrow's direction; at half a pixel or less the button is level
        // with the current one or behind it.
        const float ahead = ox * dx + oy * dy;
        if (ahead <= 0.5f) continue;
        const float sideways = std::abs(ox * dy - oy * dx);
        // The lowest score wins. Going right, a button 100 ahead and in line scores 100, while one
        // 50 ahead and 40 to the side scores 50 + 3 * 40 = 170 and loses. On a tie the one drawn
        // earlier stays.
        const float score = ahead + kSidewaysPenalty * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    // With nothing ahead the focus stays where it is; the arrows do not wrap round as Tab does.
    if (best != nullptr) focused_ = best;
}

void UiInput::PressFocused() {
    platform::UiButton* button = focused_.Get();
    if (button == nullptr) return;
    // The focus may be older than a panel now covering the button, so it is checked again. A
    // button out of reach loses the focus and is not clicked.
    const auto reachable = ReachableButtons();
    if (std::find(reachable.begin(), reachable.end(), button) == reachable.end()) {
        focused_.Reset();
        return;
    }
    if (Recorder* recorder = Recorder::Of(engine_)) recorder->Click(*button);
    button->Click();
    engine_.EndInput();
}
