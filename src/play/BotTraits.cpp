#include "play/BotTraits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Lerp(double low, double high, double t) { return low + (high - low) * t; }

// The body a gun is weighed against: a chest's half-width, in world units.
constexpr double kBodyRadius = 0.28;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

BotTraits BotTraits::For(double skill) {
    const double s = std::clamp(std::isfinite(skill) ? skill : 0.0, 0.0, 1.0);
    BotTraits t;
    t.skill = s;
    t.aimErrorDegrees = Lerp(5.5, 0.5, s);
    t.reactionSeconds = Lerp(1.0, 0.2, s);
    t.turnDegreesPerSecond = Lerp(180.0, 720.0, s);
    t.fightDistance = Lerp(6.0, 20.0, s);
    t.strafe = s;
    t.coverHealth = Lerp(25.0, 60.0, s);
    t.grenadeChance = s;
    t.memorySeconds = Lerp(5.0, 20.0, s);
    t.scanDegrees = Lerp(20.0, 50.0, s);
    return t;
}

double RoundOnTarget(double offsetDegrees, double targetDegrees, double spreadDegrees) {
    const double d = std::abs(offsetDegrees);
    const double r = std::max(targetDegrees, 0.0);
    const double R = std::max(spreadDegrees, 1e-3);
    if (r <= 0.0 || d >= r + R) return 0.0;
    // One disc inside the other: the target's whole, or the cone's whole.
    if (d <= std::abs(R - r)) return R <= r ? 1.0 : (r * r) / (R * R);
    // The lens where the two discs overlap, as a share of the cone's disc.
    const double a = std::acos(std::clamp((d * d + r * r - R * R) / (2.0 * d * r), -1.0, 1.0));
    const double b = std::acos(std::clamp((d * d + R * R - r * r) / (2.0 * d * R), -1.0, 1.0));
    const double lens = r * r * a + R * R * b - 0.5 * std::sqrt(std::max(0.0, (-d + r + R) * (d + r - R) * (d - r + R) * (d + r + R)));
    // Never more than the whole target's share, which rounding just past the edge can give.
    return std::clamp(lens / (std::numbers::pi * R * R), 0.0, std::min(1.0, (r * r) / (R * R)));
}

double ExpectedDamagePerSecond(const BotTraits& traits, const BotGun& gun) {
    const double distance = traits.fightDistance;
    if (gun.range > 0.0f && gun.range < distance) return 0.0;
    const double target = Degrees(std::atan(kBodyRadius / distance));
    // The aim's error per axis and the cone's (a disc of radius R spreads R/2 per axis).
    const double sigma = std::hypot(traits.aimErrorDegrees, gun.spread / 2.0);
    const double hit = 1.0 - std::exp(-(target * target) / (2.0 * sigma * sigma));
    const double firing = gun.clip / std::max(gun.fireRate, 0.01f);
    const double busy = firing / (firing + std::max(gun.reloadSeconds, 0.0f));
    return gun.damage * std::max(gun.pellets, 1) * gun.fireRate * hit * busy;
}
