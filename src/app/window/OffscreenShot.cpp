#include "app/window/OffscreenShot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

OffscreenShot::OffscreenShot(GameApp& app, const AssetFolders& assets, int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot draw offscreen: ") + SDL_GetError());
    }
    frontEnd_ = std::make_unique<WindowFrontEnd>(app, *renderer_, assets);
    frontEnd_->SetOutputSize(width, height);
}

OffscreenShot::~OffscreenShot() {
    frontEnd_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

SDL_Surface& OffscreenShot::Render() {
    frontEnd_->Draw();
    SDL_RenderPresent(renderer_);
    return *surface_;
}

void OffscreenShot::SavePng(const std::filesystem::path& file) {
    Render();
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}
