#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {
class Engine;
class EnemyNpc;
}  // namespace platform

// Enemies as boxes, and what a ray from the eye hits among them. Each body part of an enemy
// is an axis-aligned box: where a part's object carries a position (and a scale, its size)
// that is its box around the enemy; otherwise it takes the standing figure's slot for its
// name: legs from the ground up, the chest above them and "NeckHead" on top.
class AimRay {
public:
    struct PartBox {
        std::string part;
        platform::Vec3 min;
        platform::Vec3 max;
    };
    struct Hit {
        platform::EnemyNpc* enemy = nullptr;  // for the current call only
        std::string part;
        float distance = 0.0f;  // from the ray's origin to where it enters the part
    };

    // Figure of an enemy whose parts carry no layout: heights of the joints and widths.
    static constexpr float kHipHeight = 0.85f;
    static constexpr float kShoulderHeight = 1.45f;
    static constexpr float kTopHeight = 1.8f;
    static constexpr float kLegsWidth = 0.45f;
    static constexpr float kChestWidth = 0.6f;
    static constexpr float kHeadWidth = 0.32f;
    static constexpr float kDepth = 0.35f;

    [[nodiscard]] static std::vector<PartBox> BodyBoxes(const platform::EnemyNpc& enemy);
    // The nearest body part of a living enemy of the level the ray enters, if any.
    [[nodiscard]] static std::optional<Hit> Cast(platform::Engine& engine, platform::Vec3 origin,
                                                 platform::Vec3 direction);
    // Distance along the ray to where it enters the box, if it does (0 from inside).
    [[nodiscard]] static std::optional<float> Enter(const PartBox& box, platform::Vec3 origin, platform::Vec3 direction);
};
