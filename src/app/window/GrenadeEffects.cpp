/*
 * Turns the state of the player's grenades into vertices at every draw. Build first takes note of
 * a new burst, then lays trail points and draws the bodies in flight, and last draws each
 * remembered burst by its age. Only the trails and the ring of bursts are kept between draws;
 * sizes, colours and offsets are worked out afresh from game time. Everything kept belongs to one
 * player controller and is dropped when another appears.
 */
#include "app/window/GrenadeEffects.h"

#include <algorithm>
#include <cmath>

#include "app/window/GlPrograms.h"
#include "app/window/LevelRig.h"
#include "app/window/Mat4.h"

namespace {
using platform::Vec3;

// Edge of a grenade's body, and its spin (degrees a game second).
constexpr float kBodySize = 0.16f;
constexpr float kSpinDegrees = 540.0f;
constexpr platform::Color kBody{0.2f, 0.26f, 0.14f, 1.0f};
// A burst's pieces: the flash's and fireball's reach, the smoke's rise (metres a second).
constexpr float kFlashReach = 4.0f;
constexpr float kFireReach = 3.2f;
constexpr float kSmokeRise = 1.2f;
constexpr float kScorchRadius = 1.6f;
// Just above the ground, so a scorch never flickers through it.
constexpr float kScorchLift = 0.02f;
// Fire puffs of a burst, spread round its centre.
constexpr int kFirePuffs = 7;

// Falls in a straight line from 1 to 0 and is clamped outside that: 3 seconds into a length of 12
// gives 0.75.
float Fade(double t, double length) { return static_cast<float>(std::clamp(1.0 - t / length, 0.0, 1.0)); }
}  // namespace

// An empty burst slot has a start a billion seconds back, so it counts as long over without a flag
// of its own.
void GrenadeEffects::Reset() {
    flights_ = {};
    bursts_ = {};
    nextBurst_ = 0;
}

// Goes by the smoke's 1.6 seconds, so a burst of which only the scorch is left no longer counts.
int GrenadeEffects::BurstsShowing(double now) const {
    return static_cast<int>(std::count_if(bursts_.begin(), bursts_.end(),
                                          [now](const Burst& b) { return now - b.since >= 0.0 && now - b.since < kSmokeSeconds; }));
}

void GrenadeEffects::Build(double now, const LevelRig& rig, const Vec3& right, const Vec3& up, bool detailed,
                           WorldVertices& solid, WorldVertices& fire, WorldVertices& smoke) {
    // Serials count per controller, so the last one seen is forgotten along with the trails and
    // bursts. The controller must not be null, as it is dereferenced just below.
    if (thrower_.Get() != rig.controller) {
        Reset();
        thrower_ = rig.controller;
        lastBlast_ = 0;
    }
    // A burst the kit reports, seen at whatever draw comes first after it (a screenshot's one).
    const combat::PlayerGrenades::BlastReport& blast = rig.controller->LastBlast();
    // The report stays in place after the burst; the changed serial is what keeps it from being
    // recorded again at each draw. Its own time is stored, so a late draw shows the burst at its
    // true age.
    if (blast.serial != lastBlast_) {
        lastBlast_ = blast.serial;
        bursts_[nextBurst_] = {blast.point, blast.time};
        nextBurst_ = (nextBurst_ + 1) % kBursts;
    }
    const auto& grenades = rig.controller->Grenades();
    // Slot i of the kit keeps its trail in flights_[i], so the kit may hold no more than
    // kMaxGrenades.
    for (std::size_t i = 0; i < grenades.size(); ++i) {
        const combat::GrenadeFlight& grenade = grenades[i];
        Flight& flight = flights_[i];
        // A slot is used again by later throws; going from idle to flying starts an empty trail.
        if (grenade.InFlight() && !flight.live) flight.points = 0;
        flight.live = grenade.InFlight();
        if (!grenade.InFlight()) continue;
        // Adding kTrailPoints - 1 steps back one without going below zero: with 25 points laid,
        // (25 + 23) % 24 is 0, where the 25th went. With none laid the index means nothing, and
        // the test below does not use it.
        const std::size_t newest = (flight.points + kTrailPoints - 1) % kTrailPoints;
        // Points are laid by distance rather than by draw, so a grenade that has barely moved does
        // not fill the trail with copies of one place.
        if (flight.points == 0 || platform::Distance(flight.trail[newest], grenade.Position()) >= kTrailSpacing) {
            flight.trail[flight.points % kTrailPoints] = grenade.Position();
            ++flight.points;
        }
        const float spin = static_cast<float>(std::fmod(now * kSpinDegrees, 360.0));
        const Mat4 body = Mat4::Translation(grenade.Position()) * Mat4::RotationX(spin) * Mat4::RotationY(spin * 0.6f);
        solid.Box(body, {}, {kBodySize / 2.0f, kBodySize * 0.6f, kBodySize / 2.0f}, kBody);
        // The points above are laid even in low detail, so the trail is already there if detail is
        // turned on in mid-flight.
        if (!detailed) continue;
        const std::size_t count = std::min(flight.points, kTrailPoints);
        for (std::size_t k = 0; k < count; ++k) {
            // Walks from newest to oldest. With 30 points laid, k = 0 reads slot 5 and k = 23
            // reads slot 6, the oldest kept. count never exceeds points, so the unsigned
            // subtraction cannot wrap.
            const std::size_t index = (flight.points - 1 - k) % kTrailPoints;
            const float age = static_cast<float>(k) / static_cast<float>(kTrailPoints);
            smoke.Puff(flight.trail[index], 0.12f + 0.1f * age, right, up, {0.9f, 0.9f, 0.88f, 0.45f * (1.0f - age)},
                         {GlPrograms::kPlain, 1.0f});
        }
    }

    for (const Burst& burst : bursts_) {
        const double t = now - burst.since;
        // The scorch outlasts fire and smoke, so this one test ends the whole burst and also skips
        // empty slots.
        if (t < 0.0 || t >= kScorchSeconds) continue;
        // The scorch: a dark patch on the ground where it burst.
        smoke.Patch(burst.at + Vec3{0.0f, kScorchLift, 0.0f}, kScorchRadius * 2.0f,
                    {0.06f, 0.05f, 0.04f, 0.7f * Fade(t, kScorchSeconds)}, {GlPrograms::kRock, 0.0f});
        // The flash takes the first quarter of the fire, 0.15 seconds, growing from 2 to 6 while
        // its alpha falls from 0.8 to 0.
        if (t < kFireSeconds / 4.0) {
            const float k = static_cast<float>(t / (kFireSeconds / 4.0));
            fire.Puff(burst.at + Vec3{0, 0.5f, 0}, kFlashReach * (0.5f + k), right, up, {1.0f, 0.8f, 0.45f, 0.8f * (1.0f - k)},
                        {GlPrograms::kPlain, 1.0f});
        }
        if (t < kFireSeconds) {
            const float k = static_cast<float>(t / kFireSeconds);
            for (int p = 0; p < kFirePuffs; ++p) {
                const double a = p * 2.39996;  // the golden angle spreads them evenly
                // All puffs start 0.3 above the burst and part as k grows, ending 0.6 out at
                // heights of 0.3, 0.75 or 1.2.
                const Vec3 off{static_cast<float>(std::cos(a)) * 0.6f * k, 0.3f + 0.9f * k * static_cast<float>(p % 3) / 2.0f,
                               static_cast<float>(std::sin(a)) * 0.6f * k};
                // The last factor runs from 0.7 to 1.0 by puff, so kFireReach is the size the
                // largest reaches at the end.
                fire.Puff(burst.at + off, kFireReach * (0.35f + 0.65f * k) * (0.7f + 0.1f * static_cast<float>(p % 4)), right, up,
                            {1.0f, 0.45f - 0.25f * k, 0.08f, 0.9f * (1.0f - k)}, {GlPrograms::kPlain, 1.0f});
            }
        }
        if (detailed && t < kSmokeSeconds) {
            const float k = static_cast<float>(t / kSmokeSeconds);
            for (int p = 0; p < 4; ++p) {
                const double a = p * 1.7 + 0.5;
                // Each puff climbs a fifth of the base rate faster than the one before, drawing
                // the smoke out into a column: at 1.6 seconds the lowest is about 2.5 up and the
                // highest about 3.7.
                const Vec3 off{static_cast<float>(std::cos(a)) * 0.8f * k, 0.6f + kSmokeRise * static_cast<float>(t) * (1.0f + 0.2f * static_cast<float>(p)),
                               static_cast<float>(std::sin(a)) * 0.8f * k};
                smoke.Puff(burst.at + off, 1.5f + 2.5f * k, right, up, {0.22f, 0.21f, 0.2f, 0.7f * (1.0f - k)},
                             {GlPrograms::kPlain, 0.4f});
            }
        }
    }
}
