#pragma once

// How a bot of a given skill plays: every figure a straight line from skill 0 (a first-timer)
// to skill 1 (a sharp player), none switched on or off at some skill, so a little more skill
// plays a little better and never differently in kind. What the skill scale stands for:
//
//   0.3  a casual player: aims within about 4 degrees of what it means to hit, reacts in
//        0.76 s, fights from 10 m, backs off to cover under 36 hit points, side-steps 30 % of
//        the time it is shot at, remembers an enemy out of sight for 9.5 s
//   0.5  a regular: 3 degrees, 0.6 s, 13 m, 42 hit points, half the time, 12.5 s
//   0.9  a sharp player: 1 degree, 0.28 s, 18.6 m, 56 hit points, 90 %, 18.5 s
//
// Whether it aims at the head is a choice made shot by shot from its aim error, the gun and the
// distance (it aims at the head as soon as a head shot, four times the damage, is worth more
// than the easier chest), not a trait that switches on.
struct BotTraits {
    double skill = 0.0;
    double aimErrorDegrees = 0.0;       // spread of its aim around the point it means to hit
    double reactionSeconds = 0.0;       // from an enemy coming into sight to the first shot
    double turnDegreesPerSecond = 0.0;  // how fast it swings its view
    double fightDistance = 0.0;         // the range it closes to: nearer the less it trusts its aim
    double strafe = 0.0;                // the share of the time it side-steps while shot at
    double coverHealth = 0.0;           // hit points under which it backs off to cover to reload
    double grenadeChance = 0.0;         // chance it throws at a group within a throw, each chance it gets
    double memorySeconds = 0.0;         // how long it remembers where an enemy was seen or heard
    double scanDegrees = 0.0;           // how far it looks to each side of its way while exploring

    [[nodiscard]] static BotTraits For(double skill);
};

// What a bot knows of a gun once it has held the weapon set of a level: enough to weigh it.
struct BotGun {
    float damage = 0.0f;     // per round, per pellet
    int pellets = 1;
    float fireRate = 1.0f;   // rounds a second
    float spread = 0.0f;     // degrees, the half-angle of the cone its rounds leave in
    float range = 0.0f;      // 0: any distance
    int clip = 1;
    float reloadSeconds = 0.0f;
};

// How a bot weighs a gun: the damage a second it expects to deal with it at its own aim, against
// a body at the distance it likes to fight from, its reloads counted. The aim error and the
// spread add up (their variances), so a wide gun forgives a shaky aim less than a precise one
// rewards a steady one; a gun that does not reach that far is worth nothing.
[[nodiscard]] double ExpectedDamagePerSecond(const BotTraits& traits, const BotGun& gun);

// The chance that a round, aimed `offsetDegrees` off the middle of a target of angular radius
// `targetDegrees`, lands on it, the rounds spread evenly over a cone of half-angle
// `spreadDegrees`: the share of the cone's disc inside the target's.
[[nodiscard]] double RoundOnTarget(double offsetDegrees, double targetDegrees, double spreadDegrees);
