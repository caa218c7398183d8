// `help` is written from the table of commands, and the README's table of scripted commands
// names only commands the table has: neither can drift from what the console runs.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConsoleGame.h"
#include "play/ConsoleCommand.h"
#include "play/ConsoleLine.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The backticked commands in the first column of the README's "Scripted runs" table, with
// markdown's `\|` read as `|`. A span of capitals alone (`ADDR`) is the argument shared by the
// verbs before it, not a command.
std::vector<std::string> ReadmeCommands() {
    std::ifstream in(FPSGAME_TEST_README);
    std::vector<std::string> commands;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inSection = line == "## Scripted runs";
        if (!inSection || !line.starts_with("| `")) continue;
        std::size_t end = 1;
        while (end < line.size() && !(line[end] == '|' && line[end - 1] != '\\')) ++end;
        const std::string cell = line.substr(1, end - 1);
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
            const std::size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            std::string span = cell.substr(open + 1, close - open - 1);
            for (std::size_t bar = span.find("\\|"); bar != std::string::npos; bar = span.find("\\|", bar)) {
                span.erase(bar, 1);
            }
            open = close + 1;
            const bool placeholder =
                std::all_of(span.begin(), span.end(), [](unsigned char c) { return std::isupper(c) != 0; });
            if (!placeholder) commands.push_back(span);
        }
    }
    return commands;
}

// The index of the help line listing `usage` (two blanks, the usage, then two blanks or the
// end: `ads` is not `ads fill ...`); -1 when none does.
int HelpLineOf(const std::vector<std::string>& help, std::string_view usage) {
    for (std::size_t i = 0; i < help.size(); ++i) {
        const std::string& line = help[i];
        if (line.size() < usage.size() + 2 || !line.starts_with("  ") || line.compare(2, usage.size(), usage) != 0) {
            continue;
        }
        if (line.size() == usage.size() + 2 || line.compare(usage.size() + 2, 2, "  ") == 0) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> HelpOf(ConsoleGame& game) {
    EXPECT_EQ(game.Run("help\n"), 0);
    return Lines(game.TakeOutput());
}

TEST(ConsoleHelp, ListsEveryCommandOfTheTableWithItsSummary) {
    ConsoleGame game;
    const auto help = HelpOf(game);
    for (const ConsoleCommand& command : ConsoleCommand::All()) {
        const int found = HelpLineOf(help, command.usage);
        ASSERT_GE(found, 0) << command.usage;
        const auto at = static_cast<std::size_t>(found);
        // A long usage has its summary on the next line.
        const std::string both = help[at] + (at + 1 < help.size() ? help[at + 1] : "");
        EXPECT_THAT(both, testing::HasSubstr(std::string(command.summary))) << command.usage;
    }
}

TEST(ConsoleHelp, ListsEveryCommandOfTheReadmesScriptedRuns) {
    const auto commands = ReadmeCommands();
    // The table's rows as the README writes them; far fewer means the table was not found.
    ASSERT_GE(commands.size(), 30u);
    ConsoleGame game;
    const auto help = HelpOf(game);
    for (const std::string& text : commands) {
        const ConsoleLine line(text);
        const ConsoleCommand* command = ConsoleCommand::Find(line.Words());
        ASSERT_NE(command, nullptr) << "the README's `" << text << "` is no command of the console";
        EXPECT_EQ(command->verb, line.Word(0)) << text;
        // `kit hp`, `ads fill ...`: a family's member, not the family's verb alone.
        if (!command->sub.empty()) {
            EXPECT_EQ(command->sub, line.Word(1)) << text;
        }
        EXPECT_GE(HelpLineOf(help, command->usage), 0) << "help does not list `" << text << "`";
    }
}

TEST(ConsoleHelp, AddsWhatOnlyTheRunningGameKnowsAndQuitAtTheInteractiveConsole) {
    ConsoleGame game;
    const auto scripted = HelpOf(game);
    std::string scenes = "scenes:";
    for (const auto& name : game.app.GetEngine().Loader().BuildList()) scenes += " " + name;
    const int load = HelpLineOf(scripted, "load NAME");
    ASSERT_GE(load, 0);
    ASSERT_LT(static_cast<std::size_t>(load) + 1, scripted.size());
    EXPECT_EQ(TrimBlanks(scripted[static_cast<std::size_t>(load) + 1]), scenes);
    EXPECT_EQ(HelpLineOf(scripted, "quit"), -1);

    std::istringstream in("help\n");
    game.console.RunInteractive(in, false);
    EXPECT_GE(HelpLineOf(Lines(game.TakeOutput()), "quit"), 0);
}

}  // namespace
