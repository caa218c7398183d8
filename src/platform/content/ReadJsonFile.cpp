#include "platform/content/ReadJsonFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/engine/SceneLoader.h"

namespace platform {

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file, std::string_view what) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        throw SceneLoadError(file.string() + ": cannot read " + std::string(what) + " (is the file there?)");
    }
    const std::string content = std::move(text).str();
    try {
        return nlohmann::ordered_json::parse(content);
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
        throw SceneLoadError(file.string() + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                             " (byte " + std::to_string(e.byte) + "): malformed JSON: " + reason);
    }
}

}  // namespace platform
