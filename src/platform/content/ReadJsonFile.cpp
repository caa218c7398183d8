#include "platform/content/ReadJsonFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SceneLoader.h"

namespace platform {

std::string JsonPointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (const char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

namespace {

// Builds the document from the parser's events, as nlohmann's own builder does, and refuses a
// key given twice in one object, which that builder would let the later one win silently, and
// nesting deeper than kMaxJsonDepth, which every step after the parse (copies, merges, field
// readers) would have to recurse through; each error names the JSON pointer of the place. A
// value goes straight where it belongs: the start pays for no copy of a key or a value.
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
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& name) {
        auto& object = stack_.back()->get_ref<Json::object_t&>();
        const auto [at, added] = object.emplace(name, nullptr);
        if (!added) {
            throw SceneLoadError(file_ + ": " + Pointer(JsonPointerToken(name)) + ": duplicate key \"" + name +
                                 "\" (give each key once per object)");
        }
        slot_ = &at->second;
        return true;
    }

    // The parser's own error (malformed text, a number out of range), thrown as it made it.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    // Puts the value where the next one goes (the root, the last key's place, the end of an
    // array) and answers where it went. A container does not grow while a value inside it is
    // open, so the places kept stay valid.
    Json* Place(Json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& container = *stack_.back();
        if (container.is_array()) {
            auto& array = container.get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(Json::value_t type) {
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            const Json& top = *stack_.back();
            const std::string opening = top.is_array() ? std::to_string(top.size()) : LastKey(top);
            throw SceneLoadError(file_ + ": " + Pointer(opening) + ": nested deeper than " +
                                 std::to_string(kMaxJsonDepth) + " objects and arrays");
        }
        stack_.push_back(Place(Json(type)));
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    static std::string LastKey(const Json& object) {
        return JsonPointerToken(object.get_ref<const Json::object_t&>().back().first);
    }

    // The pointer of the place being read: through each open container's last value, then the
    // top one's `last` (a key or an index, already a pointer token).
    [[nodiscard]] std::string Pointer(const std::string& last) const {
        std::string pointer;
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
            const Json& container = *stack_[i];
            pointer += '/';
            pointer += container.is_array() ? std::to_string(container.size() - 1) : LastKey(container);
        }
        return pointer + '/' + last;
    }

    const std::string& file_;
    Json root_;
    std::vector<Json*> stack_;  // the open containers, outermost first
    Json* slot_ = nullptr;      // the place of the open object's last key
};

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    if (in.bad() || in.gcount() != size) return std::nullopt;
    return bytes;
}

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file, std::string_view what) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) throw SceneLoadError(file.string() + ": cannot read " + std::string(what) + " (is the file there?)");
    return ParseJsonText(*text, file.string());
}

nlohmann::ordered_json ParseJsonText(const std::string& content, const std::string& file) {
    try {
        CheckedDocument document(file);
        nlohmann::ordered_json::sax_parse(content, &document);
        return document.Take();
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's byte is 1-based and points at the character it stopped on.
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
        std::string reason = e.what();
        if (const auto at = reason.find(": ", reason.find("column")); at != std::string::npos) {
            reason = reason.substr(at + 2);
        }
        throw SceneLoadError(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                             " (byte " + std::to_string(e.byte) + "): malformed JSON: " + reason);
    }
}

}  // namespace platform
