#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "play/GameApp.h"
#include "play/Recording.h"
#include "play/ScriptConsole.h"

// Plays a recording back on a game made from its header: the recorded seed, a fresh profile
// holding the recorded rows, the content checked against the recorded digest. Every frame runs
// with its recorded step and every input goes in at its frame through the console's command
// table; wherever the recording holds a digest (every Recording::kDigestInterval frames, and
// at its end), the state's digest is compared with it, and with Options::everyFrame each
// frame's hash is too. The first difference ends the replay, naming where and what.
class Replayer {
public:
    struct Options {
        // Compare every frame's hash, so a divergence is named at its first frame; the parts
        // that differ are named at the next digest, where the replay stops.
        bool everyFrame = false;
    };

    // Refuses, with a line that says why, a recording of other content than `contentDir`.
    static void CheckContent(const Recording& recording, const std::filesystem::path& contentDir);
    // Refuses a recording made by another build of the game than this one (BuildId), which may
    // play the same inputs otherwise; unless `anyBuild`.
    static void CheckBuild(const Recording& recording, bool anyBuild);
    // The options of the game a recording is played on (not started; a front end may add its
    // own services, such as sound, first).
    [[nodiscard]] static GameApp::Options GameFor(const Recording& recording, const std::filesystem::path& contentDir);

    // Takes the game before it starts (it writes the recorded profile); start it afterwards.
    Replayer(GameApp& app, Recording recording, Options options);
    Replayer(GameApp& app, Recording recording) : Replayer(app, std::move(recording), Options{}) {}
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // The inputs due now, then one frame at its recorded step; after the last frame, the end's
    // digest. False once the recording is played out, or the game has gone another way (then
    // nothing more runs).
    bool Step();
    // Steps to the end.
    void Run();

    struct Difference {
        std::uint64_t frame = 0;         // the first frame found to differ
        std::vector<std::string> parts;  // of StateDigest that differ at digestFrame
        std::uint64_t digestFrame = 0;   // where the parts were compared: frame, or the next digest
        std::string input;               // or the input that could not be given, and why
        std::string reason;
    };
    [[nodiscard]] const std::optional<Difference>& FirstDifference() const { return difference_; }
    [[nodiscard]] int DigestsMatched() const { return matched_; }
    // The step the next frame runs with.
    [[nodiscard]] double NextStep() const { return step_; }
    // One line: how far the replay agreed with the recording, and where it stopped agreeing.
    [[nodiscard]] std::string Report() const;

private:
    // Inside frame `frame`: its digest or, every frame compared, its hash.
    void CompareFrame(std::uint64_t frame);
    // Compares a digest of every part; false when it differs (the difference is then kept).
    bool Compare(const Recording::Digest& recorded);

    GameApp& app_;
    Recording recording_;
    Options options_;
    std::ostringstream consoleOut_;
    ScriptConsole console_;
    std::size_t next_ = 0;        // the next event
    std::size_t nextDigest_ = 0;  // the next digest of recording_.digests
    double step_ = platform::GameClock::kHeadlessStep;
    int matched_ = 0;
    std::uint64_t lastMatch_ = 0;
    std::uint64_t framesMatched_ = 0;            // every frame compared: frames whose hash agreed
    std::optional<std::uint64_t> hashDiffered_;  // the first frame whose hash did not
    bool done_ = false;
    std::optional<Difference> difference_;
    std::shared_ptr<Replayer*> self_;
};
