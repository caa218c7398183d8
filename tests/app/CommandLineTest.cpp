// The command line both programs read: options given before a command are the command's, as if
// given after its name; one the command does not take, or one given on both sides, is refused
// with a line and the command's usage; once refused, nothing of the command is to run.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// What a command line reads as: the options of the command given (or the leading ones when
// none is), or the exit code and the start of the line it was refused with.
struct Read {
    const char* what;
    std::vector<const char*> words;  // after the program's name
    std::optional<int> exit;         // none: the program goes on
    std::string command;             // the command that runs ("" for none)
    CommonOptions options;           // that command's (for replay: its content only)
    std::string refusal;             // the start of the line on standard error
};

CommonOptions Options(std::string profile, bool fresh, std::string content, std::uint64_t seed, std::string record) {
    return {std::move(profile), fresh, std::move(content), seed, std::move(record)};
}

TEST(CommandLine, OptionsBeforeACommandAreItsOwnOrRefusedNeverLost) {
    const std::vector<Read> cases = {
        {"options after the command", {"play", "--profile", "P.db", "--seed", "3"}, std::nullopt, "play",
         Options("P.db", false, "", 3, ""), ""},
        {"the profile before the command", {"--profile", "P.db", "play"}, std::nullopt, "play",
         Options("P.db", false, "", 1, ""), ""},
        {"every option before the command", {"--fresh", "--content", "C", "--seed", "9", "--record", "R", "play"},
         std::nullopt, "play", Options("", true, "C", 9, "R"), ""},
        {"some before, others after", {"--content", "C", "play", "--seed", "4"}, std::nullopt, "play",
         Options("", false, "C", 4, ""), ""},
        {"the content before a replay", {"--content", "C", "replay", "F"}, std::nullopt, "replay",
         Options("", false, "C", 1, ""), ""},
        {"no command: the options are the window's or the console's", {"--profile", "P.db", "--seed", "5"},
         std::nullopt, "", Options("P.db", false, "", 5, ""), ""},
        {"an option the command does not take", {"--fresh", "replay", "F"}, 2, "", {},
         "prog: --fresh before replay: replay takes no --fresh"},
        {"a recording before a shot", {"--record", "R", "shot", "--scene", "Menu", "OUT.png"}, 2, "", {},
         "prog: --record before shot: shot takes no --record"},
        {"an option given on both sides", {"--seed", "2", "play", "--seed", "3"}, 2, "", {},
         "prog: --seed given both before play and after it"},
        {"a profile before, a fresh one after", {"--profile", "P.db", "play", "--fresh"}, 2, "", {},
         "prog: --profile and --fresh exclude each other"},
        {"an option nobody takes", {"--nope", "play"}, 2, "", {}, "prog: The following argument was not expected: --nope"},
        {"help", {"--help"}, 0, "", {}, ""},
    };
    for (const Read& c : cases) {
        SCOPED_TRACE(c.what);
        CommandLine line("prog", "a test of the command line");
        CommonOptions playOptions;
        CLI::App* play = AddPlayCommand(line.Cli(), playOptions);
        ShotOptions shotOptions;
        CLI::App* shot = AddShotCommand(line.Cli(), shotOptions);
        ReplayOptions replayOptions;
        CLI::App* replay = AddReplayCommand(line.Cli(), replayOptions);

        std::vector<const char*> argv{"prog"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(line.Parse(static_cast<int>(argv.size()), argv.data(), out, err), c.exit) << err.str();
        if (c.exit) {
            EXPECT_EQ(err.str().substr(0, c.refusal.size()), c.refusal) << err.str();
            if (*c.exit != 0) {
                EXPECT_NE(err.str().find("Usage: prog"), std::string::npos) << "the usage follows";
            }
            continue;
        }
        EXPECT_EQ(play->parsed(), c.command == "play");
        EXPECT_EQ(shot->parsed(), c.command == "shot");
        EXPECT_EQ(replay->parsed(), c.command == "replay");
        if (c.command == "replay") {
            EXPECT_EQ(replayOptions.content, c.options.content);
            continue;
        }
        const CommonOptions& got = c.command.empty() ? line.Leading() : playOptions;
        EXPECT_EQ(got.profile, c.options.profile);
        EXPECT_EQ(got.fresh, c.options.fresh);
        EXPECT_EQ(got.content, c.options.content);
        EXPECT_EQ(got.seed, c.options.seed);
        EXPECT_EQ(got.record, c.options.record);
    }
}

}  // namespace
