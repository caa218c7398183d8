/*
 * Works out what the fight should show right now and draws it over the view. WhatShows turns the
 * last shot, the enemies' deaths, the player's last hit and the level's state into a plain Shown;
 * Draw asks for it afresh and takes the fades from the same game clock. Nothing is kept between
 * frames, so each effect ends once its time window has passed. Positions are in canvas units and
 * go through the layout just before drawing. The rig's controller must be set; its player part may
 * be null.
 */
#include "app/window/CombatFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/window/Canvas2D.h"
#include "app/window/LevelRig.h"
#include "app/window/UiRenderer.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/kit/KitGeometry.h"

namespace {
using platform::Color;
using platform::Vec2;

constexpr float kCentreX = CanvasLayout::kWidth / 2.0f;
constexpr float kCentreY = CanvasLayout::kHeight / 2.0f;
// Hit markers: the gap left round the crosshair's middle, the strokes' length and width, for a
// body hit and a head hit.
constexpr float kBodyGap = 8.0f;
constexpr float kBodyStroke = 11.0f;
constexpr float kBodyWidth = 2.5f;
constexpr float kHeadGap = 10.0f;
constexpr float kHeadStroke = 16.0f;
constexpr float kHeadWidth = 4.0f;
const Color kBodyMarker{1.0f, 1.0f, 1.0f, 0.95f};
const Color kHeadMarker{1.0f, 0.18f, 0.12f, 1.0f};
// The damage arc: its radii round the crosshair and its half width, degrees.
constexpr float kArcInner = 92.0f;
constexpr float kArcOuter = 112.0f;
constexpr float kArcHalfDegrees = 24.0f;
const Color kHurt{0.9f, 0.05f, 0.02f, 0.8f};
// The red edge of low health and of a hit from nowhere: where it starts and ends, from the
// middle, and how fast the low-health warning pulses (radians a second).
constexpr float kEdgeInner = 400.0f;
// The canvas corners lie about 734 from the middle, so the ring reaches past them and leaves no
// uncovered rim.
constexpr float kEdgeOuter = 800.0f;
constexpr double kPulseRate = 6.0;
// Texts above the crosshair, clear of the HUD's mission line and timer above and of the view's
// middle below.
constexpr Box kKillBox{390.0f, 262.0f, 500.0f, 44.0f};
constexpr float kKillPixels = 30.0f;
constexpr Box kWarningBox{390.0f, 212.0f, 500.0f, 40.0f};
constexpr float kWarningPixels = 26.0f;
const Color kKillColour{1.0f, 0.85f, 0.25f, 1.0f};
const Color kReasonBack{0.45f, 0.04f, 0.03f, 0.85f};

// Scales the colour's own alpha, so kHurt at 0.5 gives 0.4. The clamp lets callers pass fades that
// run above 1 or below 0.
Color Faded(Color c, float k) { return {c.r, c.g, c.b, c.a * std::clamp(k, 0.0f, 1.0f)}; }

Vec2 Screen(const CanvasLayout& layout, float x, float y) {
    const Box b = layout.ToScreen({x, y, 0.0f, 0.0f});
    return {b.x, b.y};
}

// Draws a line as a quad, offset by half the width to either side along its normal. The floor on
// the length avoids dividing by zero when both ends coincide.
void Stroke(Canvas2D& canvas, const CanvasLayout& layout, Vec2 from, Vec2 to, float width, Color colour) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::max(std::hypot(dx, dy), 1e-3f);
    const float nx = -dy / length * width / 2.0f;
    const float ny = dx / length * width / 2.0f;
    canvas.Quad({Screen(layout, from.x + nx, from.y + ny), Screen(layout, to.x + nx, to.y + ny),
                 Screen(layout, to.x - nx, to.y - ny), Screen(layout, from.x - nx, from.y - ny)},
                colour);
}
}  // namespace

CombatFeedback::Shown CombatFeedback::WhatShows(platform::Engine& engine, const LevelRig& rig) {
    Shown shown;
    const double now = engine.Clock().Time();
    const combat::PlayerGun::ShotReport& shot = rig.controller->LastShot();
    // A negative time means no shot yet; -1 then fails the check below instead of counting as a
    // long-past shot.
    const double sinceShot = shot.time >= 0.0 ? now - shot.time : -1.0;
    if (shot.hitEnemy && sinceShot >= 0.0 && sinceShot < kMarkerSeconds) {
        shown.marker = shot.headShot ? Marker::Head : Marker::Body;
    }

    double lastDeath = -1.0;
    int dead = 0;
    const std::vector<combat::EnemyNpc*> enemies = combat::Combatants::LevelEnemies(engine);
    // Counts every dead enemy but keeps only the latest death, so two quick kills share one line
    // with the newer total, such as "ENEMY DOWN  2 / 5", and the later one restarts its time.
    for (const combat::EnemyNpc* enemy : enemies) {
        if (enemy->alive) continue;
        ++dead;
        lastDeath = std::max(lastDeath, enemy->DiedAt());
    }
    if (lastDeath >= 0.0 && now - lastDeath < kKillSeconds) {
        // The round that killed it, when one did, says how.
        const bool byHead = shot.killed && shot.headShot && std::abs(shot.time - lastDeath) < 1e-9;
        // Draw picks the text's colour by the "HEADSHOT" prefix, so the two must change together.
        shown.kill = (byHead ? "HEADSHOT  " : "ENEMY DOWN  ") + std::to_string(dead) + " / " + std::to_string(enemies.size());
    }

    if (const combat::FpsPlayer* part = rig.playerPart) {
        const double sinceHit = part->LastHitTime() >= 0.0 ? now - part->LastHitTime() : -1.0;
        if (sinceHit >= 0.0 && sinceHit < kDamageSeconds) {
            if (part->LastHitHadSource()) {
                shown.damageArc = true;
                const float toward = platform::YawOf(part->LastDamageSource() - rig.Eye());
                float turn = platform::NormalizedDegrees(toward - rig.Yaw());
                // Brings the turn to the shorter way round: a source at heading 350 seen from yaw
                // 10 is 340 degrees on, which becomes -20, a little to the left.
                if (turn > 180.0f) turn -= 360.0f;
                shown.damageDegrees = turn;
            } else {
                shown.damageFlash = true;
            }
        }
        // Unlike the hit effects this has no time limit: it lasts as long as the player is alive
        // and below the threshold.
        shown.lowHealth = !part->IsDead() && part->hitPoints < GameController::kLowHealth;
    }

    if (const auto* level = engine.FindComponent<GameController>()) {
        const platform::SceneNode* fail = level->gameFailScreen.Get();
        if (fail != nullptr && fail->ActiveInHierarchy()) {
            // Death is tested first, so it is the reason given even if the time is also up. When
            // neither holds the reason stays empty and no box is drawn.
            if (rig.playerPart != nullptr && rig.playerPart->IsDead()) {
                shown.failReason = "YOU WERE KILLED";
            } else if (level->levelTime <= 0.0f) {
                shown.failReason = "THE TIME RAN OUT";
            }
        }
    }
    return shown;
}

void CombatFeedback::Draw(platform::Engine& engine, const LevelRig& rig, bool playing, Canvas2D& canvas,
                          UiRenderer& painter, const CanvasLayout& layout) {
    const Shown shown = WhatShows(engine, rig);
    const float s = layout.Scale();
    const double now = engine.Clock().Time();
    const Vec2 centre = Screen(layout, kCentreX, kCentreY);
    if (playing) {
        if (shown.lowHealth) {
            // Swings between 0 and 1 about once a second (2 pi / 6). With kHurt's alpha of 0.8 the
            // outer edge moves between 0.28 and 0.52, and the inner edge stays clear so the red
            // has no visible border.
            const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(now * kPulseRate));
            canvas.Ring(centre, kEdgeInner * s, kEdgeOuter * s, Faded(kHurt, 0.0f), Faded(kHurt, 0.35f + 0.3f * pulse));
            painter.DrawText("LOW HEALTH", layout.ToScreen(kWarningBox), static_cast<int>(std::lround(kWarningPixels * s)),
                             Faded(kHurt, 0.7f + 0.3f * pulse), 0);
        }
        const combat::FpsPlayer* part = rig.playerPart;
        // Runs from 1 at the hit to 0 at kDamageSeconds: 0.3 s after it, 1 - 0.3 / 1.2 = 0.75. It
        // has meaning only while the flash or the arc shows, which both need a player part and a
        // recent hit.
        const float hurtFade = part != nullptr ? static_cast<float>(1.0 - (now - part->LastHitTime()) / kDamageSeconds) : 0.0f;
        if (shown.damageFlash) canvas.Ring(centre, kEdgeInner * s, kEdgeOuter * s, Faded(kHurt, 0.0f), Faded(kHurt, 0.6f * hurtFade));
        if (shown.damageArc) {
            // Screen angles turn clockwise from straight up, as headings do from ahead.
            constexpr int kPieces = 8;
            // Eight pieces of 6 degrees each: a hit from the right (90) covers 66 to 114. Each
            // piece ends at the angle where the next begins, so the arc has no gaps.
            for (int i = 0; i < kPieces; ++i) {
                const float a0 = shown.damageDegrees - kArcHalfDegrees + 2.0f * kArcHalfDegrees * static_cast<float>(i) / kPieces;
                const float a1 = shown.damageDegrees - kArcHalfDegrees + 2.0f * kArcHalfDegrees * static_cast<float>(i + 1) / kPieces;
                // Canvas y grows downwards, hence the minus: 0 degrees lies above the crosshair
                // and 90 to its right.
                auto at = [&](float degrees, float r) {
                    const double a = platform::Radians(degrees);
                    return Screen(layout, kCentreX + r * static_cast<float>(std::sin(a)), kCentreY - r * static_cast<float>(std::cos(a)));
                };
                // Strongest in its middle.
                const float edge0 = 1.0f - std::abs(static_cast<float>(i) / kPieces * 2.0f - 1.0f);
                // The weight climbs from 0 at the arc's ends to 1 between the fourth and fifth
                // pieces (4 / 8 * 2 - 1 = 0), so the alpha goes from 30% to full and back.
                const float edge1 = 1.0f - std::abs(static_cast<float>(i + 1) / kPieces * 2.0f - 1.0f);
                const Color c0 = Faded(kHurt, hurtFade * (0.3f + 0.7f * edge0));
                const Color c1 = Faded(kHurt, hurtFade * (0.3f + 0.7f * edge1));
                // The colours follow the corners' order: the first two lie at a0, the last two at
                // a1.
                canvas.Quad({at(a0, kArcInner), at(a0, kArcOuter), at(a1, kArcOuter), at(a1, kArcInner)}, {c0, c0, c1, c1});
            }
        }
        // The HUD's hit marker object is where the marker shows: hidden with the player's UI, none.
        const platform::SceneNode* markerObject = part != nullptr ? part->hitmarkerObj.Get() : nullptr;
        // A missing marker object doesn't suppress the marker; only one that exists and is
        // inactive does.
        if (shown.marker != Marker::None && (markerObject == nullptr || markerObject->ActiveInHierarchy())) {
            const bool head = shown.marker == Marker::Head;
            const float gap = head ? kHeadGap : kBodyGap;
            const float stroke = head ? kHeadStroke : kBodyStroke;
            const double since = now - rig.controller->LastShot().time;
            // The added 0.3 holds full strength for the first 0.075 s (0.3 of 0.25 s) and leaves
            // 0.3 at the end, so the marker vanishes while still visible.
            const Color colour = Faded(head ? kHeadMarker : kBodyMarker, static_cast<float>(1.0 - since / kMarkerSeconds) + 0.3f);
            for (const float sx : {-1.0f, 1.0f}) {
                for (const float sy : {-1.0f, 1.0f}) {
                    // Both offsets are scaled by about 0.707, so gap and stroke are measured along
                    // the diagonal: a body marker's strokes run from 8 to 19 units out.
                    const float d = std::numbers::sqrt2_v<float> / 2.0f;
                    Stroke(canvas, layout, {kCentreX + sx * gap * d, kCentreY + sy * gap * d},
                           {kCentreX + sx * (gap + stroke) * d, kCentreY + sy * (gap + stroke) * d}, head ? kHeadWidth : kBodyWidth, colour);
                }
            }
        }
        if (!shown.kill.empty()) {
            const bool head = shown.kill.starts_with("HEADSHOT");
            painter.DrawText(shown.kill, layout.ToScreen(kKillBox), static_cast<int>(std::lround(kKillPixels * s)),
                             head ? kHeadMarker : kKillColour, 0);
        }
    }
    if (!shown.failReason.empty()) {
        painter.FillBox(layout.ToScreen(kReasonBox), kReasonBack);
        // The text size follows the canvas scale, as its box does: 30 becomes 45 pixels at scale
        // 1.5.
        painter.DrawText(shown.failReason, layout.ToScreen(kReasonBox), static_cast<int>(std::lround(kReasonPixels * s)),
                         {1.0f, 1.0f, 1.0f, 1.0f}, 0);
    }
}
