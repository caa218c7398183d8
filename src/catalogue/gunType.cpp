/*
 * Gives a weapon slot its display text; an unnamed value such as 2 reads "2".
 */
#include "catalogue/gunType.h"

namespace InventoryGame {

std::string ToString(gunType type) {
    switch (type) {
        case gunType::Primary: return "Primary";
        case gunType::Secondary: return "Secondary";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace InventoryGame
