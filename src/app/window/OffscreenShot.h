#pragma once

#include <filesystem>
#include <memory>

#include "app/window/AssetFolders.h"
#include "app/window/WindowFrontEnd.h"

struct SDL_Surface;
struct SDL_Renderer;
class GameApp;

// The window's drawing without a window: a software renderer on a surface of the canvas's
// size, for `fpsgame shot` and the tests. SDL (an SdlSession) must be running.
class OffscreenShot {
public:
    OffscreenShot(GameApp& app, const AssetFolders& assets, int width = 1280, int height = 720);
    ~OffscreenShot();
    OffscreenShot(const OffscreenShot&) = delete;
    OffscreenShot& operator=(const OffscreenShot&) = delete;

    [[nodiscard]] WindowFrontEnd& FrontEnd() { return *frontEnd_; }
    // Draws one frame into the surface and returns it (owned here).
    SDL_Surface& Render();
    // Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::filesystem::path& file);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WindowFrontEnd> frontEnd_;
};
