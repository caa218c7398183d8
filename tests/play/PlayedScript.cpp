/*
 * Plays a script in a new game of its own and keeps a digest for each frame, then compares two
 * such plays.
 */
#include "PlayedScript.h"

#include <algorithm>
#include <sstream>

#include "LevelDigest.h"
#include "play/GameApp.h"
#include "play/ScriptConsole.h"

PlayedScript PlayScript(std::string_view script, std::uint64_t seed) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.seed = seed;
    GameApp app(std::move(options));
    app.Start();
    PlayedScript played;
    // Added after Start and before the script, so the list begins with the script's first frame.
    app.GetEngine().AddFrameListener([&](double) { played.frames.push_back(LevelDigest(app)); });
    std::ostringstream out;
    ScriptConsole console(app, out);
    std::istringstream in{std::string(script)};
    played.exitCode = console.RunScript(in);
    played.output = out.str();
    return played;
}

// Frames are compared first, as they tell where two plays parted. Lengths come next: 200 frames
// that match the start of 210 give "200 frames against 210". The frame number reported is a place
// in the list, counted from 0, not the engine's frame count.
std::string FirstDifference(const PlayedScript& a, const PlayedScript& b) {
    const std::size_t common = std::min(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a.frames[i] != b.frames[i]) return "frame " + std::to_string(i) + ":\n  " + a.frames[i] + "\n  " + b.frames[i];
    }
    if (a.frames.size() != b.frames.size()) {
        return std::to_string(a.frames.size()) + " frames against " + std::to_string(b.frames.size());
    }
    if (a.output != b.output) return "the console printed\n" + a.output + "\nagainst\n" + b.output;
    if (a.exitCode != b.exitCode) return "exit " + std::to_string(a.exitCode) + " against " + std::to_string(b.exitCode);
    return {};
}
