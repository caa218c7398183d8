#pragma once

#include <filesystem>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/window/AssetFolders.h"
#include "app/window/GlTarget.h"
#include "app/window/WindowFrontEnd.h"

struct SDL_Surface;
class GameApp;
class GlDevice;

// The window's drawing without a window: frames drawn with GL into a picture of the canvas's
// size and read back, for `fpsgame shot` and the tests. The device's context must be current.
class OffscreenShot {
public:
    // Draws with a context of its own, made without a display (`fpsgame shot`).
    OffscreenShot(GameApp& app, const AssetFolders& assets, int width = 1280, int height = 720);
    // Draws with `device`, shared with others (the tests make one context for all).
    OffscreenShot(GameApp& app, const GlDevice& device, const AssetFolders& assets, int width = 1280, int height = 720);
    ~OffscreenShot();
    OffscreenShot(const OffscreenShot&) = delete;
    OffscreenShot& operator=(const OffscreenShot&) = delete;

    [[nodiscard]] WindowFrontEnd& FrontEnd() { return *frontEnd_; }
    // Draws one frame, reads it back into a surface and returns it (owned here; RGBA bytes, top
    // row first).
    SDL_Surface& Render();
    // Draws one frame and waits for the GL to finish it, reading nothing back: a frame's cost.
    void DrawOnly();
    // Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::filesystem::path& file);

private:
    OffscreenShot(GameApp& app, std::unique_ptr<GlDevice> owned, const GlDevice* device, const AssetFolders& assets, int width,
                  int height);

    std::unique_ptr<GlDevice> owned_;  // null when the device is shared
    const GlDevice& device_;
    GlTarget target_;
    SDL_Surface* surface_ = nullptr;
    std::vector<std::uint8_t> readback_;
    std::unique_ptr<WindowFrontEnd> frontEnd_;
};
