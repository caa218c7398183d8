#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// A body part of an enemy, on a child object of the enemy: the name a hit on it reports
// ("NeckHead", "Chest", "Legs", ...). An empty name stands for the object's own name.
//
// Its box around the enemy: a part whose object carries a position is centred there (relative
// to the enemy's feet), sized by the object's scale when it has one, else by its kind's slot;
// a part without a position takes its kind's slot of the standing figure: legs from the
// ground up, the chest above them, the head on top.
class BodyPart : public Component {
public:
    enum class Kind { Head, Chest, Legs };

    // The standing figure: heights of the joints above the feet, and widths.
    static constexpr float kHipHeight = 0.85f;
    static constexpr float kShoulderHeight = 1.45f;
    static constexpr float kTopHeight = 1.8f;
    static constexpr float kLegsWidth = 0.45f;
    static constexpr float kChestWidth = 0.6f;
    static constexpr float kHeadWidth = 0.32f;
    static constexpr float kDepth = 0.35f;

    struct Box {
        Vec3 center;       // relative to the enemy's feet
        Vec3 halfExtents;  // on the enemy's own axes
    };

    std::string partName;

    [[nodiscard]] std::string Name() const;
    [[nodiscard]] Kind PartKind() const { return KindOf(Name()); }
    [[nodiscard]] Box LocalBox() const;

    // The one place body-part names are read: a name with "head" or "neck" in it (any case)
    // is the head, one with "leg", "foot" or "feet" the legs, anything else the chest.
    [[nodiscard]] static Kind KindOf(std::string_view name);
    // The kind's slot of the standing figure.
    [[nodiscard]] static Box SlotOf(Kind kind);
};

}  // namespace platform
