#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {

// A body part of an enemy, on a child object of the enemy: the name a hit on it reports
// ("NeckHead", "Chest", "Legs", ...). An empty name stands for the object's own name.
class BodyPart : public Component {
public:
    std::string partName;

    [[nodiscard]] std::string Name() const;
};

}  // namespace platform
