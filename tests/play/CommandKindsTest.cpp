// Every command of the table does what its kind says: a query prints and leaves the game as
// it was, an input ends as one input (its profile writes committed at once, no frame run), a
// control prints nothing of its own; `expect` takes the queries only.
#include <map>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ConsoleGame.h"
#include "play/ConsoleCommand.h"
#include "play/ScreenPrinter.h"
#include "platform/engine/SceneNode.h"

namespace {

// The game as a player or the profile could tell: what `log` and `opened` drain is the
// console's own report, so it is not part of it.
std::string Digest(GameApp& app) {
    platform::Engine& engine = app.GetEngine();
    const platform::SceneNode* selected = engine.SelectedObject();
    const auto music = app.Sound().CurrentMusic();
    return fmt::format("frame {} scene {} timescale {} selected {} music {} ads {}\n{}", engine.FrameCount(),
                       engine.Loader().ActiveSceneName(), engine.Clock().TimeScale(),
                       selected != nullptr ? selected->Name() : "-", music ? music->clip.Name() : "-",
                       app.Ads().Summary(), ScreenPrinter(engine).Print());
}

constexpr const char* kMenu = "setpref AcceptPolicy int 1\nuntil-scene Menu\nframes 1\n";
constexpr const char* kSettings =
    "setpref AcceptPolicy int 1\nuntil-scene Menu\nframes 1\nclick /Menu/MainScreen/SettingsButton\n";
constexpr const char* kLevel =
    "setpref AcceptPolicy int 1\nframes 1\nsetpref LastStoryIndex int 0\nsetpref LevelToPlay int 1\n"
    "load Chapter1\nframes 1\n";
// The level with a round gone from the clip, so that a reload has rounds to move.
constexpr const char* kLevelAfterAShot =
    "setpref AcceptPolicy int 1\nframes 1\nsetpref LastStoryIndex int 0\nsetpref LevelToPlay int 1\n"
    "load Chapter1\nframes 1\nkit fire\n";
constexpr const char* kGrenades =
    "setpref AcceptPolicy int 1\nframes 1\nsetpref Grenade int 2\nsetpref 0LastLevelIndex int 2\nsetpref LevelToPlay int 3\nload Chapter1\nframes 1\n";
constexpr const char* kAdvert =
    "click /AdsManager/GDPR/AcceptButton\nwait 1\ncall AdsManager.ShowRewardedVideo Cash\nwait 1\n";

constexpr const char* kBanner = "click /AdsManager/GDPR/AcceptButton\nuntil-scene Menu\nwait 1\n";

struct Sample {
    const char* setup;  // a script run first
    const char* line;
};

// One line per command that it runs without error, keyed by verb and sub-verb. A command added
// to the table needs one here.
const std::map<std::string, Sample> kSamples = {
    {"frames", {"", "frames 1"}},
    {"wait", {"", "wait 0.1"}},
    {"until-scene", {"", "until-scene Splash"}},
    {"expect", {"", "expect scene == Splash"}},
    {"click", {"", "click /AdsManager/GDPR/AcceptButton"}},
    {"press", {"screen\n", "press 2"}},
    {"call", {"", "call AdsManager.ShowBanner"}},
    {"slide", {kSettings, "slide UpdateUI.aimSensitivity 0.7"}},
    {"key", {"", "key back"}},
    {"setpref", {"", "setpref Cash int 5"}},
    {"load", {"", "load Menu"}},
    {"kit kill", {kLevel, "kit kill 0 NeckHead 12 Player"}},
    {"kit hurt", {kLevel, "kit hurt 10"}},
    {"kit look", {kLevel, "kit look 90 -5"}},
    {"kit aim-at", {kLevel, "kit aim-at 1 NeckHead"}},
    {"kit move", {kLevel, "kit move 1 -0.5 0.1"}},
    {"kit fire", {kLevel, "kit fire"}},
    {"kit reload", {kLevelAfterAShot, "kit reload"}},
    {"kit switch", {kLevel, "kit switch 2"}},
    {"kit grenade", {kGrenades, "kit grenade"}},
    {"kit hold", {kLevel, "kit hold 1 -0.5 12 -3 1"}},
    {"kit pull", {kLevel, "kit pull"}},
    {"ads fill", {"", "ads fill banner off"}},
    {"ads reward", {"", "ads reward twice"}},
    {"ads finish", {kAdvert, "ads finish"}},
    {"ads close", {kAdvert, "ads close"}},
    {"ads click", {kBanner, "ads click"}},
    {"text", {"", "text /AdsManager/GDPR/Title"}},
    {"active", {"", "active /AdsManager/GDPR"}},
    {"rect", {"", "rect /AdsManager/GDPR/AcceptButton"}},
    {"fill", {"", "fill /AdsManager/GDPR"}},
    {"color", {"", "color /AdsManager/GDPR"}},
    {"sprite", {"", "sprite /AdsManager/GDPR"}},
    {"interactable", {"", "interactable /AdsManager/GDPR/AcceptButton"}},
    {"value", {kMenu, "value UpdateUI.aimSensitivity"}},
    {"children", {"", "children /AdsManager"}},
    {"get", {"", "get AdsManager.bannerView"}},
    {"pref", {"", "pref AcceptPolicy"}},
    {"scene", {"", "scene"}},
    {"timescale", {"", "timescale"}},
    {"log", {"", "log"}},
    {"opened", {"", "opened"}},
    {"music", {"", "music"}},
    {"volumes", {"", "volumes"}},
    {"sounds", {kLevel, "sounds"}},
    {"kit hp", {kLevel, "kit hp"}},
    {"kit weapon", {kLevel, "kit weapon 2"}},
    {"kit enemies", {kLevel, "kit enemies"}},
    {"kit enemy", {kLevel, "kit enemy 2"}},
    {"kit player", {kLevel, "kit player"}},
    {"ads", {"", "ads"}},
    {"screen", {"", "screen"}},
    {"help", {"", "help"}},
};

std::string KeyOf(const ConsoleCommand& command) {
    return command.sub.empty() ? std::string(command.verb) : fmt::format("{} {}", command.verb, command.sub);
}

TEST(CommandKinds, EachCommandDoesWhatItsKindSays) {
    for (const ConsoleCommand& command : ConsoleCommand::All()) {
        const std::string key = KeyOf(command);
        SCOPED_TRACE(key);
        const auto sample = kSamples.find(key);
        ASSERT_NE(sample, kSamples.end()) << "no sample line for " << key;
        ConsoleGame game;
        ASSERT_EQ(game.Run(sample->second.setup), 0) << game.TakeOutput();
        game.TakeOutput();
        // A write waiting for the end of an input: an input commits it, nothing else does.
        game.app.Prefs().SetInt("ConsoleKindProbe", 1);
        const std::string before = Digest(game.app);
        const std::uint64_t frame = game.app.GetEngine().FrameCount();

        const ConsoleCommand* ran = nullptr;
        try {
            ran = game.console.Execute(sample->second.line, 1);
        } catch (const ScriptError& error) {
            FAIL() << sample->second.line << ": " << error.message;
        }
        EXPECT_EQ(ran, &command) << sample->second.line << " ran another command";
        const std::string printed = game.TakeOutput();
        switch (command.kind) {
            case CommandKind::Query:
                EXPECT_GT(printed.size(), 1u) << "an empty line";
                EXPECT_TRUE(printed.ends_with('\n'));
                EXPECT_EQ(Digest(game.app), before);
                EXPECT_TRUE(game.app.Prefs().HasPendingWrites());
                break;
            case CommandKind::Input:
                EXPECT_EQ(printed, "");
                EXPECT_FALSE(game.app.Prefs().HasPendingWrites());
                EXPECT_EQ(game.app.GetEngine().FrameCount(), frame);
                break;
            case CommandKind::Control:
                EXPECT_EQ(printed, "");
                break;
        }

        // `expect` takes the queries and nothing else.
        std::string refused;
        try {
            game.console.Execute(fmt::format("expect {} == -", sample->second.line), 2);
        } catch (const ScriptError& error) {
            refused = error.message;
        }
        if (command.kind == CommandKind::Query) {
            EXPECT_EQ(refused, "");
        } else {
            EXPECT_TRUE(refused.starts_with("not a query: ")) << refused;
        }
    }
}

}  // namespace
