/*
 * Draws the window's front end into an offscreen GL target and copies the pixels into an SDL
 * surface that can be handed out or saved as PNG. The public constructors meet in a private one
 * that takes either an owned device or a shared one.
 */
#include "app/window/OffscreenShot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/window/GlDevice.h"

OffscreenShot::OffscreenShot(GameApp& app, const AssetFolders& assets, int width, int height)
    : OffscreenShot(app, GlDevice::Offscreen(), nullptr, assets, width, height) {}

OffscreenShot::OffscreenShot(GameApp& app, const GlDevice& device, const AssetFolders& assets, int width, int height)
    : OffscreenShot(app, nullptr, &device, assets, width, height) {}

// One of `owned` and `device` must be set. The initialisers depend on the members' declared order:
// owned_ before device_, which refers to it, and device_ before target_.
OffscreenShot::OffscreenShot(GameApp& app, std::unique_ptr<GlDevice> owned, const GlDevice* device, const AssetFolders& assets,
                             int width, int height)
    : owned_(std::move(owned)), device_(owned_ ? *owned_ : *device), target_(device_.Gl(), width, height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
    // The destructor doesn't run when a constructor throws, so the raw surface has to be freed
    // here.
    try {
        frontEnd_ = std::make_unique<WindowFrontEnd>(app, device_, assets);
    } catch (...) {
        SDL_FreeSurface(surface_);
        throw;
    }
    frontEnd_->SetOutputFramebuffer(target_.Framebuffer());
    frontEnd_->SetOutputSize(width, height);
}

OffscreenShot::~OffscreenShot() {
    // Made current first, so that GL clean-up by the front end and the members after it reaches
    // this context.
    device_.MakeCurrent();
    frontEnd_.reset();
    SDL_FreeSurface(surface_);
}

void OffscreenShot::DrawOnly() {
    frontEnd_->Draw();
    device_.Gl().Finish();
}

SDL_Surface& OffscreenShot::Render() {
    frontEnd_->Draw();
    const GlApi& gl = device_.Gl();
    // ReadPixels reads the bound framebuffer, and drawing may have left another one bound.
    gl.BindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Four bytes per pixel keep rows a multiple of the pack alignment, so GL adds no padding: 1280
    // pixels make 5120 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(surface_->w) * 4;
    readback_.resize(rowBytes * static_cast<std::size_t>(surface_->h));
    gl.ReadPixels(0, 0, surface_->w, surface_->h, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    SDL_LockSurface(surface_);
    // GL's rows run from the bottom up.
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
    for (int row = 0; row < surface_->h; ++row) {
        // At height 720, surface row 0 takes GL's row 719. Rows are copied singly because the
        // surface's pitch may exceed rowBytes.
        const auto from = readback_.begin() + static_cast<std::ptrdiff_t>((surface_->h - 1 - row) * rowBytes);
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes), pixels + static_cast<std::ptrdiff_t>(row) * surface_->pitch);
    }
    SDL_UnlockSurface(surface_);
    return *surface_;
}

void OffscreenShot::SavePng(const std::filesystem::path& file) {
    // Draws a fresh frame, so no earlier Render is needed.
    Render();
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
    }
}
