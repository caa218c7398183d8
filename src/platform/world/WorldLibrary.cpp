#include "platform/world/WorldLibrary.h"

#ifndef FPSGAME_STATIC_WORLD
#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <string_view>
#endif

namespace platform::world::library {

#ifdef FPSGAME_STATIC_WORLD

const Library& Get() { return *fpsgame_world_library(); }

#else

const Library& Load(const char* path) {
    // Kept for the life of the program: its worlds and meshes live in it.
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::string error = std::string("cannot load the world library: ") + ::dlerror();
        // A name alone was looked for along the program's run path.
        if (std::string_view(path).find('/') == std::string_view::npos) {
            error += " (an installed game keeps it in lib/fpsgame/ beside its bin/)";
        }
        throw std::runtime_error(error);
    }
    using Entry = const Library* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "fpsgame_world_library"));
    if (entry == nullptr) {
        ::dlclose(handle);
        throw std::runtime_error(std::string("cannot load the world library: ") + path +
                                 " has no fpsgame_world_library");
    }
    return *entry();
}

const Library& Get() {
    // Loaded once, by whichever thread builds the first arena; a failed load is tried again
    // at the next call.
    static const Library& library = Load(FPSGAME_WORLD_LIBRARY);
    return library;
}

#endif

}  // namespace platform::world::library
