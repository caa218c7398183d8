#include "app/window/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

SpriteLibrary::SpriteLibrary(SDL_Renderer& renderer, std::vector<std::filesystem::path> folders)
    : renderer_(renderer), folders_(std::move(folders)) {}

SpriteLibrary::~SpriteLibrary() {
    for (auto& [name, sprite] : textures_) {
        if (sprite.texture != nullptr) SDL_DestroyTexture(sprite.texture);
    }
}

SpriteLibrary::Sprite SpriteLibrary::Find(const std::string& name) {
    if (name.empty()) return {};
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    Sprite sprite;
    // Names come from designer data: one with a path separator is not a sprite of ours.
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos) {
        for (const auto& folder : folders_) {
            for (const bool sliced : {false, true}) {
                const auto file = folder / (name + (sliced ? ".9.png" : ".png"));
                std::error_code error;
                if (!std::filesystem::is_regular_file(file, error)) continue;
                sprite.texture = IMG_LoadTexture(&renderer_, file.string().c_str());
                if (sprite.texture == nullptr) continue;
                sprite.sliced = sliced;
                SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
                break;
            }
            if (sprite.texture != nullptr) break;
        }
    }
    textures_.emplace(name, sprite);
    return sprite;
}

std::vector<std::string> SpriteLibrary::Missing() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : textures_) {
        if (sprite.texture == nullptr) names.push_back(name);
    }
    return names;
}
