#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class GameApp;
namespace platform {
class Engine;
class SceneNode;
class UiButton;
class UiSlider;
struct PlayerInput;
}  // namespace platform
namespace combat {
class PlayerController;
}  // namespace combat

// Writes a recording of the game as it is played (the format is Recording's). Made before the
// game starts, it keeps the profile the game starts from; it hears every frame through the
// engine (the frame time, the frame's hash, a digest every Recording::kDigestInterval frames)
// and every input from whatever gave it: the console records its input commands itself, the
// window and the bot report theirs here, each as the console command that does the same. The
// game's engine hands it out (Of) while it lives; one at a time.
//
// Each line reaches the file as it is written (a game that crashes leaves its recording up to
// then), and every write is checked, as is the final sync and close: the first that fails (a
// full disk) ends the recording there and is kept in Failure() for the front end to report; the
// game plays on.
class Recorder {
public:
    // `from` names the front end ("play", "run", "console"). Throws std::runtime_error when the
    // file cannot be opened for writing.
    Recorder(GameApp& app, const std::filesystem::path& file, std::string from);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The recorder of this game, or null when none is recording.
    [[nodiscard]] static Recorder* Of(platform::Engine& engine);

    // One input command between frames, as the console would write it.
    void Input(const std::string& line);

    // --- what the window and the bot report, each recorded as its console command ---
    void Click(const platform::UiButton& button);                // click ADDR
    void Slide(const platform::UiSlider& slider, float value);  // slide ADDR VALUE
    // The held input about to be handed to the controller: kit hold ..., when it changes what
    // the controller holds (look travel is used up by each frame, so a repeat of no travel is
    // no change).
    void Hold(const combat::PlayerController& controller, const platform::PlayerInput& input);
    // Hands the held input to the controller, recorded first (Hold) when the game is recording:
    // what every front end does with a hold.
    static void Hand(platform::Engine& engine, combat::PlayerController& controller, const platform::PlayerInput& input);

    // The state now, between frames, as the last line, then the file synced and closed: it is
    // complete afterwards. Also done by the destructor.
    void Finish();
    // Why the recording could not be written whole ("FILE: No space left on device"), once a
    // write, the sync or the close failed; nothing while all went through.
    [[nodiscard]] const std::optional<std::string>& Failure() const { return failure_; }

    // The address of a button or slider that the console resolves back to it: its path from
    // its root, a step `#N` (its N-th child, from 0) where a name repeats among siblings.
    [[nodiscard]] static std::string AddressOf(const platform::SceneNode& node);

private:
    void Write(const std::string& line);
    void OnFrame(double realStep);
    void Failed(const char* what);
    void Close();

    GameApp& app_;
    std::filesystem::path file_;
    int fd_ = -1;  // closed once finished, or at the first failure
    double step_ = -1.0;  // the step of the frames so far; none yet
    bool finished_ = false;
    std::optional<std::string> failure_;
    // Cleared when the recorder goes, so the engine's frame listener does nothing afterwards.
    std::shared_ptr<Recorder*> self_;
};
