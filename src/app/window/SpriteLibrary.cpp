/*
 * Resolves a sprite name to a texture and keeps the outcome, found or not, in a map that Find
 * fills and Missing reads. The map owns the textures and its entries are not erased or replaced,
 * so a pointer from Find stays valid as long as the library lives.
 */
#include "app/window/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

SpriteLibrary::SpriteLibrary(const GlApi& gl, std::vector<std::filesystem::path> folders)
    : gl_(gl), folders_(std::move(folders)) {}

SpriteLibrary::Sprite SpriteLibrary::Find(const std::string& name) {
    if (name.empty()) return {};
    if (auto it = textures_.find(name); it != textures_.end()) return {it->second.texture.get(), it->second.sliced};
    Loaded loaded;
    // Names come from designer data: one with a path separator is not a sprite of ours.
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos) {
        for (const auto& folder : folders_) {
            // The plain picture is tried before the sliced one within a folder, and folder order
            // outranks both: a.9.png in the first folder beats a.png in the second. A file that
            // does not load passes the turn to the next candidate.
            for (const bool sliced : {false, true}) {
                const auto file = folder / (name + (sliced ? ".9.png" : ".png"));
                std::error_code error;
                if (!std::filesystem::is_regular_file(file, error)) continue;
                SDL_Surface* picture = IMG_Load(file.string().c_str());
                if (picture == nullptr) continue;
                loaded.texture = GlTexture::FromSurface(gl_, *picture);
                SDL_FreeSurface(picture);
                if (!loaded.texture) continue;
                loaded.sliced = sliced;
                break;
            }
            if (loaded.texture) break;
        }
    }
    const auto it = textures_.emplace(name, std::move(loaded)).first;
    return {it->second.texture.get(), it->second.sliced};
}

std::vector<std::string> SpriteLibrary::Missing() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : textures_) {
        if (!sprite.texture) names.push_back(name);
    }
    return names;
}
