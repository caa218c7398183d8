#include "platform/world/WorldLibrary.h"

#ifndef FPSGAME_STATIC_WORLD
#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#endif

namespace platform::world::library {

#ifdef FPSGAME_STATIC_WORLD

const Library& Get() { return *fpsgame_world_library(); }

#else

namespace {

// Where the program's own run path finds `name` (its RUNPATH with $ORIGIN expanded, the
// library path, the system's folders), or `name` itself when no folder holds it. Looked up
// here rather than left to dlopen, which searches the run path of whoever calls it: under the
// sanitizers that is their runtime's interceptor, not the program.
std::string AlongTheRunPath(const char* name) {
    void* self = ::dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) return name;
    std::string found = name;
    Dl_serinfo size {};
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
        *info = size;
        if (::dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned i = 0; i < info->dls_cnt; ++i) {
                std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + name;
                if (::access(path.c_str(), R_OK) == 0) {
                    found = std::move(path);
                    break;
                }
            }
        }
    }
    ::dlclose(self);
    return found;
}

}  // namespace

const Library& Load(const char* path) {
    const std::string file = std::string_view(path).find('/') == std::string_view::npos ? AlongTheRunPath(path) : path;
    // Kept for the life of the program: its worlds and meshes live in it.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::string error = std::string("cannot load the world library: ") + ::dlerror();
        // A name alone was looked for along the program's run path.
        if (file == path && std::string_view(path).find('/') == std::string_view::npos) {
            error += " (an installed game keeps it in lib/fpsgame/ beside its bin/)";
        }
        throw std::runtime_error(error);
    }
    using Entry = const Library* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "fpsgame_world_library"));
    if (entry == nullptr) {
        ::dlclose(handle);
        throw std::runtime_error(std::string("cannot load the world library: ") + file +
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
