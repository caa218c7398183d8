/*
 * Starts SDL, then SDL_ttf, then SDL_image, and stops them in reverse order. A failed start stops
 * the parts already running before it throws, because a constructor that throws gets no destructor
 * call.
 */
#include "app/window/SdlSession.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

SdlSession::SdlSession(Output output) {
    // Done before SDL_Init, which picks the video driver from the environment.
    if (output == Output::Offscreen) {
        // The offscreen driver carries GL contexts without a display (Mesa's EGL).
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
        SDL_Quit();
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        TTF_Quit();
        SDL_Quit();
        throw std::runtime_error(std::string("cannot start SDL_image: ") + IMG_GetError());
    }
}

SdlSession::~SdlSession() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}
