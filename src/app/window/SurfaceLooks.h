#pragma once

#include <string_view>

#include "platform/engine/Math.h"

// The window's art direction for a chapter: which surface pattern each material of its arenas
// wears, and the colours its enemies are dressed in. The chapter's SceneLook gives the
// colours of the materials; this gives them their grain. A chapter or material it does not
// know gets a look by the material's name alone.
class SurfaceLooks {
public:
    // The looks of the level scene of that name.
    explicit SurfaceLooks(std::string_view sceneName);

    // The pattern (GlPrograms::Pattern) of a material, and its scale: metres of the surface per
    // metre of the pattern's design (blocks twice as big at 2).
    struct Surface {
        int pattern = 0;
        float scale = 1.0f;
    };
    [[nodiscard]] Surface Of(std::string_view material) const;

    struct Uniform {
        platform::Color cloth;   // shirt and trousers
        platform::Color vest;    // webbing, belt, helmet
        platform::Color skin;
        platform::Color boots;
        platform::Color gun;
    };
    [[nodiscard]] const Uniform& Enemies() const { return *uniform_; }

private:
    int chapter_ = 0;  // 1..3 for the shipped chapters, 0 for any other scene
    const Uniform* uniform_ = nullptr;
};
