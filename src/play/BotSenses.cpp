/*
 * Tests by angles alone whether a point is in view, and keeps a list of timed contacts that
 * sightings and noises add to, age or a search thins out, and Lead reads.
 */
#include "play/BotSenses.h"

#include <algorithm>
#include <cmath>

namespace {

// The result lies in [-180, 180), so headings 350 and 0 differ by -10, not 350.
double WrapDegrees(double degrees) {
    degrees = std::fmod(degrees + 180.0, 360.0);
    // fmod keeps the sign: -190 gives -10, then 350, and returns 170.
    if (degrees < 0.0) degrees += 360.0;
    return degrees - 180.0;
}

}  // namespace

bool InView(const platform::Vec3& eye, double yawDegrees, double pitchDegrees, const platform::Vec3& point) {
    const platform::Vec3 toward = point - eye;
    // A point at the eye has no direction to measure.
    if (platform::Length(toward) <= 1e-4f) return true;
    const double yaw = WrapDegrees(platform::YawOf(toward) - yawDegrees);
    const double pitch = platform::PitchOf(toward) - pitchDegrees;
    return std::abs(yaw) <= kViewHalfWidthDegrees && std::abs(pitch) <= kViewHalfHeightDegrees;
}

void BotMemory::Clear() {
    contacts_.clear();
    seen_.clear();
    heardAny_ = false;
}

void BotMemory::Saw(int enemy, const platform::Vec3& where, double now) {
    // One contact an enemy: the last place it was seen.
    std::erase_if(contacts_, [&](const BotContact& c) { return c.enemy == enemy; });
    contacts_.push_back({where, now, enemy});
    // Only Clear empties seen_, so EverSaw still holds after the contact is dropped or forgotten.
    if (!EverSaw(enemy)) seen_.push_back(enemy);
}

void BotMemory::Heard(const platform::Vec3& where, double now) {
    // Noises pile up, each with its own time; -1 ties them to no enemy.
    contacts_.push_back({where, now, -1});
    heardAny_ = true;
}

void BotMemory::Drop(int enemy) {
    std::erase_if(contacts_, [&](const BotContact& c) { return c.enemy == enemy; });
}

void BotMemory::Forget(double now, double span) {
    std::erase_if(contacts_, [&](const BotContact& c) { return now - c.when > span; });
}

void BotMemory::Searched(const platform::Vec3& feet, float radius) {
    // Sightings inside the radius go too, whatever their height.
    std::erase_if(contacts_, [&](const BotContact& c) { return platform::DistanceXZ(c.where, feet) <= radius; });
}

std::optional<BotContact> BotMemory::Lead() const {
    if (contacts_.empty()) return std::nullopt;
    // The latest; of two at once, the one found first.
    const auto latest = std::max_element(contacts_.begin(), contacts_.end(),
                                         [](const BotContact& a, const BotContact& b) { return a.when < b.when; });
    return *latest;
}

bool BotMemory::EverSaw(int enemy) const { return std::find(seen_.begin(), seen_.end(), enemy) != seen_.end(); }
