#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/window/CanvasLayout.h"
#include "platform/engine/Math.h"

class Canvas2D;
class LevelControls;
class UiRenderer;

// The level's controls for fingers, as on a phone: a finger coming down on the left half of the
// screen is a stick that walks (centred where it came down, full stride at kStickRadius), a
// finger dragged on the right half turns the view, and round buttons on the right fire (held:
// the trigger; dragged: it looks as well), reload, throw a grenade and switch between the two
// guns. Fingers on the UI (the HUD's buttons, a menu) are the front end's to tap; these are only
// the fingers it hands over. The controls are drawn only once a finger has been seen.
//
// Places and sizes are canvas pixels (the 1280 x 720 reference).
class TouchControls {
public:
    // Stick travel for a full stride, and the share of it that walks nowhere.
    static constexpr float kStickRadius = 95.0f;
    static constexpr float kDeadZone = 0.15f;
    // Where the stick is drawn while no finger holds it.
    static constexpr platform::Vec2 kStickRest{190.0f, 500.0f};
    // Look input (the mouse's units) per canvas pixel dragged.
    static constexpr float kLookPerPixel = 0.6f;

    enum class Button { Fire, Reload, Grenade, Switch };
    struct Place {
        Button button;
        platform::Vec2 centre;
        float radius;
        const char* label;
        float labelPixels;  // the label's font size
    };
    static constexpr std::array<Place, 4> kButtons{{
        {Button::Fire, {1140.0f, 470.0f}, 72.0f, "FIRE", 26.0f},
        {Button::Reload, {995.0f, 545.0f}, 42.0f, "RELOAD", 14.0f},
        {Button::Grenade, {1000.0f, 410.0f}, 42.0f, "GRENADE", 13.0f},
        {Button::Switch, {1200.0f, 320.0f}, 40.0f, "SWITCH", 14.0f},
    }};

    explicit TouchControls(LevelControls& controls) : controls_(controls) {}

    // A finger the front end hands over comes down at a canvas point; its moves and its lift
    // follow until it lets go. Fingers are told apart by SDL's finger id.
    void Down(std::int64_t finger, platform::Vec2 at);
    void Move(std::int64_t finger, platform::Vec2 at);
    void Up(std::int64_t finger);
    [[nodiscard]] bool Holds(std::int64_t finger) const;
    // Every finger let go (the level stopped being played).
    void ReleaseAll();

    // A finger has been seen: from now on the controls are drawn.
    void MarkSeen() { seen_ = true; }
    [[nodiscard]] bool Shown() const { return seen_; }
    void Draw(Canvas2D& canvas, UiRenderer& painter, const CanvasLayout& layout) const;
    // The boxes of the buttons and of the stick at rest, as the layout checks see controls.
    [[nodiscard]] static std::vector<Box> ControlBoxes();
    [[nodiscard]] static Box BoxOf(const Place& place);

private:
    enum class Role { None, Stick, Look, Fire };
    struct Finger {
        Role role = Role::None;
        std::int64_t id = 0;
        platform::Vec2 origin;
        platform::Vec2 last;
    };
    Finger* Find(std::int64_t finger);
    void Walk(const Finger& finger);

    LevelControls& controls_;
    std::array<Finger, 10> fingers_{};
    bool seen_ = false;
};
