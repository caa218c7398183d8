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

// The program's own folder (from /proc/self/exe), with a slash; empty when it cannot be told.
std::string ProgramFolder() {
    char self[4096];
    const ssize_t got = ::readlink("/proc/self/exe", self, sizeof self);
    if (got <= 0 || static_cast<std::size_t>(got) >= sizeof self) return {};
    const std::string_view path(self, static_cast<std::size_t>(got));
    return std::string(path.substr(0, path.rfind('/') + 1));
}

// Where `name` is: in a folder kept beside the program (installed, lib/fpsgame/ beside bin/;
// built, the world room's build folder: both relative to the program's folder, so a moved tree
// finds its own), else along the program's own run path (a test's or a bench's, which live
// elsewhere in the build tree). Empty when none holds it; `looked` lists where it looked.
// The run path is read here, not left to dlopen, which searches the run path of whoever calls
// it: under the sanitizers that is their runtime's interceptor, not the program.
std::string Find(const char* name, std::string& looked) {
    const std::string program = ProgramFolder();
    if (!program.empty()) {
        for (const char* beside : {FPSGAME_WORLD_LIBRARY_INSTALLED, FPSGAME_WORLD_LIBRARY_BUILT}) {
            const std::string folder = program + beside;
            const std::string path = folder + "/" + name;
            if (::access(path.c_str(), R_OK) == 0) return path;
            looked += (looked.empty() ? "" : ", ") + folder;
        }
    }
    looked += (looked.empty() ? "" : ", ") + std::string("the program's run path");
    void* self = ::dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) return {};
    std::string found;
    Dl_serinfo size {};
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
        *info = size;
        if (::dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned i = 0; i < info->dls_cnt && found.empty(); ++i) {
                std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + name;
                if (::access(path.c_str(), R_OK) == 0) found = std::move(path);
            }
        }
    }
    ::dlclose(self);
    return found;
}

}  // namespace

const Library& Load(const char* path) {
    std::string file = path;
    if (std::string_view(path).find('/') == std::string_view::npos) {
        std::string looked;
        file = Find(path, looked);
        if (file.empty()) {
            throw std::runtime_error(std::string("cannot load the world library: no ") + path + " in " + looked);
        }
    }
    // Kept for the life of the program: its worlds and meshes live in it.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(std::string("cannot load the world library: ") + ::dlerror());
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
