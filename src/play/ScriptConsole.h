#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"

class GameApp;
namespace platform {
class SceneNode;
class UiButton;
}  // namespace platform

// The automation console of `fpsgame run`: one command a line, queries print one line each.
// Commands run between frames, as button presses do; frames run only inside `frames`, `wait`
// and `until-scene`.
class ScriptConsole {
public:
    // A line that cannot run: unknown command, an address that names nothing, a button that is
    // inactive or not interactable. The script stops with exit code 2.
    struct ScriptError {
        std::string message;
    };

    ScriptConsole(GameApp& app, std::ostream& out);

    // Runs one line (number `lineNumber` for messages). Throws ScriptError.
    void Execute(std::string_view line, int lineNumber);
    // Runs a whole script; returns the exit code (0 all expectations held, 1 some failed,
    // 2 a script error).
    int RunScript(std::istream& in);
    // The interactive console: a prompt, the screen after every command.
    int RunInteractive(std::istream& in, bool showScreen);

    [[nodiscard]] int FailedExpectations() const { return failed_; }

private:
    // Runs a query and returns its printed line(s) without the final newline.
    std::string Query(const std::vector<std::string>& words, std::string_view line);
    bool IsQuery(const std::vector<std::string>& words) const;
    void RunCommand(const std::vector<std::string>& words, std::string_view line);
    void RunFrames(long long count);
    // Interactive only: after an input, lets the boot and loading screens pass.
    void SettleAfterInput();

    platform::SceneNode& Resolve(std::string_view address);
    template <class T>
    T& Widget(std::string_view address, const char* kind);
    std::string Screen();
    std::string KitCommand(const std::vector<std::string>& words, bool& wasQuery);
    std::string AdsCommand(const std::vector<std::string>& words, bool& wasQuery);
    std::string FieldValue(std::string_view address);

    GameApp& app_;
    std::ostream& out_;
    int failed_ = 0;
    int lineNumber_ = 0;
    std::vector<platform::Ref<platform::UiButton>> screenButtons_;
};
