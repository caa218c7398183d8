#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/GlTexture.h"

struct GlApi;

// Sprite pictures by name, loaded once from the first folder holding <name>.png, or
// <name>.9.png for a picture that stretches by its middle (panels, buttons: a quarter of its
// smaller side at each edge keeps its shape). A name no folder holds is remembered as missing,
// so it is looked for once.
class SpriteLibrary {
public:
    SpriteLibrary(const GlApi& gl, std::vector<std::filesystem::path> folders);
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    struct Sprite {
        const GlTexture* texture = nullptr;
        bool sliced = false;  // stretches by its middle
    };
    // The picture; its texture is null when no folder has it (or it does not load).
    [[nodiscard]] Sprite Find(const std::string& name);
    // Names looked for and not found, for diagnostics.
    [[nodiscard]] std::vector<std::string> Missing() const;

private:
    struct Loaded {
        std::unique_ptr<GlTexture> texture;
        bool sliced = false;
    };
    const GlApi& gl_;
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, Loaded, std::less<>> textures_;
};
