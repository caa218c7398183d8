#pragma once

#include "app/window/AssetFolders.h"

class GameApp;
class Replayer;

// `fpsgame replay FILE --window`: a recording played back in a window, each frame drawn and
// shown for its recorded step, until it ends (the last frame stays until the window closes) or
// the window is closed. The recording drives the game: the window's own input is not read.
class ReplayWindow {
public:
    // The app must have started. Throws std::runtime_error when SDL, the window or the font
    // cannot be had.
    static void Run(GameApp& app, Replayer& replay, const AssetFolders& assets);
};
