/*
 * Looks up each listed GL function by name through SDL and gathers the names not found into one
 * comma-separated text.
 */
#include "app/window/GlApi.h"

#include <SDL.h>

std::string GlApi::Load() {
    std::string missing;
#define FPSGAME_GL_LOAD(type, name)                                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                        \
    if (name == nullptr) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    FPSGAME_GL_FUNCTIONS(FPSGAME_GL_LOAD)
#undef FPSGAME_GL_LOAD
    return missing;
}
