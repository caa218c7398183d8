#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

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
    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    // Every setting whose key starts with `prefix` followed by a dot, keyed by the rest.
    [[nodiscard]] std::map<std::string, std::string, std::less<>> Section(std::string_view prefix) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
