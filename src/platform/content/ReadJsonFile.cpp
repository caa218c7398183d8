#include "platform/content/ReadJsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <simdjson.h>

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

// Hands a document simdjson has parsed to the document builder as the events nlohmann's parser
// would send for the same text, in the same order, so that a key given twice or nesting too
// deep is refused with the same words and at the same place whichever parser read the text.
// simdjson has checked everything else: the grammar, the UTF-8 of every byte, every escape and
// that every number fits its type.
class ParsedEvents {
public:
    using Json = CheckedDocument::Json;

    ParsedEvents(std::string_view text, CheckedDocument& document) : text_(text), document_(document) {}

    // False when the document holds a number whose type the parsed tree cannot tell (see Whole).
    bool Send(simdjson::dom::element value) {
        using Type = simdjson::dom::element_type;
        switch (value.type()) {
            case Type::ARRAY: {
                simdjson::dom::array items;
                if (value.get(items) != simdjson::SUCCESS) return false;
                document_.start_array(static_cast<std::size_t>(-1));
                for (const simdjson::dom::element item : items) {
                    if (!Send(item)) return false;
                }
                return document_.end_array();
            }
            case Type::OBJECT: {
                simdjson::dom::object members;
                if (value.get(members) != simdjson::SUCCESS) return false;
                document_.start_object(static_cast<std::size_t>(-1));
                for (const simdjson::dom::key_value_pair member : members) {
                    scratch_.assign(member.key);
                    document_.key(scratch_);
                    if (!Send(member.value)) return false;
                }
                return document_.end_object();
            }
            case Type::INT64: return Whole(value.get_int64().value_unsafe());
            case Type::UINT64: return document_.number_unsigned(value.get_uint64().value_unsafe());
            case Type::DOUBLE: return document_.number_float(value.get_double().value_unsafe(), scratch_);
            case Type::STRING:
                scratch_.assign(value.get_string().value_unsafe());
                return document_.string(scratch_);
            case Type::BOOL: return document_.boolean(value.get_bool().value_unsafe());
            case Type::NULL_VALUE: return document_.null();
        }
        return false;
    }

private:
    // nlohmann types a whole number by its sign, signed when written with a minus and unsigned
    // otherwise, where simdjson types it by its value: they differ only on -0, which the tree
    // cannot tell from 0. A document that may hold one is left to nlohmann.
    bool Whole(std::int64_t value) {
        if (value < 0) return document_.number_integer(value);
        if (value == 0 && MayHoldMinusZero()) return false;
        return document_.number_unsigned(static_cast<Json::number_unsigned_t>(value));
    }

    // Whether "-0" stands anywhere as a whole number: not followed by a fraction or an exponent.
    // A string holding those characters answers yes too, which costs that document nlohmann's
    // slower read and nothing else.
    bool MayHoldMinusZero() {
        if (!minusZero_) {
            minusZero_ = false;
            for (std::size_t at = text_.find("-0"); at != std::string_view::npos; at = text_.find("-0", at + 2)) {
                const char next = at + 2 < text_.size() ? text_[at + 2] : ' ';
                if (next != '.' && next != 'e' && next != 'E') {
                    minusZero_ = true;
                    break;
                }
            }
        }
        return *minusZero_;
    }

    const std::string_view text_;
    CheckedDocument& document_;
    std::string scratch_;  // the last key or string, taken by the document
    std::optional<bool> minusZero_;  // found out at the first zero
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
        const auto size = static_cast<std::size_t>(status.st_size);
        // Zeros past the end, where simdjson may read, so that it parses the text in place
        // rather than copy it into room of its own.
        std::string text(size + simdjson::SIMDJSON_PADDING, '\0');
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(fd, text.data() + done, size - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // an error, or the file cut short while being read
            done += static_cast<std::size_t>(got);
        }
        text.resize(size);
        if (done == size) bytes = std::move(text);
    }
    ::close(fd);
    return bytes;
}

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file, std::string_view what) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) throw SceneLoadError(file.string() + ": cannot read " + std::string(what) + " (is the file there?)");
    return ParseJsonText(*text, file.string());
}

std::optional<nlohmann::ordered_json> detail::ReadWithSimdjson(const std::string& content, const std::string& file) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(content).get(root) != simdjson::SUCCESS) return std::nullopt;
    CheckedDocument document(file);
    if (!ParsedEvents(content, document).Send(root)) return std::nullopt;
    return document.Take();
}

nlohmann::ordered_json ParseJsonText(const std::string& content, const std::string& file) {
    if (std::optional<nlohmann::ordered_json> read = detail::ReadWithSimdjson(content, file)) return std::move(*read);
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
