/*
 * Starts the seeded game in the constructor's body, once app, out and console all exist, and feeds
 * it scripts through an in-memory stream.
 */
#include "ConsoleGame.h"

namespace {
GameApp::Options FreshGame(std::uint64_t seed) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.seed = seed;
    return options;
}
}  // namespace

ConsoleGame::ConsoleGame(std::uint64_t seed) : app(FreshGame(seed)) { app.Start(); }

int ConsoleGame::Run(std::string_view script) {
    std::istringstream in{std::string(script)};
    return console.RunScript(in);
}

std::string ConsoleGame::TakeOutput() {
    std::string text = out.str();
    // Emptied so the next call returns only newer text.
    out.str({});
    return text;
}
