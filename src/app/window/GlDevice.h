#pragma once

#include <memory>
#include <string>

#include "app/window/GlApi.h"
#include "app/window/GlPrograms.h"

struct SDL_Window;
typedef void* SDL_GLContext;

// One GL context and what the window draws with in it: the entry points and the compiled
// materials. OpenGL 3.3 core is asked for first, then OpenGL ES 3.0; either serves. Without a
// display (SDL's offscreen video driver, Mesa's software rasteriser) a hidden window of its
// own carries the context, for `fpsgame shot` and the tests.
class GlDevice {
public:
    // Asks for the context's framebuffer before a window is made for it (double-buffered, no
    // samples: the level view draws into a multisampled picture of its own).
    static void PrepareWindow();
    // A context on `window`, made current. Throws std::runtime_error with SDL's or GL's reason.
    explicit GlDevice(SDL_Window& window);
    // A context without a display. SDL's video must run (the offscreen driver where there is
    // no display). Throws std::runtime_error.
    [[nodiscard]] static std::unique_ptr<GlDevice> Offscreen();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    void MakeCurrent() const;
    [[nodiscard]] const GlApi& Gl() const { return gl_; }
    [[nodiscard]] const GlPrograms& Programs() const { return *programs_; }
    [[nodiscard]] bool IsEs() const { return es_; }
    // The most samples a multisampled picture may have.
    [[nodiscard]] int MaxSamples() const { return maxSamples_; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe ...", for the log.
    [[nodiscard]] const std::string& Description() const { return description_; }
    // Which GL errors were raised since the last call, or empty.
    [[nodiscard]] std::string TakeErrors() const;

private:
    GlDevice(SDL_Window& window, bool ownsWindow);

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    SDL_GLContext context_ = nullptr;
    bool es_ = false;
    GlApi gl_;
    std::unique_ptr<GlPrograms> programs_;
    int maxSamples_ = 0;
    std::string description_;
};
