#pragma once

#include <cstdint>

namespace InventoryGame {

// The kind of an item; shown to designers, read by no game rule.
enum class InventoryType : std::int32_t {
    Gun = 0,
    Garnade = 1,
    Health = 2,
};

}  // namespace InventoryGame
