#pragma once

#include "app/window/AssetFolders.h"

class GameApp;

// `fpsgame play`: the game in a resizable 1280 x 720 window, letterboxed to the reference
// canvas, with sound, the system browser for pages, frames at the display's rate (vsync)
// and the measured frame time handed to the engine.
class GameWindow {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // Runs until the window is closed or the game quits; returns the exit code. The app must
    // not have started: the window's sound is put in first. Throws std::runtime_error when
    // SDL, the window or the font cannot be had.
    static int Run(GameApp& app, const AssetFolders& assets);
};
