#include "app/window/BrowserOpener.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>

// In a page, SDL opens the address in a new tab of the browser itself.
bool BrowserOpener::Open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

extern char** environ;

bool BrowserOpener::Open(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped off the main loop: a browser may take its time to hand over.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}
#endif
