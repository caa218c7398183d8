#include "ConsoleGame.h"

namespace {
GameApp::Options FreshGame() {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = FPSGAME_TEST_CONTENT_DIR;
    return options;
}
}  // namespace

ConsoleGame::ConsoleGame() : app(FreshGame()) { app.Start(); }

int ConsoleGame::Run(std::string_view script) {
    std::istringstream in{std::string(script)};
    return console.RunScript(in);
}

std::string ConsoleGame::TakeOutput() {
    std::string text = out.str();
    out.str({});
    return text;
}
