#include "platform/engine/Services.h"

#include <atomic>

namespace platform::detail {

std::size_t NewServiceSlot() {
    // Slots are numbered as types are first looked up, which engines on several threads may do
    // at once.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform::detail
