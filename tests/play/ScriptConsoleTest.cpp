// How a script runs through the console: failed expectations are counted and the run goes
// on; a line that cannot run stops it, naming the line and what was wrong with it.
#include <string>

#include <gtest/gtest.h>

#include "ConsoleGame.h"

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
    EXPECT_EQ(game.console.FailedExpectations(), 2);
    EXPECT_EQ(game.TakeOutput(),
              "FAIL line 1: got \"Splash\", want \"Nowhere\"\n"
              "FAIL line 3: got \"int 7\", want \"int 8\"\n"
              "int 7\n");
}

struct BadLine {
    const char* line;
    const char* message;
};

class ScriptConsoleBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptConsoleBadLine, StopsTheScriptNamingItsLineAndWhatItGotWrong) {
    ConsoleGame game;
    const int code = game.Run(std::string("frames 1\n") + GetParam().line + "\nsetpref ConsoleAfterError int 1\n");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(game.TakeOutput(), std::string("error line 2: ") + GetParam().message + "\n");
    EXPECT_FALSE(game.app.Prefs().Peek("ConsoleAfterError")) << "a line after the error ran";
}

INSTANTIATE_TEST_SUITE_P(
    UsageOfTheCommandMatched, ScriptConsoleBadLine,
    testing::Values(BadLine{"frames", "usage: frames N"}, BadLine{"frames 1 2", "usage: frames N"},
                    BadLine{"wait", "usage: wait SECONDS"},
                    BadLine{"until-scene Menu 1 2", "usage: until-scene NAME [SECONDS]"},
                    BadLine{"expect scene", "usage: expect QUERY == VALUE"}, BadLine{"click", "usage: click ADDR"},
                    BadLine{"press", "usage: press N"}, BadLine{"call Menu", "usage: call Type.Method [ARG]"},
                    BadLine{"slide UpdateUI.aimSensitivity", "usage: slide ADDR VALUE"},
                    BadLine{"key", "usage: key back"},
                    BadLine{"setpref Cash double 1", "usage: setpref KEY int|float VALUE"},
                    BadLine{"load", "usage: load NAME"},
                    BadLine{"kit kill 0 NeckHead 12", "usage: kit kill I BODY DIST BY"},
                    BadLine{"kit hurt", "usage: kit hurt HP"}, BadLine{"kit hp 1", "usage: kit hp"},
                    BadLine{"kit weapon", "usage: kit weapon SLOT"},
                    BadLine{"ads fill banner maybe", "usage: ads fill banner|interstitial|rewarded on|off"},
                    BadLine{"ads close now", "usage: ads close"}, BadLine{"text", "usage: text ADDR"},
                    BadLine{"get AdsManager", "usage: get Type.field"}, BadLine{"pref", "usage: pref KEY"},
                    // A family's verb alone lists its members.
                    BadLine{"kit", "usage: kit kill|hurt|look|aim-at|reload|switch|grenade|hold|pull|move|fire|hp|weapon|enemies|enemy|player ..."}));

// Numbers are decimal, finite and within what the command can do: nothing is run for less, and
// nothing is cut to fit.
INSTANTIATE_TEST_SUITE_P(
    NumbersOutOfReach, ScriptConsoleBadLine,
    testing::Values(
        BadLine{"wait 1e300", "the wait must be 0 up to 86400 seconds (a day), got \"1e300\""},
        BadLine{"wait 2e17", "the wait must be 0 up to 86400 seconds (a day), got \"2e17\""},
        BadLine{"wait -1", "the wait must be 0 up to 86400 seconds (a day), got \"-1\""},
        BadLine{"until-scene Menu 1e300", "the time limit must be 0 up to 86400 seconds (a day), got \"1e300\""},
        BadLine{"frames 5184001", "the frame count must be a whole number of 0 up to 5184000 (a day of frames), got \"5184001\""},
        BadLine{"frames 0x10", "the frame count must be a whole number of 0 up to 5184000 (a day of frames), got \"0x10\""},
        BadLine{"setpref Odd float 1e39", "a float value must be no larger than 3.4028235e+38 either way, got \"1e39\""},
        BadLine{"setpref Odd float inf", "the value must be a number, got \"inf\""},
        BadLine{"setpref Odd float nan", "the value must be a number, got \"nan\""},
        BadLine{"setpref Odd int 0x7fffffff", "the value must be a number, got \"0x7fffffff\""},
        BadLine{"setpref Odd int 2147483648", "an int value must be a whole number in the 32-bit range"},
        BadLine{"kit weapon 4294967296", "the slot must be a whole number from 0 to 2147483647, got \"4294967296\""},
        BadLine{"text AdsManager.GDPR[0]", "AdsManager.GDPR is not an array: it takes no [index]"},
        BadLine{"press 1e2", "the button number must be a whole number of 0 or more, got \"1e2\""}));

INSTANTIATE_TEST_SUITE_P(
    NoCommandMatched, ScriptConsoleBadLine,
    testing::Values(BadLine{"jump high", "unknown command jump"}, BadLine{"kit jump", "unknown kit command jump"},
                    BadLine{"ads nap 3", "unknown ads command nap"},
                    BadLine{"expect kit hurt 5 == 0", "not a query: kit hurt 5"},
                    BadLine{"expect frames 1 == 1", "not a query: frames 1"}));

}  // namespace
