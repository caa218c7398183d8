#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// A level scene's look (a chapter's): the colour of each material its solid pieces name, the sky
// and the fog. One per level scene; the renderer reads it, the rules never do.
class SceneLook : public Component {
public:
    struct Material {
        std::string name;
        Color color;
        friend bool operator==(const Material&, const Material&) = default;
    };

    std::vector<Material> materials;
    Color sky{0.45f, 0.6f, 0.8f, 1.0f};
    Color fog{0.7f, 0.75f, 0.8f, 1.0f};
    float fogStart = 15.0f;  // distance where the fog begins, in world units
    float fogEnd = 80.0f;    // distance where it hides everything

    // The material's colour; a name the style does not list is drawn grey.
    [[nodiscard]] Color ColorOf(const std::string& material) const;
};

}  // namespace platform
