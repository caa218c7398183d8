/*
 * Finds the nearest enemy body part a ray enters, with each enemy turned into axis-aligned boxes.
 * Cast normalises the direction, walks the level's enemies, takes each one's boxes from BodyBoxes
 * and tests them with Enter, keeping the smallest distance. The boxes are rebuilt from the scene
 * nodes on each call and nothing is stored between calls, so a result holds only for the moment it
 * was asked for.
 */
#include "app/window/AimRay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "app/window/LevelRig.h"
#include "platform/engine/Engine.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsRig.h"

namespace {
// Only the name is lowercased, so `word` must be given in lower case or it cannot match. The
// lambda takes an unsigned char because tolower is undefined for negative values.
bool NameHas(const std::string& name, const char* word) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(word) != std::string::npos;
}

AimRay::PartBox Slot(const std::string& part, platform::Vec3 feet, float bottom, float top, float width) {
    const float half = width / 2.0f;
    const float depth = AimRay::kDepth / 2.0f;
    return {part, {feet.x - half, feet.y + bottom, feet.z - depth}, {feet.x + half, feet.y + top, feet.z + depth}};
}

// Substring match, head words first; a name that fits neither group falls to the chest slot.
// "NeckHead", for one, gets heights 1.45 to 1.8 above the feet.
AimRay::PartBox DefaultBox(const std::string& part, platform::Vec3 feet) {
    if (NameHas(part, "head") || NameHas(part, "neck")) {
        return Slot(part, feet, AimRay::kShoulderHeight, AimRay::kTopHeight, AimRay::kHeadWidth);
    }
    if (NameHas(part, "leg") || NameHas(part, "foot") || NameHas(part, "feet")) {
        return Slot(part, feet, 0.0f, AimRay::kHipHeight, AimRay::kLegsWidth);
    }
    return Slot(part, feet, AimRay::kHipHeight, AimRay::kShoulderHeight, AimRay::kChestWidth);
}
}  // namespace

std::vector<AimRay::PartBox> AimRay::BodyBoxes(const platform::EnemyNpc& enemy) {
    const platform::Vec3 feet = LevelRig::WorldPosition(enemy.Node());
    std::vector<PartBox> boxes;
    for (const auto& child : enemy.Node().Children()) {
        const auto* part = child->GetComponent<platform::BodyPart>();
        if (part == nullptr) continue;
        const platform::Vec3 at = child->position;
        const platform::Vec3 size = child->localScale;
        // A position of exactly zero means "no layout": the part then takes its slot, and a scale
        // set on it is ignored.
        if (!(at == platform::Vec3{})) {
            // A part placed without a scale of its own keeps its slot's size.
            const PartBox slot = DefaultBox(part->Name(), {});
            // A scale of exactly one on each axis counts as not set. An unscaled leg part placed
            // at (0, 0.4, 0) gets half sizes 0.225, 0.425 and 0.175, centred on its position.
            const bool scaled = !(size == platform::Vec3{1.0f, 1.0f, 1.0f});
            const platform::Vec3 c{feet.x + at.x, feet.y + at.y, feet.z + at.z};
            // abs keeps min below max for a mirrored part with negative scale; Enter relies on
            // that order.
            const platform::Vec3 h = scaled ? platform::Vec3{std::abs(size.x) / 2.0f, std::abs(size.y) / 2.0f, std::abs(size.z) / 2.0f}
                                            : platform::Vec3{(slot.max.x - slot.min.x) / 2.0f, (slot.max.y - slot.min.y) / 2.0f,
                                                             (slot.max.z - slot.min.z) / 2.0f};
            boxes.push_back({part->Name(), {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z + h.z}});
        } else {
            boxes.push_back(DefaultBox(part->Name(), feet));
        }
    }
    // An enemy without parts is still one target, hit in the body.
    if (boxes.empty()) boxes.push_back(Slot("Body", feet, 0.0f, kTopHeight, kChestWidth));
    return boxes;
}

// Slab test: each axis narrows the stretch of the ray inside the box, and an empty stretch is a
// miss. From z 0 along (0, 0, 1), a box spanning z 5 to 5.35 around the ray gives 5. Starting
// tNear at 0 rejects boxes behind the origin. The result is a distance only for a unit direction.
std::optional<float> AimRay::Enter(const PartBox& box, platform::Vec3 o, platform::Vec3 d) {
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::max();
    const float origin[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this axis never crosses its faces, and dividing could give NaN; it is
        // enough that the origin lies between them.
        if (std::abs(dir[axis]) < 1e-9f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        // A ray running towards the negative side meets the `hi` face first.
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    return tNear;
}

std::optional<AimRay::Hit> AimRay::Cast(platform::Engine& engine, platform::Vec3 origin, platform::Vec3 direction) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Written as a negated comparison so that NaN is refused along with zero length.
    if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
    const platform::Vec3 d{direction.x / length, direction.y / length, direction.z / length};
    std::optional<Hit> best;
    for (platform::EnemyNpc* enemy : platform::FpsRig::LevelEnemies(engine)) {
        // Skipped enemies do not block the ray either, so it can reach a living one behind a body.
        if (!enemy->alive || !enemy->Node().ActiveInHierarchy()) continue;
        for (const PartBox& box : BodyBoxes(*enemy)) {
            const auto t = Enter(box, origin, d);
            // On equal distances the box tested first wins, as where the chest and head slots
            // touch at shoulder height.
            if (t && (!best || *t < best->distance)) best = Hit{enemy, box.part, *t};
        }
    }
    return best;
}
