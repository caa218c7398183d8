#pragma once

#include <string>

#include <fmt/format.h>

#include "platform/engine/Math.h"

namespace platform::world {

// A point as the room's error messages print it: "(1, 0.5, -2)".
[[nodiscard]] inline std::string ToText(const Vec3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

}  // namespace platform::world
