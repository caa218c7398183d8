#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Math.h"

// What a bot knows of the enemies of a level: only what a player could. It sees what lies inside
// the view the screen shows (a cone around where it looks) with nothing between; it hears the
// shots and blasts the enemies hear (within their hearing, and never its own); it feels where a
// hit came from, as the screen's red arc shows it. What it saw or heard it remembers for a while,
// and goes to look; what it never saw nor heard it does not know is there.

// Half the width and half the height of the view, in degrees: the window's 65 degrees of height
// on a 16:9 screen.
inline constexpr double kViewHalfWidthDegrees = 48.0;
inline constexpr double kViewHalfHeightDegrees = 32.5;
// Farthest the bot makes an enemy out, and hears a noise (the enemies' own hearing).
inline constexpr float kSightRange = 60.0f;
inline constexpr float kHearingRange = 25.0f;

// Whether `point` lies inside the view of an eye at `eye` looking along the heading `yawDegrees`
// (0 along +z, 90 along +x) and `pitchDegrees` (up positive).
[[nodiscard]] bool InView(const platform::Vec3& eye, double yawDegrees, double pitchDegrees, const platform::Vec3& point);

// One thing the bot knows: where an enemy was seen (its index in the level), or where a noise or
// a hit came from (no enemy: a place to look).
struct BotContact {
    platform::Vec3 where;
    double when = 0.0;
    int enemy = -1;
};

class BotMemory {
public:
    void Clear();

    void Saw(int enemy, const platform::Vec3& where, double now);
    void Heard(const platform::Vec3& where, double now);
    // Nothing of the enemy is worth going to (it is dead, or was not where last seen).
    void Drop(int enemy);
    // What is older than `span` seconds is forgotten.
    void Forget(double now, double span);
    // The bot stood at `feet` and found nothing there: what it heard within `radius` is done.
    void Searched(const platform::Vec3& feet, float radius);

    // Where to go to find an enemy: the latest contact; none when the bot knows of none.
    [[nodiscard]] std::optional<BotContact> Lead() const;
    // Whether the enemy has been seen since the level began.
    [[nodiscard]] bool EverSaw(int enemy) const;
    [[nodiscard]] bool EverHeard() const { return heardAny_; }

private:
    std::vector<BotContact> contacts_;
    std::vector<int> seen_;
    bool heardAny_ = false;
};
