/*
 * Plays a recording back in an OpenGL window. Run makes the window, the GL device on it and the
 * front end, then loops until the window is closed: each pass drains the pending events, advances
 * the replay by one step, draws, swaps the buffers and sleeps off the rest of the recorded step.
 * Once Step returns false the loop goes on drawing without stepping.
 */
#include "app/window/ReplayWindow.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/window/GameWindow.h"
#include "app/window/GlDevice.h"
#include "app/window/WindowFrontEnd.h"
#include "play/GameApp.h"
#include "play/Replayer.h"

namespace {
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// Polls the window; false once it was closed. The recording is the only input.
bool StillOpen(SDL_Window* window, WindowFrontEnd& frontEnd) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            frontEnd.SetOutputSize(w, h);
        }
    }
    return true;
}
}  // namespace

void ReplayWindow::Run(GameApp& app, Replayer& replay, const AssetFolders& assets) {
    GlDevice::PrepareWindow();
    // Declared before the device and the front end, so it is destroyed after them, also when one
    // of them throws.
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        "fpsgame replay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, GameWindow::kWidth, GameWindow::kHeight,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    GlDevice device(*window);

    WindowFrontEnd frontEnd(app, device, assets);
    int w = GameWindow::kWidth;
    int h = GameWindow::kHeight;
    // With ALLOW_HIGHDPI the drawable can have more pixels than the window's nominal size, so it
    // is asked for.
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    frontEnd.SetOutputSize(w, h);

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    bool playing = true;
    while (StillOpen(window.get(), frontEnd)) {
        const Uint64 start = SDL_GetPerformanceCounter();
        // Read before Step, which moves the replay on.
        const double step = replay.NextStep();
        if (playing) playing = replay.Step();
        frontEnd.Draw();
        SDL_GL_SwapWindow(window.get());
        // Each frame stays up for the time it took when it was recorded.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
        // A step of 0.020 s with 0.0055 s spent sleeps 14 ms, the fraction cut off; a frame that
        // overran does not wait.
        const double wait = (playing ? step : 0.05) - spent;
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}
