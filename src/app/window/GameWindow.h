#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "app/window/AssetFolders.h"

class GameApp;
class GlDevice;
class WindowFrontEnd;
struct SDL_Window;

// `fpsgame play`: the game in a resizable 1280 x 720 window, letterboxed to the reference
// canvas, with sound, the system browser for pages, frames at the display's rate (vsync)
// and the measured frame time handed to the engine. In a browser page the same window is the
// page's canvas and the browser calls Frame() once for each frame it shows.
class GameWindow {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // Opens the window and starts the game. The app must not have started: the window's sound
    // is put in first. Throws std::runtime_error when SDL, the window or the font cannot be had.
    GameWindow(GameApp& app, const AssetFolders& assets);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One pass of the frame loop: the events that came, one engine frame of the time measured
    // since the last, and its picture. While the profile saves a moment the player must not
    // lose (DurableSaveUnderWay), the game holds its frame: nothing is stepped or shown until
    // the store says it is kept. Returns false once the window is closed or the game quits.
    bool Frame();

    [[nodiscard]] WindowFrontEnd& FrontEnd() { return *frontEnd_; }
    // Pictures shown so far: one that follows a moment being saved shows it kept.
    [[nodiscard]] std::uint64_t FramesShown() const { return shown_; }
    // Where the picture's pixels are not the window's drawable (a browser canvas, drawn at a
    // pixel ratio of the page's choosing): `sizer` takes the window's size in points, sizes the
    // picture and returns it in pixels. Asked now and at every change of the window's size.
    using OutputSizer = std::function<std::pair<int, int>(int width, int height)>;
    void SetOutputSizer(OutputSizer sizer);

    // Runs frames until the window is closed or the game quits; returns the exit code.
    static int Run(GameApp& app, const AssetFolders& assets);

private:
    // The picture's size in pixels, after a change of the window's.
    void OutputResized();

    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };

    GameApp& app_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<GlDevice> device_;
    std::unique_ptr<WindowFrontEnd> frontEnd_;
    OutputSizer sizer_;
    int w_ = kWidth;
    int h_ = kHeight;
    double ticksPerSecond_ = 1.0;
    std::uint64_t last_ = 0;
    std::uint64_t shown_ = 0;
    bool held_ = false;
    bool captured_ = false;
};
