#include "platform/world/WorldLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace platform::world::library {

const Library& Load(const char* path) {
    // Kept for the life of the program: its worlds and meshes live in it.
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw std::runtime_error(std::string("cannot load the world library: ") + ::dlerror());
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

}  // namespace platform::world::library
