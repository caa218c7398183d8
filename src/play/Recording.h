#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "play/StateDigest.h"
#include "platform/prefs/PrefsStore.h"

// A recorded game: what it started from and every input with the frame it came in. The file is
// JSON lines, one object a line (documented in the README, "Recording and replay"):
//
//   {"recording":"fpsgame","version":1,"from":"play","seed":1,"content":"<16 hex>",
//    "profile":[["Cash","int",200],["ShotAccuracy","float",0],...]}
//   {"frame":0,"step":0.016666666666666666}      frames after this many run with this real step
//   {"frame":0,"input":"click /AdsManager/GDPR/AcceptButton"}   a console input, between frames
//   {"frame":60,"digest":{"clock":"<hex>","profile":"<hex>",...}}   the state after frame 60
//   {"frame":912,"end":true,"digest":{...}}      the last line: the state when the game ended
//
// "frame" is the number of frames run before the line's moment. Inputs are the console's input
// commands (README, "Scripted runs"), in the order they came; whatever reached the game (a
// window's click or key, a finger, the bot) is written as the command that does the same. A
// digest line comes every kDigestInterval frames. A reader takes a file of its own version or
// an older one, and refuses a newer one.
struct Recording {
    static constexpr int kFormatVersion = 1;
    static constexpr std::uint64_t kDigestInterval = 60;
    static constexpr const char* kMagic = "fpsgame";

    // (No member initialisers here: the variant below needs these complete at its own point.)
    struct Step {
        double seconds;
    };
    struct Input {
        std::string line;
    };
    struct Digest {
        StateDigest state;
        bool end;  // taken when the game ended, between frames
    };
    struct Event {
        std::uint64_t frame = 0;
        std::variant<Step, Input, Digest> what{Step{0.0}};
        int lineNumber = 0;  // in the file, for messages
    };

    int version = kFormatVersion;
    std::string from;  // "play", "run", "console": the front end that made it
    std::uint64_t seed = 1;
    std::string content;  // ContentDigest of the content folder
    std::vector<platform::PrefsStore::Row> profile;  // the profile when the game started
    std::vector<Event> events;

    // Reads a recording; throws Recording::Refused with a line that says what is wrong.
    [[nodiscard]] static Recording Read(const std::filesystem::path& path);
    [[nodiscard]] static Recording Parse(std::istream& in, const std::string& name);

    // The lines of the format, one call each.
    [[nodiscard]] static std::string HeaderLine(const Recording& header);
    [[nodiscard]] static std::string StepLine(std::uint64_t frame, double seconds);
    [[nodiscard]] static std::string InputLine(std::uint64_t frame, const std::string& input);
    [[nodiscard]] static std::string DigestLine(std::uint64_t frame, const StateDigest& digest, bool end);

    class Refused : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
};
