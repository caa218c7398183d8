/*
 * Opens the window and its GL context, then runs the game loop on this thread until the player or
 * the game quits. A pass drains SDL's events into the front end, brings mouse capture in line,
 * steps the game by measured time, then draws and swaps. Window, device and front end are declared
 * in that order so that they are destroyed in reverse, each before what it depends on.
 */
#include "app/window/GameWindow.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "play/GameApp.h"
#include "app/window/BrowserOpener.h"
#include "app/window/GlDevice.h"
#include "app/window/WindowFrontEnd.h"

namespace {
// Lets a unique_ptr destroy the window on every way out of Run, exceptions included.
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
}  // namespace

int GameWindow::Run(GameApp& app, const AssetFolders& assets) {
    // A phone's fingers are the game's own controls, never a mouse; a mouse is never a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads the framebuffer attributes when it creates the window, so they have to be set
    // before that.
    GlDevice::PrepareWindow();
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        "fpsgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    GlDevice device(*window);
    // Frames at the display's rate where it can wait for it.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

    app.GetEngine().App().SetOpener([](const std::string& url) { BrowserOpener::Open(url); });
    app.Start();
    app.GetEngine().GetLog().Write("window: " + device.Description());

    WindowFrontEnd frontEnd(app, device, assets);
    int w = kWidth;
    int h = kHeight;
    // On a high-density screen the drawable has more pixels than the size asked for, so the first
    // frame needs the real figure.
    SDL_GL_GetDrawableSize(window.get(), &w, &h);
    frontEnd.SetOutputSize(w, h);

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // The clock starts after the setup, so loading time does not land in the first step.
    Uint64 last = SDL_GetPerformanceCounter();
    bool captured = false;
    while (!app.GetEngine().App().QuitRequested()) {
        SDL_Event event;
        bool closed = false;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) closed = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(window.get(), &w, &h);
                frontEnd.SetOutputSize(w, h);
            }
            if ((event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                w > 0) {
                // Mouse positions come in window points; on a high-density screen the
                // drawable's pixels are more.
                int ww = 0;
                int wh = 0;
                SDL_GetWindowSize(window.get(), &ww, &wh);
                if (ww > 0 && wh > 0 && (ww != w || wh != h)) {
                    if (event.type == SDL_MOUSEMOTION) {
                        // Multiplying first keeps integer division from losing the position: with
                        // 1280 points over 2560 pixels, 640 * 2560 / 1280 is 1280, while 640 /
                        // 1280 would already be 0. The relative motion fields are left as they
                        // come.
                        event.motion.x = event.motion.x * w / ww;
                        event.motion.y = event.motion.y * h / wh;
                    } else {
                        event.button.x = event.button.x * w / ww;
                        event.button.y = event.button.y * h / wh;
                    }
                }
            }
            frontEnd.HandleEvent(event);
        }
        // Checked once the queue is empty, so events behind the close request are still handled,
        // but no further step or frame follows.
        if (closed) break;
        if (frontEnd.MouseCaptured() != captured) {
            captured = frontEnd.MouseCaptured();
            SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // The time covers the whole previous pass, including any wait in the buffer swap.
        frontEnd.Step(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        frontEnd.Draw();
        SDL_GL_SwapWindow(window.get());
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    return 0;
}
