#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Objects and arrays nested deeper than this stop the read: no file of the game needs more, and
// what reads a file's values after the parse may then recurse without a worry.
inline constexpr int kMaxJsonDepth = 64;

// Reads and parses a JSON file, keeping its key order. Throws SceneLoadError naming the file:
// one that cannot be read ("<what>" says what it should hold), malformed JSON with the line,
// column and byte of the error, a key given twice in one object or nesting deeper than
// kMaxJsonDepth with the JSON pointer of the place.
nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file, std::string_view what);
// The same for text already read; `file` names it in the errors.
nlohmann::ordered_json ParseJsonText(const std::string& content, const std::string& file);

namespace detail {
// The two parsers ParseJsonText is made of, apart for the tests that hold them to each other.
// simdjson reads every text it accepts and answers none at any other; nlohmann's parser then
// reads the text from its start, to say where it is malformed and what is wrong there (simdjson
// says only what), or to accept what nlohmann takes and simdjson does not (a byte order mark, a
// whole number past 64 bits). Both throw the document's own errors (a key given twice, nesting
// too deep) alike.
[[nodiscard]] std::optional<nlohmann::ordered_json> ReadWithSimdjson(const std::string& content, const std::string& file);
[[nodiscard]] nlohmann::ordered_json ParseJsonWithLibrary(const std::string& content, const std::string& file);
}  // namespace detail

// A key as a step of a JSON pointer: "~" as "~0" and "/" as "~1".
[[nodiscard]] std::string JsonPointerToken(std::string_view key);
// The same, added to the end of `pointer`.
void AppendJsonPointerToken(std::string& pointer, std::string_view key);

// The bytes of a file, read in one piece; none when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace platform
