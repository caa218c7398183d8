#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A setting that is missing or not what its reader needs; the message names the file and key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's configuration (content/config.json): addresses, ad unit identifiers, the
// application identifier, clip lengths. Nested objects are flattened with dots, so
// {"ads": {"bannerUnit": "x"}} is the setting "ads.bannerUnit". Values are kept as text;
// numbers keep their JSON spelling.
class Settings {
public:
    Settings() = default;
    // Throws SceneLoadError naming the file and the place for a malformed one.
    static Settings FromFile(const std::filesystem::path& file);
    static Settings FromJsonText(std::string_view text, const std::string& origin);

    [[nodiscard]] std::optional<std::string> Find(std::string_view key) const;
    [[nodiscard]] std::string Get(std::string_view key, std::string_view fallback = {}) const;
    // The setting as a number: its text must be wholly a finite number in the range of a float
    // ("2.5", "120"; not "abc", "2.5s", "" or 1e39). Throws SettingsError naming the file and
    // the key when it is not, or is missing.
    [[nodiscard]] float GetNumber(std::string_view key) const;
    // GetNumber for a length or a count that must be greater than 0 (a clip's seconds).
    [[nodiscard]] float GetPositiveNumber(std::string_view key) const;
    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    // Every setting whose key starts with `prefix` followed by a dot, keyed by the rest.
    [[nodiscard]] std::map<std::string, std::string, std::less<>> Section(std::string_view prefix) const;

private:
    [[noreturn]] void Refuse(std::string_view key, std::string_view what) const;

    std::string origin_ = "the settings";  // the file, in messages
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
