// `fpsgame sim`'s command line: every number in the form a person types and inside its range,
// or refused before anything is played, with exit 2, one line naming the option and the usage.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/SimCommand.h"

namespace {

// Parses `fpsgame sim` command lines and checks whether they are read or refused; no run is
// played. Each case makes a CommandLine and a SimCommandOptions, has AddSimCommand register the
// options on that line, then calls Parse with a fixed opening followed by the case's own words.
// Parse answers nullopt when the line was read, and the values are then in the options; otherwise
// it answers an exit code, with the reason on the error stream. The options are filled through the
// reference given to AddSimCommand, so they have to live until the checks are done.
struct Words {
    const char* what;
    std::vector<const char*> words;  // after `sim`
    // Compared as a prefix, so a case pins only as much of the message as it spells out.
    std::string refusal;             // the start of the line; empty: read
};

// Goes through the table with one parser per case. Apart from the cases about a missing option,
// each refused line gives its runs and its skill or comparison, so the refusal can only come from
// the one thing the case is named for.
TEST(SimCommand, BadArgumentsAreRefusedWithExit2AndTheUsage) {
    // The seeds sit on both sides of the 64-bit limit: 18446744073709551616 is 2^64 and refused,
    // while the last case's 18446744073709551615 is one less and read.
    const std::vector<Words> cases = {
        {"hexadecimal runs (once played as 16)", {"--runs", "0x10", "--skill", "0.5"}, "fpsgame: --runs: '0x10' is not"},
        {"runs in exponent form", {"--runs", "1e3", "--skill", "0.5"}, "fpsgame: --runs: '1e3' is not"},
        {"negative runs", {"--runs", "-3", "--skill", "0.5"}, "fpsgame: --runs: '-3' is not"},
        {"no runs", {"--runs", "0", "--skill", "0.5"}, "fpsgame: --runs: Value 0 not in range"},
        {"runs past any count", {"--runs", "99999999999", "--skill", "0.5"}, "fpsgame: --runs"},
        {"runs with a fraction", {"--runs", "2.5", "--skill", "0.5"}, "fpsgame: --runs: '2.5' is not"},
        {"skill not a number (once passed the range check)", {"--runs", "2", "--skill", "nan"},
         "fpsgame: --skill: 'nan' is not a finite decimal number"},
        {"skill infinite", {"--runs", "2", "--skill", "inf"}, "fpsgame: --skill: 'inf' is not"},
        {"skill too large to be finite", {"--runs", "2", "--skill", "1e400"}, "fpsgame: --skill: '1e400' is not"},
        {"skill in hexadecimal", {"--runs", "2", "--skill", "0x1p-1"}, "fpsgame: --skill: '0x1p-1' is not"},
        {"skill above 1", {"--runs", "2", "--skill", "1.5"}, "fpsgame: --skill: Value 1.5 not in range"},
        {"skill below 0", {"--runs", "2", "--skill", "-0.1"}, "fpsgame: --skill: Value -0.1 not in range"},
        {"skill with words after it", {"--runs", "2", "--skill", "0.5x"}, "fpsgame: --skill: '0.5x' is not"},
        {"negative seed", {"--runs", "2", "--skill", "0.5", "--seed", "-1"}, "fpsgame: --seed: '-1' is not"},
        {"seed past 64 bits", {"--runs", "2", "--skill", "0.5", "--seed", "18446744073709551616"}, "fpsgame: --seed"},
        {"no jobs", {"--runs", "2", "--skill", "0.5", "--jobs", "0"}, "fpsgame: --jobs: Value 0 not in range"},
        {"jobs past any machine", {"--runs", "2", "--skill", "0.5", "--jobs", "5000"}, "fpsgame: --jobs: Value 5000"},
        {"no attempts", {"--runs", "2", "--skill", "0.5", "--max-attempts", "0"}, "fpsgame: --max-attempts: Value 0"},
        {"negative levels", {"--runs", "2", "--skill", "0.5", "--levels", "-1"}, "fpsgame: --levels: '-1' is not"},
        {"a content folder that is not there", {"--runs", "2", "--skill", "0.5", "--content", "/nonexistent/content"},
         "fpsgame: --content: Directory does not exist"},
        {"no skill", {"--runs", "2"}, "fpsgame: --skill is required"},
        {"no runs at all", {"--skill", "0.5"}, "fpsgame: --runs is required"},
        {"an option sim does not take", {"--runs", "2", "--skill", "0.5", "--fresh"},
         "fpsgame: The following argument was not expected: --fresh"},
        {"a level without its chapter", {"--runs", "2", "--skill", "0.5", "--level", "3"},
         "fpsgame: --level: '3' is not a level: write chapter-level, such as 3-9"},
        {"a level in words", {"--runs", "2", "--skill", "0.5", "--level", "a-b"}, "fpsgame: --level: 'a-b' is not a level"},
        {"one level and the first levels", {"--runs", "2", "--skill", "0.5", "--level", "1-2", "--levels", "3"},
         "fpsgame: --levels excludes --level"},
        {"a recording of a run past the last", {"--runs", "2", "--skill", "0.5", "--record-run", "5"},
         "fpsgame: --record-run: 5 is past the last run (2)"},
        {"a recording of run 0", {"--runs", "2", "--skill", "0.5", "--record-run", "0"}, "fpsgame: --record-run: Value 0"},
        {"the retired spike step", {"--runs", "2", "--skill", "0.5", "--spike-step", "0.25"},
         "fpsgame: The following arguments were not expected: 0.25 --spike-step"},
        {"a comparison of one side", {"--runs", "2", "--skill", "0.5", "--compare", "0.3"}, "fpsgame: --compare: "},
        {"a comparison and a sweep", {"--runs", "2", "--compare", "0.3", "0.5", "--sweep", "skill=0,1"},
         "fpsgame: --compare excludes --sweep"},
        {"a recording of a comparison", {"--runs", "2", "--compare", "0.3", "0.5", "--record-run", "1"},
         "fpsgame: --compare excludes --record-run"},
        {"two contents compared at no skill", {"--runs", "2", "--compare", FPSGAME_TEST_CONTENT_DIR, FPSGAME_TEST_CONTENT_DIR},
         "fpsgame: --skill is required"},
        {"a sweep of the enemies at no skill", {"--runs", "2", "--sweep", "enemy.damage=2,4"}, "fpsgame: --skill is required"},
        {"whole numbers and decimals in their forms", {"--runs", "12", "--skill", "0.25", "--seed", "18446744073709551615"},
         ""},
    };
    for (const Words& c : cases) {
        SCOPED_TRACE(c.what);
        // Line and options are made anew for each case, so a value read in one cannot fill in for
        // an option that the next leaves out.
        CommandLine line("fpsgame", "a test of the command line");
        SimCommandOptions options;
        (void)AddSimCommand(line.Cli(), options);
        // `--out` is given in every case, so none of the refusals expected here is about a missing
        // report.
        std::vector<const char*> argv{"fpsgame", "sim", "--out", "report"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        std::ostringstream out;
        std::ostringstream err;
        // The parser's text goes to these two streams instead of the terminal, which is what lets
        // the checks below read the refusal.
        const std::optional<int> exit = line.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
        if (c.refusal.empty()) {
            EXPECT_EQ(exit, std::nullopt) << err.str();
            // These three values belong to the one case with an empty refusal. A second accepted
            // case would have to use the same numbers or bring its own expectations.
            EXPECT_EQ(options.sim.runs, 12);
            // 0.25 is a power of two and exact in binary, so plain equality is enough.
            EXPECT_EQ(options.sim.campaign.skill, 0.25);
            // A double cannot hold this number and would round it to 2^64, so equality also shows
            // that the seed never went through floating point.
            EXPECT_EQ(options.sim.campaign.seed, 18446744073709551615ull);
            continue;
        }
        EXPECT_EQ(exit, kCommandLineExit);
        const std::string said = err.str();
        // substr from position 0 accepts a text shorter than the prefix, even an empty one, so a
        // missing message fails the comparison instead of throwing.
        EXPECT_EQ(said.substr(0, c.refusal.size()), c.refusal) << said;
        EXPECT_NE(said.find("Usage: fpsgame"), std::string::npos) << "the usage follows: " << said;
    }
}

// The accepted counterpart of the "no skill" refusals: the sides of a comparison or the values of
// a sweep can supply the skill themselves. When folders are compared or an enemy value is swept,
// they do not, and `--skill` has to be there.
TEST(SimCommand, AComparisonOrASweepOfSkillsNeedsNoSkillOfItsOwn) {
    // Each line must start with its `--compare` or `--sweep`, because the checks take the mode
    // from words[0] and label a failure with words[1].
    const std::vector<std::vector<const char*>> lines = {
        {"--compare", "0.2", "0.8"},
        {"--sweep", "skill=0,0.5,1"},
        {"--compare", FPSGAME_TEST_CONTENT_DIR, FPSGAME_TEST_CONTENT_DIR, "--skill", "0.4"},
        {"--sweep", "enemy.damage=2,4", "--skill", "0.4", "--level", "3-9"},
    };
    for (const auto& words : lines) {
        CommandLine line("fpsgame", "a test of the command line");
        SimCommandOptions options;
        (void)AddSimCommand(line.Cli(), options);
        std::vector<const char*> argv{"fpsgame", "sim", "--out", "report", "--runs", "3"};
        argv.insert(argv.end(), words.begin(), words.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(line.Parse(static_cast<int>(argv.size()), argv.data(), out, err), std::nullopt) << words[1] << ": " << err.str();
        // Exactly the mode that was asked for may be filled. For `--sweep skill=0,0.5,1` the right
        // side is true here, so compare must be empty, and false on the next line, so sweep must
        // not be. The std::string makes this compare text; two bare char pointers would compare
        // addresses.
        EXPECT_EQ(options.compare.empty(), std::string(words[0]) != "--compare");
        EXPECT_EQ(options.sweep.empty(), std::string(words[0]) != "--sweep");
    }
}

}  // namespace
