#pragma once

#include <cstdint>
#include <string>

namespace InventoryGame {

// The weapon slot a gun goes to.
enum class gunType : std::int32_t {
    Primary = 0,
    Secondary = 1,
};

// The value's name as the player reads it on the inventory screen: "Primary" or "Secondary".
// A value without a name (designer data given as a number) reads as its number.
[[nodiscard]] std::string ToString(gunType type);

}  // namespace InventoryGame
