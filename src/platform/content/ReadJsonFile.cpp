#include "platform/content/ReadJsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/SceneLoader.h"

namespace platform {

void AppendJsonPointerToken(std::string& pointer, std::string_view key) {
    // Most keys have neither character: they go in with one copy.
    std::size_t plain = 0;  // where the run of characters not yet added starts
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] != '~' && key[i] != '/') continue;
        pointer.append(key.substr(plain, i - plain));
        pointer += key[i] == '~' ? "~0" : "~1";
        plain = i + 1;
    }
    pointer.append(key.substr(plain));
}

std::string JsonPointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    AppendJsonPointerToken(token, key);
    return token;
}

namespace {

// The parser's own error, as the document hands it on: where the parser stopped and its message.
struct MalformedJson {
    std::size_t byte;  // 1-based: the character the parser stopped on
    std::string what;  // the parser's message
};

// Builds the document from the parser's events, as nlohmann's own builder does, and refuses a
// key given twice in one object, which that builder would let the later one win silently, and
// nesting deeper than kMaxJsonDepth, which every step after the parse (copies, merges, field
// readers) would have to recurse through; each error names the JSON pointer of the place. A
// value goes straight where it belongs: the start pays for no copy of a key or a value.
//
// An open object gathers its members in a buffer of its depth, and becomes the document's
// object, sized once, when it closes: the object's own vector holds `const` keys, so growing it
// member by member would copy every key at each growth. The buffers keep their room from one
// object to the next.
class CheckedDocument {
public:
    using Json = nlohmann::ordered_json;

    explicit CheckedDocument(const std::string& file) : file_(file) {}

    [[nodiscard]] Json Take() { return std::move(root_); }

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() {
        const OpenContainer& top = stack_.back();
        Members& members = MembersOf(top);
        auto& object = top.value->get_ref<Json::object_t&>();
        object.reserve(members.size());
        for (auto& [name, value] : members) object.emplace_back(std::move(name), std::move(value));
        members.clear();
        --objectDepth_;
        stack_.pop_back();
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }

    // The parser's key is its own scratch text, rewritten at the next token: it is taken, not
    // copied.
    bool key(Json::string_t& name) {
        Members& members = MembersOf(stack_.back());
        for (const auto& member : members) {
            if (member.first == name) {
                throw SceneLoadError(file_ + ": " + Pointer(JsonPointerToken(name)) + ": duplicate key \"" + name +
                                     "\" (give each key once per object)");
            }
        }
        members.emplace_back(std::move(name), nullptr);
        return true;
    }

    // The parser's own error (malformed text, a number out of range), with the byte it read last.
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string&, const Exception& error) {
        throw MalformedJson{byte, error.what()};
    }

private:
    using Members = std::vector<std::pair<std::string, Json>>;

    // An open container: its place in the document and, for an object, the depth of the buffer
    // that holds its members until it closes.
    struct OpenContainer {
        Json* value;
        std::size_t buffer;  // kNoBuffer for an array
    };
    static constexpr std::size_t kNoBuffer = static_cast<std::size_t>(-1);

    Members& MembersOf(const OpenContainer& open) { return buffers_[open.buffer]; }

    // Puts the value where the next one goes (the root, the last key's place, the end of an
    // array) and answers where it went. A container does not grow while a value inside it is
    // open, so the places kept stay valid.
    Json* Place(Json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        const OpenContainer& top = stack_.back();
        if (top.buffer == kNoBuffer) {
            auto& array = top.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        Json& slot = MembersOf(top).back().second;
        slot = std::move(value);
        return &slot;
    }

    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json::value_t type) {
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            // The step to the container that would open: the array's next index, or the key.
            const OpenContainer& top = stack_.back();
            const std::string opening =
                top.buffer == kNoBuffer ? std::to_string(top.value->size()) : LastStep(top);
            throw SceneLoadError(file_ + ": " + Pointer(opening) + ": nested deeper than " +
                                 std::to_string(kMaxJsonDepth) + " objects and arrays");
        }
        Json* value = Place(Json(type));
        std::size_t buffer = kNoBuffer;
        if (type == Json::value_t::object) {
            buffer = objectDepth_++;
            if (buffers_.size() < objectDepth_) buffers_.emplace_back();
        }
        stack_.push_back({value, buffer});
        return true;
    }

    // The step of the pointer to an open container's last value: its index or its last key.
    std::string LastStep(const OpenContainer& open) {
        if (open.buffer == kNoBuffer) return std::to_string(open.value->size() - 1);
        return JsonPointerToken(MembersOf(open).back().first);
    }

    // The pointer of the place being read: through each open container's last value, then the
    // top one's `last` (a key or an index, already a pointer token).
    [[nodiscard]] std::string Pointer(const std::string& last) {
        std::string pointer;
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i) pointer += '/' + LastStep(stack_[i]);
        return pointer + '/' + last;
    }

    const std::string& file_;
    Json root_;
    std::vector<OpenContainer> stack_;  // the open containers, outermost first
    std::vector<Members> buffers_;  // the members of the open objects, by object depth
    std::size_t objectDepth_ = 0;  // how many objects are open
};

// Reads the JSON the game's own files are written in, several times faster than the general
// parser: ASCII text whose strings hold no escape and whose numbers fit their type. It hands
// the same events to the document, at the same points of the text, as the general parser would.
// At anything else (an escape, a byte outside ASCII, a number that does not fit, malformed text)
// it stops and answers false: the text is then read again by the general parser, which accepts
// or refuses it with its own words.
class PlainJsonReader {
public:
    PlainJsonReader(std::string_view text, CheckedDocument& document)
        : at_(text.data()), end_(text.data() + text.size()), document_(document) {}

    // True when the whole text was one value, read into the document.
    bool Read() {
        SkipSpace();
        if (!Value()) return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    using Json = CheckedDocument::Json;

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // Steps over `c`, after any space; false when something else comes.
    bool Take(char c) {
        SkipSpace();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    bool Value() {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return Object();
            case '[': return Array();
            case '"': return String() && document_.string(text_);
            case 't': return Word("true") && document_.boolean(true);
            case 'f': return Word("false") && document_.boolean(false);
            case 'n': return Word("null") && document_.null();
            default: return Number();
        }
    }

    bool Object() {
        ++at_;
        document_.start_object(static_cast<std::size_t>(-1));
        if (Take('}')) return document_.end_object();
        do {
            SkipSpace();
            if (at_ == end_ || *at_ != '"' || !String() || !document_.key(text_) || !Take(':')) return false;
            SkipSpace();
            if (!Value()) return false;
        } while (Take(','));
        return Take('}') && document_.end_object();
    }

    bool Array() {
        ++at_;
        document_.start_array(static_cast<std::size_t>(-1));
        if (Take(']')) return document_.end_array();
        do {
            SkipSpace();
            if (!Value()) return false;
        } while (Take(','));
        return Take(']') && document_.end_array();
    }

    // The string that starts here, into text_.
    bool String() {
        const char* const start = ++at_;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                text_.assign(start, at_);
                ++at_;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++at_;
        }
        return false;
    }

    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, typed as the general parser types it:
    // a whole number is signed when negative and unsigned otherwise, anything else a double.
    bool Number() {
        const char* const start = at_;
        const auto digits = [this] {
            const char* const first = at_;
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
            return at_ != first;
        };
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        if (at_ != end_ && *at_ == '0') {
            ++at_;
        } else if (!digits()) {
            return false;
        }
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (!digits()) return false;
            whole = false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!digits()) return false;
            whole = false;
        }
        if (whole && negative) {
            Json::number_integer_t value = 0;
            return Parsed(std::from_chars(start, at_, value)) && document_.number_integer(value);
        }
        if (whole) {
            Json::number_unsigned_t value = 0;
            return Parsed(std::from_chars(start, at_, value)) && document_.number_unsigned(value);
        }
        Json::number_float_t value = 0;
        return Parsed(std::from_chars(start, at_, value)) && document_.number_float(value, text_);
    }

    // The whole number read, and in range; one out of range is the general parser's to judge.
    bool Parsed(std::from_chars_result result) const { return result.ec == std::errc{} && result.ptr == at_; }

    const char* at_;
    const char* const end_;
    CheckedDocument& document_;
    std::string text_;  // the last string read
};

}  // namespace

// With the system's calls, not a stream: every start reads three files this way, and a stream
// costs more to set up than these small files take to read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        std::string text(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // an error, or the file cut short while being read
            done += static_cast<std::size_t>(got);
        }
        if (done == text.size()) bytes = std::move(text);
    }
    ::close(fd);
    return bytes;
}

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file, std::string_view what) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) throw SceneLoadError(file.string() + ": cannot read " + std::string(what) + " (is the file there?)");
    return ParseJsonText(*text, file.string());
}

std::optional<nlohmann::ordered_json> detail::ReadPlainJson(const std::string& content, const std::string& file) {
    CheckedDocument document(file);
    if (!PlainJsonReader(content, document).Read()) return std::nullopt;
    return document.Take();
}

nlohmann::ordered_json ParseJsonText(const std::string& content, const std::string& file) {
    if (std::optional<nlohmann::ordered_json> plain = detail::ReadPlainJson(content, file)) return std::move(*plain);
    return detail::ParseJsonWithLibrary(content, file);
}

nlohmann::ordered_json detail::ParseJsonWithLibrary(const std::string& content, const std::string& file) {
    try {
        CheckedDocument document(file);
        nlohmann::ordered_json::sax_parse(content, &document);
        return document.Take();
    } catch (const MalformedJson& e) {
        const std::size_t stop = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, content.size());
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < stop; ++i) {
            if (content[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // Without the parser's own name for the error and its own account of the place.
        std::string reason = e.what;
        if (const auto place = reason.find("column"); place != std::string::npos) {
            if (const auto at = reason.find(": ", place); at != std::string::npos) reason = reason.substr(at + 2);
        } else if (const auto name = reason.find("] "); name != std::string::npos) {
            reason = reason.substr(name + 2);
        }
        throw SceneLoadError(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                             " (byte " + std::to_string(e.byte) + "): malformed JSON: " + reason);
    }
}

}  // namespace platform
