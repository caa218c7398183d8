#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "play/GameApp.h"
#include "app/window/OffscreenShot.h"

class GlDevice;

namespace windowtest {

// The one GL context of the test run (made offscreen when the run starts).
const GlDevice& Device();

// The shipped game started on a fresh profile, drawn offscreen at the canvas's own size, so
// window pixels are canvas pixels.
struct Harness {
    Harness();

    std::unique_ptr<GameApp> app;
    std::unique_ptr<OffscreenShot> shot;

    [[nodiscard]] platform::Engine& Engine() { return app->GetEngine(); }
    [[nodiscard]] WindowFrontEnd& FrontEnd() { return shot->FrontEnd(); }

    // The consent gate passed as the player would (AdsManager.AcceptPolicy), if the game has one.
    void AcceptConsent();
    // Loads the scene at once and runs one frame.
    void Show(const std::string& scene);
    void Frames(int count);

    // Synthetic input through the front end's event handling.
    void Click(float x, float y);
    void Key(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE);
    void Tap(SDL_Keycode key, Uint16 mod = KMOD_NONE);
    void MouseMove(float x, float y, int xrel, int yrel);
};

// "/Root/child/..." for messages.
std::string PathOf(const platform::SceneNode& node);
// The folder the build generated sounds and sprites into.
std::string GeneratedDir();
std::string ContentDir();

}  // namespace windowtest
