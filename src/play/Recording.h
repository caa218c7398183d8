#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "play/StateDigest.h"
#include "platform/prefs/PrefsStore.h"

// A recorded game: what it started from, every input with the frame it came in, and what the
// state was as it went. The file is JSON lines, one object a line (documented in the README,
// "Recording and replay"):
//
//   {"recording":"fpsgame","version":2,"build":"<16 hex>","from":"play","seed":1,
//    "content":"<16 hex>","profile":[["Cash","int",200],["ShotAccuracy","float",0],...]}
//   {"frame":0,"step":0.016666666666666666}      frames after this many run with this real step
//   {"frame":0,"input":"click /AdsManager/GDPR/AcceptButton"}   a console input, between frames
//   {"frame":1,"hash":"<16 hex>"}                frame 1's frame parts (StateDigest::FrameHash)
//   {"frame":60,"digest":{"clock":"<hex>","profile":"<hex>",...}}   every part, after frame 60
//   {"frame":912,"end":true,"digest":{...}}      the last line: the state when the game ended
//
// "frame" is the number of frames run before the line's moment. Inputs are the console's input
// commands (README, "Scripted runs"), in the order they came; whatever reached the game (a
// window's click or key, a finger, the bot) is written as the command that does the same. Every
// frame leaves one line, in order: its digest every kDigestInterval frames, its hash between;
// a step or an input sits at the frame count of the frame lines before it. So a recording
// whose lines were lost, cut, moved or made up is refused as it is read, and its frames never
// run ahead of its lines.
struct Recording {
    static constexpr int kFormatVersion = 2;
    static constexpr std::uint64_t kDigestInterval = 60;
    static constexpr const char* kMagic = "fpsgame";
    // What a recording may hold; past any of these it is refused, never cut to fit.
    static constexpr std::size_t kMaxLineBytes = 16u << 20;  // a digest of 100,000 roots is 4 MB
    static constexpr std::uint64_t kMaxFrames = 0xffffffffu;  // two years of frames at 60 a second
    static constexpr double kMaxStepSeconds = 1.0;           // ten times the window's longest frame

    // (No member initialisers here: the variant below needs these complete at its own point.)
    struct Step {
        double seconds;
    };
    struct Input {
        std::string line;
    };
    // A step or an input, at the frame it came before.
    struct Event {
        std::uint64_t frame = 0;
        std::variant<Step, Input> what{Step{0.0}};
        int lineNumber = 0;  // in the file, for messages
    };
    // Every part of the state, taken inside frame `frame` (or between frames, for the end).
    struct Digest {
        std::uint64_t frame = 0;
        StateDigest state;
        int lineNumber = 0;
    };

    int version = kFormatVersion;
    std::string build;  // BuildId() of the program that made it
    std::string from;   // "play", "run", "console": the front end that made it
    std::uint64_t seed = 1;
    std::string content;  // ContentDigest of the content folder
    std::vector<platform::PrefsStore::Row> profile;  // the profile when the game started
    std::vector<Event> events;
    // The frame parts' hash of each frame, frameHashes[f - 1] for frame f (from its digest on
    // the frames that have one).
    std::vector<std::uint64_t> frameHashes;
    // The digest of every kDigestInterval-th frame, in order.
    std::vector<Digest> digests;
    Digest end;  // the state when the game ended, after its last frame (end.frame)

    // Reads a recording; throws Recording::Refused with a line that says what is wrong: not a
    // file (a folder, a device), a line too long, malformed or out of its place, a number out
    // of its range or not whole where it must be, a format this game does not play, a file
    // that stops before its end.
    [[nodiscard]] static Recording Read(const std::filesystem::path& path);
    [[nodiscard]] static Recording Parse(std::istream& in, const std::string& name);

    // The lines of the format, one call each.
    [[nodiscard]] static std::string HeaderLine(const Recording& header);
    [[nodiscard]] static std::string StepLine(std::uint64_t frame, double seconds);
    [[nodiscard]] static std::string InputLine(std::uint64_t frame, const std::string& input);
    [[nodiscard]] static std::string HashLine(std::uint64_t frame, std::uint64_t hash);
    [[nodiscard]] static std::string DigestLine(std::uint64_t frame, const StateDigest& digest, bool end);

    class Refused : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
};
