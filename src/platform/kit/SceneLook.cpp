#include "platform/kit/SceneLook.h"

namespace platform {

namespace {
// A material the style does not list.
constexpr Color kUnknownMaterial{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

Color SceneLook::ColorOf(const std::string& material) const {
    for (const Material& m : materials) {
        if (m.name == material) return m.color;
    }
    return kUnknownMaterial;
}

}  // namespace platform
