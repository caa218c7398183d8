/*
 * Reads and writes the text form of a recording, one JSON object to a line. The line builders each
 * return one finished line, while reading goes through a Reader that takes the header first, then
 * events and frame lines until the end line. The count of frame hashes gathered so far serves as
 * the clock: each later line is checked against it, so lost, repeated or moved lines are refused.
 * A refusal throws Recording::Refused, and a Recording is handed back only when its end line was
 * reached and nothing followed it.
 */
#include "play/Recording.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <streambuf>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "play/ConsoleCommand.h"
#include "play/ConsoleLine.h"

namespace {

// Lines are read into the library's map-backed objects: an object of many keys parses in
// n log n, where the ordered kind is quadratic in its keys.
using Json = nlohmann::json;

// The indent of -1 keeps the text on one line, which the format rests on. Bytes that are not valid
// UTF-8 are replaced instead of making the library throw.
std::string Dump(const nlohmann::ordered_json& line) { return line.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A value as the message quotes it.
std::string Shown(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One line of `in` into `line`, without its newline: false at the end of the input. A line
// longer than `limit` is not read on past the limit (a device or a stream without newlines
// would never end): `tooLong` says so.
bool ReadLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Characters are taken straight from the buffer, so the stream's own state flags are neither
    // consulted nor set.
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return false;
    // Tells a last line without a newline, which still counts as a line, from the end of the
    // input.
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        // Tested before the character is kept, so a line of exactly `limit` characters passes.
        // With a limit of 3, "abc" is read whole and "abcd" stops at the d.
        if (line.size() == limit) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return any;
}

// Padded to a fixed width, so 255 becomes 00000000000000ff; ParseHex refuses anything shorter.
std::string Hex(std::uint64_t value) { return fmt::format("{:016x}", value); }

// 16 lower-case hex digits, as Hex writes them.
std::optional<std::uint64_t> ParseHex(const std::string& text) {
    // Sixteen digits of four bits fill the 64 bits exactly, so the shifts below cannot lose a
    // digit.
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up by four bits: a text ending in 1f, with zeros
        // before it, gives 1, then 16 + 15 = 31.
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

// Reads the lines of one recording, each refusal naming the file and the line.
class Reader {
public:
    // Both arguments are kept by reference and must outlive the reader.
    Reader(std::istream& in, const std::string& name) : in_(in), name_(name) {}

    Recording Read() {
        // Next leaves the parsed line in line_, where Header and Event look for their fields.
        if (!Next()) throw Recording::Refused(fmt::format("{}: an empty recording, without even its header", name_));
        Header();
        while (Next()) {
            if (ended_) {
                throw Fail(fmt::format("a line after the end of the recording (line {} ended it at frame {})",
                                       recording_.end.lineNumber, recording_.end.frame));
            }
            Event();
        }
        // Without the end line nothing shows that the recording is whole, so even one whose lines
        // are all good is refused. The frames counted are those that left a line.
        if (!ended_) {
            throw Recording::Refused(fmt::format("{}: the recording ends at frame {} without its end: it was cut", name_,
                                                 recording_.frameHashes.size()));
        }
        // A member is not moved on return by itself, hence the explicit move. It leaves the reader
        // spent: Read serves once.
        return std::move(recording_);
    }

private:
    // Builds the refusal for the caller to throw, with the file and line in front, as in
    // "walk.rec:7: no "seed"".
    [[nodiscard]] Recording::Refused Fail(const std::string& why) const {
        return Recording::Refused(fmt::format("{}:{}: {}", name_, number_, why));
    }

    // The next line that is not blank, parsed; false at the end of the file.
    bool Next() {
        std::string text;
        bool tooLong = false;
        while (ReadLine(in_, text, Recording::kMaxLineBytes, tooLong)) {
            // Blank lines are counted too, so that the number in a message is the one an editor
            // shows.
            ++number_;
            if (tooLong) throw Fail(fmt::format("a line longer than {} bytes", Recording::kMaxLineBytes));
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
            // The parts of a digest in the order they were written, which the map of the
            // parsed object does not keep: a replay that agrees then compares them in place.
            partOrder_.clear();
            std::string top;
            // The parser calls this for each key it meets. Keys of the line itself come at depth
            // 1, and the last of them is remembered, so a key at depth 2 is known to be a digest's
            // part. Returning true keeps every value in the parsed object.
            const auto keepOrder = [&](int depth, Json::parse_event_t event, Json& parsed) {
                if (event == Json::parse_event_t::key && depth == 1) top = parsed.get<std::string>();
                if (event == Json::parse_event_t::key && depth == 2 && top == "digest") {
                    partOrder_.push_back(parsed.get<std::string>());
                }
                return true;
            };
            try {
                line_ = Json::parse(text, keepOrder);
            } catch (const Json::exception& e) {
                // The library's exceptions become a Refused with the line's number, so callers
                // have one kind of error to handle.
                throw Fail(fmt::format("not a line of JSON ({})", e.what()));
            }
            if (!line_.is_object()) throw Fail("not a JSON object");
            return true;
        }
        return false;
    }

    // The reference points into line_ and holds until Next parses another line.
    const Json& Field(const char* key) const {
        const auto it = line_.find(key);
        if (it == line_.end()) throw Fail(fmt::format("no \"{}\"", key));
        return *it;
    }

    // A whole number within [least, most]: a JSON integer, not a fraction or an exponent.
    std::uint64_t Whole(const char* key, const char* what, std::uint64_t least, std::uint64_t most) const {
        const Json& value = Field(key);
        // The sign is settled before the value is read as unsigned: -1 would turn into
        // 18446744073709551615 and pass as a seed. A number too large for 64 bits is parsed as a
        // floating one, and so is refused as not whole.
        const bool negative = value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() < 0;
        if (!value.is_number_integer() || negative || value.get<std::uint64_t>() < least ||
            value.get<std::uint64_t>() > most) {
            throw Fail(fmt::format("{} must be a whole number from {} to {}, got {}", what, least, most, Shown(value)));
        }
        return value.get<std::uint64_t>();
    }

    // `what` is the field's name in the message, `key` its name in the line.
    std::string Text(const char* key, const char* what) const {
        const Json& value = Field(key);
        if (!value.is_string()) throw Fail(fmt::format("{} must be text, got {}", what, Shown(value)));
        return value.get<std::string>();
    }

    void Header() {
        // The magic and the version are judged before the other fields, so that a foreign file or
        // another format is named as such and not reported for some missing field.
        if (const auto magic = line_.find("recording"); magic == line_.end() || *magic != Recording::kMagic) {
            throw Fail("not an fpsgame recording");
        }
        const Json& version = Field("version");
        // The library holds a number as signed or unsigned, and each is compared in its own type,
        // so that a negative version is not taken for a huge one.
        const bool whole = version.is_number_unsigned() ? version.get<std::uint64_t>() >= 1
                                                        : version.is_number_integer() && version.get<std::int64_t>() >= 1;
        if (!whole) {
            throw Fail(fmt::format("the format version must be a whole number from 1, got {}", Shown(version)));
        }
        // Compared at full width, before the narrowing to int below: 4294967297 would come out of
        // it as 1.
        if (version.get<std::uint64_t>() > static_cast<std::uint64_t>(Recording::kFormatVersion)) {
            throw Fail(fmt::format("made in recording format {}, newer than this game reads (up to {})", Shown(version),
                                   Recording::kFormatVersion));
        }
        recording_.version = version.get<int>();
        if (recording_.version < Recording::kFormatVersion) {
            // Its digests hold less of the state than this game's: every one would differ.
            throw Fail(fmt::format("made in recording format {}, which this game no longer replays (it reads {}): "
                                   "record it again",
                                   recording_.version, Recording::kFormatVersion));
        }
        recording_.build = Text("build", "the build");
        // The front end's name may be missing and then keeps its default; the other header fields
        // are required.
        if (line_.contains("from")) recording_.from = Text("from", "the front end");
        // The whole unsigned 64-bit range is allowed, so the seed must never pass through a signed
        // or floating type.
        recording_.seed = Whole("seed", "the seed", 0, std::numeric_limits<std::uint64_t>::max());
        recording_.content = Text("content", "the content digest");
        const Json& rows = Field("profile");
        if (!rows.is_array()) throw Fail("the profile must be a list of rows");
        for (const Json& row : rows) recording_.profile.push_back(Row(row));
    }

    platform::PrefsStore::Row Row(const Json& row) const {
        // The shape is checked in full first, since the lines below index the row and read its
        // texts without looking again.
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string()) {
            throw Fail(fmt::format("a profile row must be [KEY, \"int\" or \"float\", VALUE], got {}", Shown(row)));
        }
        const std::string key = row[0].get<std::string>();
        const std::string type = row[1].get<std::string>();
        const Json& value = row[2];
        if (type == "int") {
            // Unsigned values are compared as unsigned, because one beyond the signed 64-bit range
            // could turn negative and slip through. 3000000000 is refused here; get<int> would
            // silently change it.
            if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX) ||
                (!value.is_number_unsigned() && (value.get<std::int64_t>() < INT32_MIN || value.get<std::int64_t>() > INT32_MAX))) {
                throw Fail(fmt::format("the profile row {} must hold a whole number in the 32-bit range, got {}", key,
                                       Shown(value)));
            }
            return {key, value.get<int>()};
        }
        if (type == "float") {
            // A value that is no number becomes NaN, so one finiteness test refuses both. A whole
            // number such as 5 is accepted as a float.
            const double number = value.is_number() ? value.get<double>() : std::nan("");
            // The range is tested on the double: 1e39 is finite there but does not fit a float,
            // and converting it would be undefined.
            if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
                throw Fail(fmt::format("the profile row {} must hold a finite float, got {}", key, Shown(value)));
            }
            return {key, static_cast<float>(number)};
        }
        throw Fail(fmt::format("the profile row {} is neither int nor float", key));
    }

    void Event() {
        const std::uint64_t frame = Whole("frame", "the frame", 0, Recording::kMaxFrames);
        // Checked on its own, since "end" is not among the kinds counted below and the line would
        // otherwise be refused for a less fitting reason.
        if (line_.contains("end") && !line_.contains("digest")) throw Fail("an end without its digest");
        const char* kinds[] = {"step", "input", "hash", "digest"};
        int present = 0;
        // Exactly one kind may be present. With two, such as a step and an input, their order
        // would be unknown.
        for (const char* kind : kinds) present += line_.contains(kind) ? 1 : 0;
        if (present != 1) throw Fail("a line must hold one of step, input, hash or digest");
        // Each frame line adds one hash, so this is the number of frames run up to this line.
        const std::uint64_t ran = recording_.frameHashes.size();
        // Frame lines go their own way because they advance the clock and must carry the next
        // number, while steps, inputs and the end carry the current one. After five frames a step
        // says 5 and the next hash says 6.
        if (line_.contains("hash") || (line_.contains("digest") && !line_.contains("end"))) {
            FrameLine(frame, ran);
            return;
        }
        if (frame != ran) {
            throw Fail(fmt::format("a line at frame {} where {} frames have run: the recording's lines were lost or moved",
                                   frame, ran));
        }
        Recording::Event event;
        event.frame = frame;
        event.lineNumber = number_;
        if (line_.contains("step")) {
            const Json& step = line_["step"];
            const double seconds = step.is_number() ? step.get<double>() : std::nan("");
            // Written as a negated range so that NaN, which fails both comparisons, is refused as
            // well.
            if (!(seconds > 0.0 && seconds <= Recording::kMaxStepSeconds)) {
                throw Fail(fmt::format("a step must be more than 0 and at most {} s, got {}", Recording::kMaxStepSeconds,
                                       Shown(step)));
            }
            event.what = Recording::Step{seconds};
        } else if (line_.contains("input")) {
            std::string input = Text("input", "an input");
            // The text is split into words and looked up among the console's own commands, so what
            // counts as an input is decided there and not listed again here.
            const ConsoleCommand* command = ConsoleCommand::Find(ConsoleLine(input).Words());
            // What runs frames, waits or checks is the console's, not the player's: a
            // recording's frames are its frame lines.
            if (command == nullptr || command->kind != CommandKind::Input) {
                throw Fail(fmt::format("`{}` is not an input command: a recording holds inputs only", input));
            }
            event.what = Recording::Input{std::move(input)};
        } else {
            // The mere presence of "end" led here, so its value is checked too: "end": false is
            // refused, not read as an ordinary digest.
            if (line_["end"] != true) throw Fail("\"end\" must be true");
            // This digest stands at the current frame and adds no hash: it holds the state after
            // the last frame and any inputs that followed it.
            recording_.end = Digest(frame);
            ended_ = true;
            return;
        }
        // Kept in file order, which is what orders several steps and inputs at the same frame.
        recording_.events.push_back(std::move(event));
    }

    // The line frame `frame` left: the next after the `ran` before it.
    void FrameLine(std::uint64_t frame, std::uint64_t ran) {
        // With 5 frames read, the line must say 6. A 4 is reported as coming again, and a 9 as
        // frames 6 to 8 having left no line.
        if (frame != ran + 1) {
            throw Fail(frame <= ran ? fmt::format("frame {} comes again after frame {}", frame, ran)
                                    : fmt::format("frames {} to {} left no line: the recording's lines were lost", ran + 1,
                                                  frame - 1));
        }
        const bool due = frame % Recording::kDigestInterval == 0;
        if (line_.contains("hash")) {
            // A hash is refused where a digest is due, so a full comparison cannot go missing
            // unnoticed. A digest at another frame is accepted.
            if (due) throw Fail(fmt::format("frame {} holds a hash where its digest is due", frame));
            const std::optional<std::uint64_t> hash = ParseHex(Text("hash", "a frame's hash"));
            if (!hash) throw Fail("a frame's hash must be 16 lower-case hexadecimal digits");
            recording_.frameHashes.push_back(*hash);
            return;
        }
        Recording::Digest digest = Digest(frame);
        // The hash is worked out from the digest, so frameHashes has an entry for every frame:
        // that of frame N sits at N - 1. It must be taken before the digest is moved away.
        recording_.frameHashes.push_back(digest.state.FrameHash());
        recording_.digests.push_back(std::move(digest));
    }

    Recording::Digest Digest(std::uint64_t frame) const {
        const Json& parts = Field("digest");
        if (!parts.is_object()) throw Fail("a digest must be an object of parts");
        if (parts.empty()) throw Fail("a digest of no part, which compares nothing");
        // The parsed object keeps one value per name, while partOrder_ lists each name as it was
        // met: a, b, a makes three against two.
        if (partOrder_.size() != parts.size()) throw Fail("the digest names a part twice");
        Recording::Digest digest;
        digest.frame = frame;
        digest.lineNumber = number_;
        digest.state.parts.reserve(parts.size());
        // Walked in written order, since the object itself would give the parts sorted by name.
        for (const std::string& part : partOrder_) {
            const Json& value = parts.at(part);
            if (!value.is_string()) throw Fail(fmt::format("the digest's part {} must be text, got {}", part, Shown(value)));
            digest.state.parts.emplace_back(part, value.get<std::string>());
        }
        return digest;
    }

    std::istream& in_;
    const std::string& name_;
    int number_ = 0;
    // The line being read; each call of Next replaces it together with partOrder_.
    Json line_;
    std::vector<std::string> partOrder_;  // of the line's digest, as written
    Recording recording_;
    bool ended_ = false;
};

}  // namespace

// The ordered object keeps the fields as they are set here, so the magic comes first in the line.
// The reader finds fields by name and does not depend on that order.
std::string Recording::HeaderLine(const Recording& header) {
    nlohmann::ordered_json line;
    line["recording"] = kMagic;
    line["version"] = header.version;
    line["build"] = header.build;
    line["from"] = header.from;
    line["seed"] = header.seed;
    line["content"] = header.content;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& [key, value] : header.profile) {
        // The type is written beside the value because a JSON number alone does not tell which one
        // the profile held. A float widens to double without loss, so the reader's cast gives back
        // the same float.
        if (const int* i = std::get_if<int>(&value)) {
            rows.push_back({key, "int", *i});
        } else {
            rows.push_back({key, "float", std::get<float>(value)});
        }
    }
    line["profile"] = rows;
    return Dump(line);
}

// `frame` is the number of frames run before the step takes effect. The library writes a double
// with enough digits to read back as the same value.
std::string Recording::StepLine(std::uint64_t frame, double seconds) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["step"] = seconds;
    return Dump(line);
}

// The command is stored as a JSON string, so quotes or backslashes in it are escaped and cannot
// break the line.
std::string Recording::InputLine(std::uint64_t frame, const std::string& input) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["input"] = input;
    return Dump(line);
}

std::string Recording::HashLine(std::uint64_t frame, std::uint64_t hash) {
    // Put together by hand, which is sound because a number and hex digits need no escaping. The
    // doubled braces stand for single ones: frame 12 with hash 255 gives
    // {"frame":12,"hash":"00000000000000ff"}.
    return fmt::format(R"({{"frame":{},"hash":"{}"}})", frame, Hex(hash));
}

std::string Recording::DigestLine(std::uint64_t frame, const StateDigest& digest, bool end) {
    // Written out part by part, in the digest's order: the library's ordered object looks each
    // new key up among those before it.
    std::string line = fmt::format(R"({{"frame":{},{}"digest":{{)", frame, end ? R"("end":true,)" : "");
    bool first = true;
    for (const auto& [name, value] : digest.parts) {
        if (!first) line += ',';
        first = false;
        // Name and value pass through the library to be quoted and escaped, as both are free text.
        line += Shown(Json(name));
        line += ':';
        line += Shown(Json(value));
    }
    // Closes the digest, then the line; outside a format string the two braces are just that.
    return line + "}}";
}

Recording Recording::Read(const std::filesystem::path& path) {
    // A folder or a device is not a recording: a device may never end (/dev/zero), a folder
    // reads as nothing.
    struct stat file {};
    // stat follows links, so a link to a folder or a device is judged by what it points to.
    if (::stat(path.c_str(), &file) != 0) {
        throw Refused(fmt::format("{}: cannot read the recording: {}", path.string(), std::strerror(errno)));
    }
    if (S_ISDIR(file.st_mode)) throw Refused(fmt::format("{}: a folder, not a recording", path.string()));
    // These two kinds are refused before the file is opened. Others, such as a pipe, go on and are
    // read like a file.
    if (S_ISCHR(file.st_mode) || S_ISBLK(file.st_mode)) {
        throw Refused(fmt::format("{}: a device, not a recording", path.string()));
    }
    // Binary, so the bytes are counted and parsed as they stand; a carriage return before the
    // newline is blank space to the parser.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Refused(fmt::format("{}: cannot read the recording: {}", path.string(), std::strerror(errno)));
    return Parse(in, path.string());
}

// The reader lives for this one expression, so its references to `in` and `name` stay good
// throughout.
Recording Recording::Parse(std::istream& in, const std::string& name) { return Reader(in, name).Read(); }
