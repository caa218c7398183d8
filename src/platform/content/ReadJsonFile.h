#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Reads and parses a JSON file, keeping its key order. Throws SceneLoadError naming the file:
// one that cannot be read ("<what>" says what it should hold), or malformed JSON with the line,
// column and byte of the error.
nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file, std::string_view what);

}  // namespace platform
