// How a script runs through the console: failed expectations, and lines the game cannot act on
// now, are counted and the run goes on; a line that cannot run stops it, naming the line and
// what was wrong with it.
#include <cctype>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleGame.h"
#include "play/StateDigest.h"

namespace {

TEST(ScriptConsole, RunsPastFailedExpectationsToTheEndAndExitsOne) {
    ConsoleGame game;
    const int code = game.Run(
        "expect scene == Nowhere\n"
        "setpref Cash int 7\n"
        // Fails with the value the line before wrote: that line ran.
        "expect pref Cash == int 8\n"
        "pref Cash\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(game.console.FailedChecks(), 2);
    EXPECT_EQ(game.TakeOutput(),
              "FAIL line 1: got \"Splash\", want \"Nowhere\"\n"
              "FAIL line 3: got \"int 7\", want \"int 8\"\n"
              "int 7\n");
}

// A level of chapter 1 in play, its adverts loaded.
constexpr const char* kLevel =
    "setpref AcceptPolicy int 1\nframes 1\nsetpref LastStoryIndex int 0\nsetpref LevelToPlay int 1\n"
    "load Chapter1\nwait 1\n";

// A line the game cannot act on now says why in one line, counts as a failed check, changes
// nothing, and the script goes on to exit 1. Before, these did nothing and printed nothing (a
// QA script that forgot `ads close` failed lines later with no hint), or stopped the script as
// if the line were wrong.
TEST(ScriptConsole, ALineTheGameCannotActOnSaysWhyChangesNothingAndTheScriptGoesOn) {
    struct Case {
        std::string setup;
        const char* line;
        const char* why;  // "" where the line acts
    };
    const std::string underAdvert = std::string(kLevel) + "call GameController.PauseGame\ncall GameController.ResumeGame\n";
    const std::string underVideo = std::string(kLevel) + "call GameController.HealthRewardedVideo\n";
    const std::string dead = std::string(kLevel) + "kit hurt 1000\n";
    const std::string paused = std::string(kLevel) + "call GameController.PauseGame\nads close\n";
    const Case cases[] = {
        {"setpref AcceptPolicy int 1\nuntil-scene Menu\n", "kit fire", "kit fire: no level is being played (the scene is Menu)"},
        {"setpref AcceptPolicy int 1\nuntil-scene Menu\n", "kit hurt 5", "kit hurt: no level is being played (the scene is Menu)"},
        {underAdvert, "kit fire 0.5", "kit fire: the level is covered by an advert; ads close or ads finish first"},
        {underAdvert, "kit aim-at 0", "kit aim-at: the level is covered by an advert; ads close or ads finish first"},
        {underVideo, "kit move 1 0 1", "kit move: the level is covered by an advert; ads close or ads finish first"},
        {underVideo, "kit hold 1 0 0 0 0", "kit hold: the level is covered by an advert; ads close or ads finish first"},
        {underVideo, "kit hold 0 0 0 0 0", ""},  // letting go is always in the player's hands
        {dead, "kit look 0 0", "kit look: the player is dead: the level is lost"},
        {dead, "kit hurt 5", "kit hurt: the player is dead already"},
        {paused, "kit pull", "kit pull: the level stands still (paused, or over)"},
        {kLevel, "kit reload", "kit reload: the clip is full"},
        {kLevel, "kit switch 9", "kit switch: slot 9 holds no weapon the player owns"},
        {kLevel, "kit grenade", "kit grenade: no grenade left the hand (none owned or held, or one was just thrown)"},
        {std::string(kLevel) + "kit kill 0 Body 5 Player\n", "kit kill 0 Body 5 Player", "kit kill: enemy 0 is dead already"},
        {kLevel, "ads close", "ads close: no advert is on screen"},
        {"", "ads finish", "ads finish: no advert is on screen"},
        {"", "ads click", "ads click: no banner is on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ConsoleGame game;
        ASSERT_EQ(game.Run(c.setup), 0) << game.TakeOutput();
        game.TakeOutput();
        const StateDigest before = StateDigest::Of(game.app);
        const int code = game.Run(std::string(c.line) + "\nscene\n");
        const std::string scene = game.app.GetEngine().Loader().ActiveSceneName() + "\n";
        if (*c.why == '\0') {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(game.TakeOutput(), scene);
            continue;
        }
        EXPECT_EQ(code, 1);
        EXPECT_EQ(game.TakeOutput(), "FAIL line 1: " + std::string(c.why) + "\n" + scene);
        EXPECT_EQ(StateDigest::Of(game.app).Differences(before), std::vector<std::string>{});
    }
}

// At the console, the line that cannot act is printed as it is, and the console goes on.
TEST(ScriptConsole, TheInteractiveConsolePrintsWhyALineCannotActAndGoesOn) {
    ConsoleGame game;
    std::istringstream in("kit fire\nscene\n");
    EXPECT_EQ(game.console.RunInteractive(in, false), 0);
    EXPECT_EQ(game.TakeOutput(), "> kit fire: no level is being played (the scene is Splash)\n> Splash\n> ");
}

struct BadLine {
    const char* line;
    const char* message;
    friend void PrintTo(const BadLine& c, std::ostream* out) { *out << c.line; }
};

// A line's letters and digits, its words run together and each capitalised: "until-scene Menu
// 1 2" is UntilSceneMenu12.
std::string NameOfLine(const char* line) {
    std::string name;
    bool wordStart = true;
    for (const char* c = line; *c != '\0'; ++c) {
        const auto ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(ch)) : *c;
        wordStart = false;
    }
    return name;
}

// Each case of a list is named by its line; one that comes to the name of a line before it in
// the list has its place in the list added, after an underscore no line's name holds.
template <std::size_t N>
auto NamedByLine(const BadLine (&cases)[N]) {
    return [&cases](const testing::TestParamInfo<BadLine>& info) {
        const std::string name = NameOfLine(info.param.line);
        for (std::size_t i = 0; i < info.index; ++i) {
            if (NameOfLine(cases[i].line) == name) return name + "_" + std::to_string(info.index);
        }
        return name;
    };
}

class ScriptConsoleBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptConsoleBadLine, StopsTheScriptNamingItsLineAndWhatItGotWrong) {
    ConsoleGame game;
    const int code = game.Run(std::string("frames 1\n") + GetParam().line + "\nsetpref ConsoleAfterError int 1\n");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(game.TakeOutput(), std::string("error line 2: ") + GetParam().message + "\n");
    EXPECT_FALSE(game.app.Prefs().Peek("ConsoleAfterError")) << "a line after the error ran";
}

const BadLine kUsageLines[] = {
    {"frames", "usage: frames N"},
    {"frames 1 2", "usage: frames N"},
    {"wait", "usage: wait SECONDS"},
    {"until-scene Menu 1 2", "usage: until-scene NAME [SECONDS]"},
    {"expect scene", "usage: expect QUERY == VALUE"},
    {"click", "usage: click ADDR"},
    {"press", "usage: press N"},
    {"call Menu", "usage: call Type.Method [ARG]"},
    {"slide UpdateUI.aimSensitivity", "usage: slide ADDR VALUE"},
    {"key", "usage: key back"},
    {"setpref Cash double 1", "usage: setpref KEY int|float VALUE"},
    {"load", "usage: load NAME"},
    {"kit kill 0 NeckHead 12", "usage: kit kill I BODY DIST BY"},
    {"kit hurt", "usage: kit hurt HP"},
    {"kit hp 1", "usage: kit hp"},
    {"kit weapon", "usage: kit weapon SLOT"},
    {"ads fill banner maybe", "usage: ads fill banner|interstitial|rewarded on|off"},
    {"ads close now", "usage: ads close"},
    {"text", "usage: text ADDR"},
    {"get AdsManager", "usage: get Type.field"},
    {"pref", "usage: pref KEY"},
    // A family's verb alone lists its members.
    {"kit", "usage: kit kill|hurt|look|aim-at|reload|switch|grenade|hold|pull|move|fire|hp|weapon|enemies|enemy|player ..."},
};
INSTANTIATE_TEST_SUITE_P(UsageOfTheCommandMatched, ScriptConsoleBadLine, testing::ValuesIn(kUsageLines),
                         NamedByLine(kUsageLines));

// Numbers are decimal, finite and within what the command can do: nothing is run for less, and
// nothing is cut to fit.
const BadLine kNumbersOutOfReach[] = {
    {"wait 1e300", "the wait must be 0 up to 86400 seconds (a day), got \"1e300\""},
    {"wait 2e17", "the wait must be 0 up to 86400 seconds (a day), got \"2e17\""},
    {"wait -1", "the wait must be 0 up to 86400 seconds (a day), got \"-1\""},
    {"until-scene Menu 1e300", "the time limit must be 0 up to 86400 seconds (a day), got \"1e300\""},
    {"frames 5184001", "the frame count must be a whole number of 0 up to 5184000 (a day of frames), got \"5184001\""},
    {"frames 0x10", "the frame count must be a whole number of 0 up to 5184000 (a day of frames), got \"0x10\""},
    {"setpref Odd float 1e39", "a float value must be no larger than 3.4028235e+38 either way, got \"1e39\""},
    {"setpref Odd float inf", "the value must be a number, got \"inf\""},
    {"setpref Odd float nan", "the value must be a number, got \"nan\""},
    {"setpref Odd int 0x7fffffff", "the value must be a number, got \"0x7fffffff\""},
    {"setpref Odd int 2147483648", "an int value must be a whole number in the 32-bit range"},
    {"kit weapon 4294967296", "the slot must be a whole number from 0 to 2147483647, got \"4294967296\""},
    {"text AdsManager.GDPR[0]", "AdsManager.GDPR is not an array: it takes no [index]"},
    {"press 1e2", "the button number must be a whole number of 0 or more, got \"1e2\""},
};
INSTANTIATE_TEST_SUITE_P(NumbersOutOfReach, ScriptConsoleBadLine, testing::ValuesIn(kNumbersOutOfReach),
                         NamedByLine(kNumbersOutOfReach));

const BadLine kUnknownLines[] = {
    {"jump high", "unknown command jump"},
    {"kit jump", "unknown kit command jump"},
    {"ads nap 3", "unknown ads command nap"},
    {"expect kit hurt 5 == 0", "not a query: kit hurt 5"},
    {"expect frames 1 == 1", "not a query: frames 1"},
};
INSTANTIATE_TEST_SUITE_P(NoCommandMatched, ScriptConsoleBadLine, testing::ValuesIn(kUnknownLines),
                         NamedByLine(kUnknownLines));

}  // namespace
