#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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
// table; wherever the recording holds a digest, the state's digest is compared with it. The
// first frame that differs ends the replay, naming the parts that differ.
class Replayer {
public:
    // Refuses, with a line that says why, a recording of other content than `contentDir`.
    static void CheckContent(const Recording& recording, const std::filesystem::path& contentDir);
    // The options of the game a recording is played on (not started; a front end may add its
    // own services, such as sound, first).
    [[nodiscard]] static GameApp::Options GameFor(const Recording& recording, const std::filesystem::path& contentDir);

    // Takes the game before it starts (it writes the recorded profile); start it afterwards.
    Replayer(GameApp& app, Recording recording);
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // The inputs due now, then one frame at its recorded step. False once the recording is
    // played out, or the game has gone another way (then nothing more runs).
    bool Step();
    // Steps to the end.
    void Run();

    struct Difference {
        std::uint64_t frame = 0;
        std::vector<std::string> parts;  // of StateDigest that differ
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
    void Compare(std::uint64_t frame, const StateDigest& recorded);

    GameApp& app_;
    Recording recording_;
    std::ostringstream consoleOut_;
    ScriptConsole console_;
    std::map<std::uint64_t, const StateDigest*> digests_;  // by frame, taken inside the frame
    std::size_t next_ = 0;
    double step_ = platform::GameClock::kHeadlessStep;
    int matched_ = 0;
    std::uint64_t lastMatch_ = 0;
    std::optional<Difference> difference_;
    std::shared_ptr<Replayer*> self_;
};
