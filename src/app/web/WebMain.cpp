// The game in a browser page: the window front end on the page's canvas, the frame handed to the
// browser (emscripten_set_main_loop), the profile in IndexedDB, and the page's hooks:
// fpsgame_run (window.fpsgame.run: one console command, what it printed) and fpsgame_hidden
// (the tab went out of sight). The page (page.js) fills the profile's folder from IndexedDB,
// makes sure no other tab holds the profile, and only then lets main run.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/web/IndexedDbStorage.h"
#include "app/window/AssetFolders.h"
#include "app/window/GameWindow.h"
#include "app/window/SdlSession.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/sound/SdlMixerBackend.h"
#include "play/GameApp.h"
#include "play/ScriptConsole.h"

namespace {

// Where the page puts the game's files (its preloaded package) and the profile (IndexedDB).
constexpr const char* kContent = "/game/content";
constexpr const char* kGenerated = "/game/generated";
constexpr const char* kProfile = "/profile/profile.db";
// An ordinary commit reaches IndexedDB at most this long after it was made, so a tab closed at
// any moment loses well under the last second of play (a save itself takes a few milliseconds).
constexpr std::chrono::milliseconds kSaveDelay{250};
// The most canvas pixels per CSS pixel: a phone's 3x screen would cost nine times the pixels of
// a 1x one for little a player sees in a moving game.
constexpr double kMostPixelRatio = 2.0;
// The longest side of the picture in pixels, whatever the ratio: the fill rate a phone has.
constexpr double kMostPixels = 1600.0;

EM_JS(void, fpsgame_show_error, (const char* text), { Module.fpsgameShowError(UTF8ToString(text)); });
EM_JS(void, fpsgame_started, (), { Module.fpsgameStarted(); });
EM_JS(int, fpsgame_touch_device, (), {
    return (navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia("(pointer: coarse)").matches)) ? 1 : 0;
});

struct Page {
    SdlSession session{SdlSession::Output::Display};
    AssetFolders assets = AssetFolders::For(kContent, kGenerated);
    std::unique_ptr<GameApp> app;
    std::unique_ptr<GameWindow> window;
    std::ostringstream printed;
    std::unique_ptr<ScriptConsole> console;

    Page() {
        GameApp::Options options;
        auto mixer = std::make_unique<platform::SdlMixerBackend>(assets.sounds);
        if (!mixer->IsOpen()) std::cerr << "fpsgame: no sound: " << mixer->OpenError() << '\n';
        options.soundBackend = std::move(mixer);
        options.profile = kProfile;
        options.profileStorage = std::make_shared<IndexedDbStorage>();
        options.profileSaveDelay = kSaveDelay;
        options.contentDir = kContent;
        app = std::make_unique<GameApp>(std::move(options));
        app->SetLoadFailurePolicy(GameApp::LoadFailurePolicy::BackToMenu);
        window = std::make_unique<GameWindow>(*app, assets);
        window->SetOutputSizer([](int width, int height) {
            const double ratio = std::min({emscripten_get_device_pixel_ratio(), kMostPixelRatio,
                                           kMostPixels / std::max({width, height, 1})});
            const int w = std::max(1, static_cast<int>(std::lround(width * std::max(ratio, 1.0))));
            const int h = std::max(1, static_cast<int>(std::lround(height * std::max(ratio, 1.0))));
            emscripten_set_canvas_element_size("#canvas", w, h);
            return std::pair{w, h};
        });
        if (fpsgame_touch_device() != 0) window->FrontEnd().PreferTouch();
        console = std::make_unique<ScriptConsole>(*app, printed);
    }
};

Page* page = nullptr;

void Stop(const std::string& why) {
    emscripten_cancel_main_loop();
    fpsgame_show_error(why.c_str());
}

void Frame() {
    try {
        if (!page->window->Frame()) Stop("The game has ended. Reload the page to play again.");
    } catch (const std::exception& error) {
        Stop(std::string("fpsgame: ") + error.what());
    }
}

}  // namespace

extern "C" {

// One console command, run between frames through the console's own table; returns what it
// printed, exactly as `fpsgame run` prints for a script of that one line.
EMSCRIPTEN_KEEPALIVE const char* fpsgame_run(const char* line) {
    static std::string result;
    if (page == nullptr) return "error line 1: the game has not started\n";
    page->printed.str({});
    std::istringstream script{std::string(line)};
    try {
        page->console->RunScript(script);
    } catch (const std::exception& error) {
        page->printed << "fpsgame: " << error.what() << '\n';
    }
    result = page->printed.str();
    return result.c_str();
}

// The tab went out of sight: a level being played pauses through its pause button. Returns 1
// when it was pressed.
EMSCRIPTEN_KEEPALIVE int fpsgame_hidden() {
    if (page == nullptr) return 0;
    try {
        return page->window->FrontEnd().PauseForHiding() ? 1 : 0;
    } catch (const std::exception& error) {
        Stop(std::string("fpsgame: ") + error.what());
        return 0;
    }
}

// Pictures the game has shown: the browser test waits for one after a moment being saved.
EMSCRIPTEN_KEEPALIVE double fpsgame_frames_shown() {
    return page == nullptr ? 0.0 : static_cast<double>(page->window->FramesShown());
}

}  // extern "C"

int main() {
    try {
        page = new Page();
    } catch (const std::exception& error) {
        // A damaged profile has been copied aside beside the original, which is kept as it was:
        // both go to IndexedDB, so nothing the player had is lost to a fresh start.
        EM_ASM(FS.syncfs(false, function() {}););
        fpsgame_show_error((std::string("fpsgame: ") + error.what()).c_str());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 0);
    fpsgame_started();
    return 0;
}
