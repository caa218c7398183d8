#pragma once

#include <optional>
#include <string>

#include "app/window/CanvasLayout.h"

class Canvas2D;
class FontLibrary;
class UiRenderer;
struct LevelRig;
namespace platform {
class Engine;
}  // namespace platform

// What the fight tells the player on the screen, over the level's view, read from the kit at
// each draw by game time (so a still clock holds it, and a screenshot shows it):
//  - a hit marker at the crosshair on every round that hits, a larger red one for the head;
//  - a kill confirmation under the crosshair when an enemy falls, "HEADSHOT" for a head kill;
//  - a red arc round the crosshair toward where the last hit came from, a red flash of the
//    whole edge for a hit from nowhere in particular;
//  - at low health a pulsing red edge and a warning;
// and, once the level is lost, the reason (killed, or the time ran out) beside the failed
// screen, which stays as the level made it.
class CombatFeedback {
public:
    // Game seconds each piece shows for.
    static constexpr double kMarkerSeconds = 0.25;
    static constexpr double kKillSeconds = 1.4;
    static constexpr double kDamageSeconds = 1.2;

    enum class Marker { None, Body, Head };
    // What shows now, for the tests.
    struct Shown {
        Marker marker = Marker::None;
        std::string kill;              // the kill confirmation's text, or empty
        bool damageArc = false;        // the arc toward a hit's source
        float damageDegrees = 0.0f;    // where it points: 0 ahead, 90 to the right
        bool damageFlash = false;      // the edge's flash for a hit from nowhere
        bool lowHealth = false;
        std::string failReason;        // empty unless the failed screen shows
    };
    [[nodiscard]] static Shown WhatShows(platform::Engine& engine, const LevelRig& rig);

    // Where the failed screen's reason is drawn on the canvas, between its mission line and its
    // buttons.
    static constexpr Box kReasonBox{340.0f, 300.0f, 600.0f, 56.0f};
    static constexpr float kReasonPixels = 30.0f;

    // Draws what shows; `playing`: the level is being played (the markers and warnings show
    // only then; the reason shows with the failed screen).
    static void Draw(platform::Engine& engine, const LevelRig& rig, bool playing, Canvas2D& canvas, UiRenderer& painter,
                     const CanvasLayout& layout);
};
