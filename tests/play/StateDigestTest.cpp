// Two digests compared part by part: every part that differs, or that only one side has, is
// named, whichever side lacks it, in the first digest's order and then the second's extras.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleGame.h"
#include "play/StateDigest.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

struct Compared {
    const char* what;
    Parts recorded;
    Parts now;
    std::vector<std::string> differ;  // recorded.Differences(now)
};

const Parts kFull = {{"clock", "c1"}, {"profile", "p1"}, {"kit", "k1"}, {"scene /Player", "s1"}, {"scene /Player#2", "s2"}};

// kFull without the part named.
Parts Without(const std::string& name) {
    Parts parts;
    for (const auto& part : kFull) {
        if (part.first != name) parts.push_back(part);
    }
    return parts;
}

// kFull with the value of the part named changed.
Parts Changed(const std::string& name) {
    Parts parts = kFull;
    for (auto& part : parts) {
        if (part.first == name) part.second += "x";
    }
    return parts;
}

TEST(StateDigest, DifferencesNameEveryPartMissingOnEitherSideOrDifferingAndNothingWhenTheyAgree) {
    const std::vector<Compared> cases = {
        {"the same parts", kFull, kFull, {}},
        {"two empty digests", {}, {}, {}},
        {"one part differs", kFull, Changed("kit"), {"kit"}},
        {"the first part differs", kFull, Changed("clock"), {"clock"}},
        {"a repeated root's second differs", kFull, Changed("scene /Player#2"), {"scene /Player#2"}},
        {"the game lacks a recorded part", kFull, Without("profile"), {"profile"}},
        {"the recording lost a part", Without("profile"), kFull, {"profile"}},
        {"the recording lost its last part", Without("scene /Player#2"), kFull, {"scene /Player#2"}},
        {"the recording lost every part", {}, kFull, {"clock", "profile", "kit", "scene /Player", "scene /Player#2"}},
        {"the game has no part", kFull, {}, {"clock", "profile", "kit", "scene /Player", "scene /Player#2"}},
        {"each side lacks one, and one differs",
         {{"clock", "c1"}, {"profile", "p1"}, {"kit", "k1"}},
         {{"clock", "c2"}, {"kit", "k1"}, {"ads", "a1"}},
         {"clock", "profile", "ads"}},
        {"the same parts in another order", {{"clock", "c1"}, {"kit", "k1"}}, {{"kit", "k1"}, {"clock", "c1"}}, {}},
        {"a part of the same value under another name", {{"scene /A", "v"}}, {{"scene /B", "v"}}, {"scene /A", "scene /B"}},
    };
    for (const Compared& c : cases) {
        SCOPED_TRACE(c.what);
        const StateDigest recorded{c.recorded};
        const StateDigest now{c.now};
        EXPECT_EQ(recorded.Differences(now), c.differ);
        // The other way round names the same parts, the missing ones from the other side.
        const std::vector<std::string> back = now.Differences(recorded);
        EXPECT_EQ(back.size(), c.differ.size());
        for (const std::string& part : c.differ) EXPECT_NE(std::find(back.begin(), back.end(), part), back.end()) << part;
    }
}

// Two games that did the same a frame apart: the kit's part tells them apart at once, by the
// gun's timers, where before it told a reload only by whether one was under way, and a shot
// not at all, until its effects reached the scene.
TEST(StateDigest, TheKitPartTellsAReloadOrAShotAFrameLater) {
    constexpr const char* kLevel =
        "setpref AcceptPolicy int 1\nframes 1\nsetpref LastStoryIndex int 0\nsetpref LevelToPlay int 1\n"
        "load Chapter1\nframes 1\nkit look 180 -20\n";
    struct Case {
        const char* what;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"a reload", "kit pull\nframes 1\nkit reload\nframes 2\n", "kit pull\nframes 2\nkit reload\nframes 1\n"},
        {"a shot", "kit pull\nframes 3\n", "frames 1\nkit pull\nframes 2\n"},
    };
    const auto kit = [](const char* script) {
        ConsoleGame game;
        EXPECT_EQ(game.Run(std::string(kLevel) + script), 0) << game.TakeOutput();
        for (const auto& [name, value] : StateDigest::Of(game.app).parts) {
            if (name == "kit") return value;
        }
        return std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(kit(c.first), kit(c.second));
    }
}

}  // namespace
