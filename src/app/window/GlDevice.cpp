/*
 * Brings up an OpenGL context on an SDL window, then loads the GL entry points and compiles the
 * programs drawn with. The order is fixed: framebuffer attributes, window, context, entry points,
 * programs, each resting on the one before. Both the visible and the hidden case end in the
 * private constructor, which settles the GLSL dialect by which context it gets. Teardown runs
 * backwards, with the context made current first.
 */
#include "app/window/GlDevice.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace {
// The version lines and precisions the shaders open with, per dialect.
constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
// The hidden window of a context without a display: its own framebuffer is never drawn in.
constexpr int kHiddenWindowSize = 16;

// SDL keeps these attributes globally, so each try sets all three and nothing of an earlier try is
// left in them. Returns null on failure, with the reason in SDL_GetError().
SDL_GLContext TryContext(SDL_Window& window, int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    return SDL_GL_CreateContext(&window);
}

// GL may answer null, which must not reach the string concatenation in the constructor.
const char* Text(const GlApi& gl, GLenum name) {
    const GLubyte* text = gl.GetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "?";
}
}  // namespace

void GlDevice::PrepareWindow() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

GlDevice::GlDevice(SDL_Window& window) : GlDevice(window, false) {}

std::unique_ptr<GlDevice> GlDevice::Offscreen() {
    PrepareWindow();
    SDL_Window* window = SDL_CreateWindow("fpsgame", 0, 0, kHiddenWindowSize, kHiddenWindowSize,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) throw std::runtime_error(std::string("cannot draw without a display: ") + SDL_GetError());
    try {
        // Plain new, since make_unique cannot reach the private constructor. Once it succeeds the
        // device owns the window; until then the catch below destroys it.
        return std::unique_ptr<GlDevice>(new GlDevice(*window, true));
    } catch (...) {
        SDL_DestroyWindow(window);
        throw;
    }
}

GlDevice::GlDevice(SDL_Window& window, bool ownsWindow) : window_(&window), ownsWindow_(ownsWindow) {
    // A browser's WebGL 2 is OpenGL ES 3.0 alone, whatever a context asks for: its shaders must
    // be ES ones.
    const bool esOnly = std::string_view(SDL_GetPlatform()) == "Emscripten";
    if (!esOnly) context_ = TryContext(window, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    if (context_ == nullptr) {
        // Read before the second try, which would overwrite SDL's error text; the exception can
        // then give both reasons.
        const std::string desktop = esOnly ? "not in a browser" : SDL_GetError();
        context_ = TryContext(window, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
        if (context_ == nullptr) {
            throw std::runtime_error("no OpenGL 3.3 (" + desktop + ") or OpenGL ES 3.0 (" + SDL_GetError() + ")");
        }
        es_ = true;
    }
    // The destructor does not run for a constructor that throws, so the context is deleted here,
    // after the programs that live in it. The window is left to the caller.
    try {
        SDL_GL_MakeCurrent(&window, context_);
        if (const std::string missing = gl_.Load(); !missing.empty()) {
            throw std::runtime_error("the GL context lacks " + missing);
        }
        description_ = std::string(es_ ? "OpenGL ES " : "OpenGL ") + Text(gl_, GL_VERSION) + " on " + Text(gl_, GL_RENDERER);
        programs_ = std::make_unique<GlPrograms>(gl_, es_ ? kEsHeader : kDesktopHeader);
        gl_.GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        (void)TakeErrors();
    } catch (...) {
        programs_.reset();
        SDL_GL_DeleteContext(context_);
        throw;
    }
}

// GL deletes objects in whichever context is current, so this one is made current before its
// programs go. A window that is not owned must still exist here.
GlDevice::~GlDevice() {
    MakeCurrent();
    programs_.reset();
    SDL_GL_DeleteContext(context_);
    if (ownsWindow_) SDL_DestroyWindow(window_);
}

void GlDevice::MakeCurrent() const { SDL_GL_MakeCurrent(window_, context_); }

// Reading an error clears it, so a second call reports only newer ones. Codes 0x500 and 0x502 come
// out as "GL error 0x0500, 0x0502".
std::string GlDevice::TakeErrors() const {
    std::string errors;
    // A lost context repeats its error forever: a few are enough to tell.
    for (int i = 0; i < 8; ++i) {
        const GLenum error = gl_.GetError();
        if (error == GL_NO_ERROR) break;
        errors += (errors.empty() ? "GL error 0x" : ", 0x") + [error] {
            char hex[16];
            SDL_snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(error));
            return std::string(hex);
        }();
    }
    return errors;
}
