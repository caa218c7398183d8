#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "play/GameApp.h"
#include "play/ScriptConsole.h"

// The game started on a fresh profile with the shipped content, and its console writing to a
// string, as `fpsgame run --fresh` would.
class ConsoleGame {
public:
    explicit ConsoleGame(std::uint64_t seed = 1);

    // Runs the text as a script; returns its exit code.
    int Run(std::string_view script);
    // What the console printed since the last call.
    std::string TakeOutput();

    GameApp app;
    std::ostringstream out;
    ScriptConsole console{app, out};
};
