#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

// Sprite pictures by name, loaded once from the first folder holding <name>.png, or
// <name>.9.png for a picture that stretches by its middle (panels, buttons: a quarter of its
// smaller side at each edge keeps its shape). A name no folder holds is remembered as missing,
// so it is looked for once.
class SpriteLibrary {
public:
    SpriteLibrary(SDL_Renderer& renderer, std::vector<std::filesystem::path> folders);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    struct Sprite {
        SDL_Texture* texture = nullptr;
        bool sliced = false;  // stretches by its middle
    };
    // The picture; its texture is null when no folder has it (or it does not load).
    [[nodiscard]] Sprite Find(const std::string& name);
    // Names looked for and not found, for diagnostics.
    [[nodiscard]] std::vector<std::string> Missing() const;

private:
    SDL_Renderer& renderer_;
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, Sprite, std::less<>> textures_;
};
