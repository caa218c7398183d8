#include "platform/content/ReadJsonFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SceneLoader.h"

namespace platform {

namespace {

std::string PointerToken(const std::string& key) {
    std::string token;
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

// Follows the parse to refuse a key given twice in one object, which the parser would let
// the later one win silently, and nesting deeper than kMaxJsonDepth, which every step after the
// parse (copies, merges, field readers) would have to recurse through; each error names the JSON
// pointer of the place.
class ParseCheck {
public:
    explicit ParseCheck(std::string file) : file_(std::move(file)) {}

    bool operator()(int, nlohmann::ordered_json::parse_event_t event, const nlohmann::ordered_json& parsed) {
        using Event = nlohmann::ordered_json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
                    throw SceneLoadError(file_ + ": " + Pointer() + ": nested deeper than " +
                                         std::to_string(kMaxJsonDepth) + " objects and arrays");
                }
                stack_.push_back({event == Event::array_start, {}, {}, 0});
                break;
            case Event::key: {
                Frame& top = stack_.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second) {
                    throw SceneLoadError(file_ + ": " + Pointer() + ": duplicate key \"" + top.key +
                                         "\" (give each key once per object)");
                }
                break;
            }
            case Event::object_end:
            case Event::array_end:
                stack_.pop_back();
                CountElement();
                break;
            case Event::value:
                CountElement();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool isArray;
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
    };

    void CountElement() {
        if (!stack_.empty() && stack_.back().isArray) ++stack_.back().index;
    }
    [[nodiscard]] std::string Pointer() const {
        std::string pointer;
        for (const Frame& frame : stack_) {
            pointer += '/';
            pointer += frame.isArray ? std::to_string(frame.index) : PointerToken(frame.key);
        }
        return pointer;
    }

    std::string file_;
    std::vector<Frame> stack_;
};

}  // namespace

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file, std::string_view what) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        throw SceneLoadError(file.string() + ": cannot read " + std::string(what) + " (is the file there?)");
    }
    return ParseJsonText(std::move(text).str(), file.string());
}

nlohmann::ordered_json ParseJsonText(const std::string& content, const std::string& file) {
    try {
        return nlohmann::ordered_json::parse(content, ParseCheck(file));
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
