#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class CommandCall;
class GameApp;

// What a console command does to the game, which decides how the console treats it.
enum class CommandKind {
    // Prints one line (or a block ending in one) and changes nothing; `expect` takes exactly these.
    Query,
    // Changes the game between frames and ends as one input (Engine::EndInput: its scene load
    // and profile writes take effect together); the interactive console settles after it.
    Input,
    // Drives the console itself: runs frames, checks an expectation.
    Control,
};

// One entry of the console's vocabulary. The table of them (ConsoleCommands.cpp) is the only
// list of commands: matching a line, `help`, `expect` and the interactive console all read it,
// so a new command is one entry there and its function.
struct ConsoleCommand {
    std::string_view verb;
    // The second word of a family of commands (`kit kill`, `ads fill`); empty for a verb that
    // stands alone. A family's verb alone matches its entry with no sub-verb, if it has one.
    std::string_view sub;
    CommandKind kind;
    // The command as written, with its arguments in capitals (`kit kill I BODY DIST BY`): shown
    // by `help` and in "usage: ..." when a line does not fit it.
    std::string_view usage;
    // One line for `help`.
    std::string_view summary;
    // Runs the command; a query returns its printed text without the final newline, the others
    // return "". Throws ScriptError.
    std::string (*run)(CommandCall& call);
    // More for `help`, computed when it runs from the game as it is then (the scenes of the
    // build, the enemies of the level); null, or "" when there is nothing to add.
    std::string (*details)(GameApp& app) = nullptr;

    // The verb and its sub-verb, as a message names the command: "kit fire".
    [[nodiscard]] std::string Name() const;

    // Every command, in the order `help` lists them.
    [[nodiscard]] static std::span<const ConsoleCommand> All();
    // The entry a line of these words is for; null when none is.
    [[nodiscard]] static const ConsoleCommand* Find(const std::vector<std::string>& words);
    // As Find, but a line that matches nothing is a ScriptError: an unknown command, an unknown
    // member of a family, or a family's verb alone.
    [[nodiscard]] static const ConsoleCommand& Match(const std::vector<std::string>& words);
};
