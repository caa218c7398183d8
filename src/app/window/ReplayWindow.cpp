#include "app/window/ReplayWindow.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/window/GameWindow.h"
#include "app/window/WindowFrontEnd.h"
#include "play/GameApp.h"
#include "play/Replayer.h"

namespace {
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// Polls the window; false once it was closed.
bool StillOpen(SDL_Renderer* renderer, WindowFrontEnd& frontEnd) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0;
            int h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            frontEnd.SetOutputSize(w, h);
        }
    }
    return true;
}
}  // namespace

void ReplayWindow::Run(GameApp& app, Replayer& replay, const AssetFolders& assets) {
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow("fpsgame replay", SDL_WINDOWPOS_CENTERED,
                                                                       SDL_WINDOWPOS_CENTERED, GameWindow::kWidth,
                                                                       GameWindow::kHeight, SDL_WINDOW_RESIZABLE));
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    std::unique_ptr<SDL_Renderer, WindowDeleter> renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());

    WindowFrontEnd frontEnd(app, *renderer, assets);
    int w = GameWindow::kWidth;
    int h = GameWindow::kHeight;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    frontEnd.SetOutputSize(w, h);

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    bool playing = true;
    while (StillOpen(renderer.get(), frontEnd)) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const double step = replay.NextStep();
        if (playing) playing = replay.Step();
        frontEnd.Draw();
        SDL_RenderPresent(renderer.get());
        // Each frame stays up for the time it took when it was recorded.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
        const double wait = (playing ? step : 0.05) - spent;
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}
