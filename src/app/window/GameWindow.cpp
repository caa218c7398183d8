#include "app/window/GameWindow.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "play/GameApp.h"
#include "app/window/BrowserOpener.h"
#include "app/window/GlDevice.h"
#include "app/window/WindowFrontEnd.h"

void GameWindow::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

GameWindow::GameWindow(GameApp& app, const AssetFolders& assets) : app_(app) {
    // A phone's fingers are the game's own controls, never a mouse; a mouse is never a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    GlDevice::PrepareWindow();
    window_.reset(SDL_CreateWindow("fpsgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    device_ = std::make_unique<GlDevice>(*window_);
    // Frames at the display's rate where it can wait for it.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

    app.GetEngine().App().SetOpener([](const std::string& url) { BrowserOpener::Open(url); });
    app.Start();
    app.GetEngine().GetLog().Write("window: " + device_->Description());

    frontEnd_ = std::make_unique<WindowFrontEnd>(app, *device_, assets);
    OutputResized();
    ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
}

GameWindow::~GameWindow() {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    frontEnd_.reset();
    device_.reset();
}

void GameWindow::SetOutputSizer(OutputSizer sizer) {
    sizer_ = std::move(sizer);
    OutputResized();
}

void GameWindow::OutputResized() {
    if (sizer_) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_.get(), &ww, &wh);
        std::tie(w_, h_) = sizer_(ww, wh);
    } else {
        SDL_GL_GetDrawableSize(window_.get(), &w_, &h_);
    }
    frontEnd_->SetOutputSize(w_, h_);
}

bool GameWindow::Frame() {
    platform::PrefsStore& prefs = app_.Prefs();
    prefs.Poll();
    if (prefs.DurableSaveUnderWay()) {
        // The picture on screen stays the one before the moment being saved; the time spent
        // waiting is no game time.
        held_ = true;
        return !app_.GetEngine().App().QuitRequested();
    }
    if (held_) {
        held_ = false;
        last_ = SDL_GetPerformanceCounter();
    }
    SDL_Event event;
    bool closed = false;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) closed = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            OutputResized();
        }
        if ((event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
            w_ > 0) {
            // Mouse positions come in window points; on a high-density screen the
            // drawable's pixels are more.
            int ww = 0;
            int wh = 0;
            SDL_GetWindowSize(window_.get(), &ww, &wh);
            if (ww > 0 && wh > 0 && (ww != w_ || wh != h_)) {
                if (event.type == SDL_MOUSEMOTION) {
                    event.motion.x = event.motion.x * w_ / ww;
                    event.motion.y = event.motion.y * h_ / wh;
                } else {
                    event.button.x = event.button.x * w_ / ww;
                    event.button.y = event.button.y * h_ / wh;
                }
            }
        }
        frontEnd_->HandleEvent(event);
        // An input whose commit is a moment to keep (a purchase) shows only once it is kept;
        // the events after it wait in SDL's queue.
        if (prefs.DurableSaveUnderWay()) {
            held_ = true;
            return !closed && !app_.GetEngine().App().QuitRequested();
        }
    }
    if (closed) return false;
    if (frontEnd_->MouseCaptured() != captured_) {
        captured_ = frontEnd_->MouseCaptured();
        SDL_SetRelativeMouseMode(captured_ ? SDL_TRUE : SDL_FALSE);
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    frontEnd_->Step(static_cast<double>(now - last_) / ticksPerSecond_);
    last_ = now;
    if (prefs.DurableSaveUnderWay()) {
        held_ = true;
        return !app_.GetEngine().App().QuitRequested();
    }
    frontEnd_->Draw();
    SDL_GL_SwapWindow(window_.get());
    ++shown_;
    return !app_.GetEngine().App().QuitRequested();
}

int GameWindow::Run(GameApp& app, const AssetFolders& assets) {
    GameWindow window(app, assets);
    while (window.Frame()) {
    }
    return 0;
}
