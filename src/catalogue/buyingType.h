#pragma once

#include <cstdint>

namespace InventoryGame {

// The currency of an item's price.
enum class buyingType : std::int32_t {
    Cash = 0,
    Medal = 1,
};

}  // namespace InventoryGame
