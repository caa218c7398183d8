/*
 * Turns fingers into walking, looking, firing and one-shot actions on LevelControls. Down gives a
 * finger a slot with a role, Move acts by that role, and Up undoes what the role was holding and
 * frees the slot. The role is settled at touch-down and kept wherever the finger goes next.
 * Touches are measured in canvas pixels; Draw converts to screen pixels and reads the same slots
 * to show the stick and the held fire button.
 */
#include "app/window/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "app/window/Canvas2D.h"
#include "app/window/LevelControls.h"
#include "app/window/UiRenderer.h"

namespace {
// The screen's halves: the stick's side and the look's.
constexpr float kMiddle = CanvasLayout::kWidth / 2.0f;
// The knob of the stick, and how the controls look: faint enough to see the fight through.
constexpr float kKnobRadius = 42.0f;
const platform::Color kBase{0.05f, 0.06f, 0.08f, 0.35f};
const platform::Color kEdge{1.0f, 1.0f, 1.0f, 0.55f};
const platform::Color kKnob{1.0f, 1.0f, 1.0f, 0.45f};
const platform::Color kHeld{1.0f, 0.6f, 0.2f, 0.55f};
const platform::Color kLabel{1.0f, 1.0f, 1.0f, 0.9f};
// Width of a control's outline.
constexpr float kEdgeWidth = 3.0f;

bool Inside(const TouchControls::Place& place, platform::Vec2 at) {
    return std::hypot(at.x - place.centre.x, at.y - place.centre.y) <= place.radius;
}
}  // namespace

Box TouchControls::BoxOf(const Place& place) {
    return {place.centre.x - place.radius, place.centre.y - place.radius, place.radius * 2.0f, place.radius * 2.0f};
}

// The buttons come first, in table order, and the stick last: its box is at 95, 405 and 190 pixels
// square.
std::vector<Box> TouchControls::ControlBoxes() {
    std::vector<Box> boxes;
    for (const Place& place : kButtons) boxes.push_back(BoxOf(place));
    boxes.push_back({kStickRest.x - kStickRadius, kStickRest.y - kStickRadius, kStickRadius * 2.0f, kStickRadius * 2.0f});
    return boxes;
}

// The role is tested along with the id because a free slot has id 0, which a real finger may have
// too.
TouchControls::Finger* TouchControls::Find(std::int64_t finger) {
    for (Finger& f : fingers_) {
        if (f.role != Role::None && f.id == finger) return &f;
    }
    return nullptr;
}

bool TouchControls::Holds(std::int64_t finger) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [finger](const Finger& f) { return f.role != Role::None && f.id == finger; });
}

void TouchControls::Down(std::int64_t finger, platform::Vec2 at) {
    seen_ = true;
    // A repeated press of a finger already held keeps its role and origin.
    if (Holds(finger)) return;
    for (const Place& place : kButtons) {
        if (!Inside(place, at)) continue;
        switch (place.button) {
            case Button::Fire: break;  // held: a finger of its own below
            // These three act at once and return without taking a slot, so the finger's later
            // moves and lift find nothing and are ignored.
            case Button::Reload: controls_.Reload(); return;
            case Button::Grenade: controls_.ThrowGrenade(); return;
            case Button::Switch: controls_.SwitchGun(); return;
        }
    }
    auto free = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.role == Role::None; });
    // With all ten slots taken, a further finger is ignored.
    if (free == fingers_.end()) return;
    free->id = finger;
    free->origin = at;
    free->last = at;
    // The fire button is named by its position, so it has to stay first in kButtons.
    if (Inside(kButtons[0], at)) {
        free->role = Role::Fire;
        controls_.SetTouchTrigger(true);
    } else if (at.x < kMiddle) {
        // One stick at a time: a second finger on the left looks instead.
        const bool stickHeld = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.role == Role::Stick; });
        free->role = stickHeld ? Role::Look : Role::Stick;
    } else {
        free->role = Role::Look;
    }
}

// Sends the finger's offset from where it came down as a share of kStickRadius. A finger 38 pixels
// above its origin gives an offset of (0, -0.4) and so SetStick(0.4, 0). Under 0.15, about 14
// pixels, nothing is walked.
void TouchControls::Walk(const Finger& finger) {
    platform::Vec2 offset{(finger.last.x - finger.origin.x) / kStickRadius, (finger.last.y - finger.origin.y) / kStickRadius};
    const float reach = std::hypot(offset.x, offset.y);
    if (reach < kDeadZone) {
        controls_.SetStick(0.0f, 0.0f);
        return;
    }
    // Both parts are divided by the reach, so a finger beyond the radius keeps its direction at
    // full stride.
    if (reach > 1.0f) offset = {offset.x / reach, offset.y / reach};
    // Up the screen walks ahead.
    controls_.SetStick(-offset.y, offset.x);
}

void TouchControls::Move(std::int64_t finger, platform::Vec2 at) {
    Finger* f = Find(finger);
    if (f == nullptr) return;
    // Measured from the last point, not the origin, so the look adds up to the whole drag however
    // many events it comes in: 10 pixels to the right turn by 6 units.
    const platform::Vec2 travel{at.x - f->last.x, at.y - f->last.y};
    f->last = at;
    // A firing finger is no stick and goes on to AddLook, so it aims while it shoots.
    if (f->role == Role::Stick) {
        Walk(*f);
        return;
    }
    // Dragged up, the view looks up.
    controls_.AddLook(travel.x * kLookPerPixel, -travel.y * kLookPerPixel);
}

// Stick and trigger keep their last value until told otherwise, so they are set back here; a
// looking finger holds nothing.
void TouchControls::Up(std::int64_t finger) {
    Finger* f = Find(finger);
    if (f == nullptr) return;
    if (f->role == Role::Stick) controls_.SetStick(0.0f, 0.0f);
    if (f->role == Role::Fire) controls_.SetTouchTrigger(false);
    *f = Finger{};
}

void TouchControls::ReleaseAll() {
    for (Finger& f : fingers_) f = Finger{};
}

void TouchControls::Draw(Canvas2D& canvas, UiRenderer& painter, const CanvasLayout& layout) const {
    if (!seen_) return;
    const float s = layout.Scale();
    auto screen = [&](platform::Vec2 p) {
        // A box of no size carries a single point through the layout's mapping.
        const Box b = layout.ToScreen({p.x, p.y, 0.0f, 0.0f});
        return platform::Vec2{b.x, b.y};
    };
    platform::Vec2 stick = kStickRest;
    platform::Vec2 knob = kStickRest;
    bool firing = false;
    for (const Finger& f : fingers_) {
        if (f.role == Role::Stick) {
            stick = f.origin;
            platform::Vec2 offset{f.last.x - f.origin.x, f.last.y - f.origin.y};
            const float reach = std::hypot(offset.x, offset.y);
            // Keeps the knob on the stick's rim, matching the limit in Walk.
            if (reach > kStickRadius) offset = {offset.x / reach * kStickRadius, offset.y / reach * kStickRadius};
            knob = {stick.x + offset.x, stick.y + offset.y};
        }
        if (f.role == Role::Fire) firing = true;
    }
    canvas.Ring(screen(stick), 0.0f, kStickRadius * s, kBase, kBase);
    canvas.Ring(screen(stick), (kStickRadius - kEdgeWidth) * s, kStickRadius * s, kEdge, kEdge);
    canvas.Ring(screen(knob), 0.0f, kKnobRadius * s, kKnob, kKnob);
    for (const Place& place : kButtons) {
        // Fire alone can look held, as the other buttons keep no finger.
        const bool held = place.button == Button::Fire && firing;
        canvas.Ring(screen(place.centre), 0.0f, place.radius * s, held ? kHeld : kBase, held ? kHeld : kBase);
        canvas.Ring(screen(place.centre), (place.radius - kEdgeWidth) * s, place.radius * s, kEdge, kEdge);
        painter.DrawText(place.label, layout.ToScreen(BoxOf(place)), static_cast<int>(std::lround(place.labelPixels * s)), kLabel, 0);
    }
}
