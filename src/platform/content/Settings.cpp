/*
 * Turns a JSON settings text into one flat, sorted map of dotted keys to text and answers lookups
 * from it. FromFile reads the file and hands its text to FromJsonText, which parses it and lets
 * Flatten fill the map. Single-key lookups go through Find, and numbers are converted afresh on
 * each call, so a malformed number only shows when it is asked for. Refusals name the origin
 * stored at load.
 */
#include "platform/content/Settings.h"

#include "platform/content/ReadJsonFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/FromChars.h"
#include "platform/engine/SceneLoader.h"

namespace platform {

namespace {
// Recurses into objects and stores each leaf under its joined path. An empty object leaves no
// entry, while null or an array is refused. When two paths join to the same key, as "a.b" and an
// "a" holding "b" do, the later one replaces the earlier.
void Flatten(const nlohmann::ordered_json& value, const std::string& prefix, const std::string& origin,
             std::map<std::string, std::string, std::less<>>& out) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) Flatten(child, prefix.empty() ? key : prefix + "." + key, origin, out);
        return;
    }
    // Text is taken unquoted; dump() would keep the JSON quotes and escapes.
    if (value.is_string()) {
        out[prefix] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
        out[prefix] = value.dump();
    } else {
        throw SceneLoadError(origin + ": setting \"" + prefix + "\": expected text, a number or an object");
    }
}
}  // namespace

Settings Settings::FromJsonText(std::string_view text, const std::string& origin) {
    const nlohmann::ordered_json root = ParseJsonText(std::string(text), origin);
    if (!root.is_object()) throw SceneLoadError(origin + ": expected a JSON object of settings");
    Settings settings;
    settings.origin_ = origin;
    Flatten(root, "", origin, settings.values_);
    return settings;
}

Settings Settings::FromFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) throw SceneLoadError(file.string() + ": cannot read the settings file");
    return FromJsonText(*text, file.string());
}

std::optional<std::string> Settings::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    auto found = Find(key);
    return found ? *found : std::string(fallback);
}

float Settings::GetNumber(std::string_view key) const {
    const auto text = Find(key);
    if (!text) Refuse(key, "is missing: it must be a number");
    double number = 0.0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = FromChars(text->data(), end, number);
    // Wholly a number: "2.5s" and "" are refused, where strtof would read 2.5 and 0.
    if (error != std::errc{} || stop != end || !std::isfinite(number) ||
        std::fabs(number) > std::numeric_limits<float>::max()) {
        Refuse(key, "must be a number, not \"" + *text + "\"");
    }
    // The range was checked as a double, so this conversion cannot overflow. A tiny value such as
    // 1e-50 still becomes 0 here, which GetPositiveNumber then refuses.
    return static_cast<float>(number);
}

float Settings::GetPositiveNumber(std::string_view key) const {
    const float number = GetNumber(key);
    // Find has a value here, since GetNumber throws for a missing key.
    if (!(number > 0.0f)) Refuse(key, "must be a number greater than 0, not " + *Find(key));
    return number;
}

void Settings::Refuse(std::string_view key, std::string_view what) const {
    throw SettingsError(origin_ + ": setting \"" + std::string(key) + "\" " + std::string(what));
}

std::map<std::string, std::string, std::less<>> Settings::Section(std::string_view prefix) const {
    std::map<std::string, std::string, std::less<>> section;
    const std::string start = std::string(prefix) + ".";
    // Sorted keys put the whole section in one run starting at lower_bound. The dot in `start`
    // keeps "ads" from taking in "adsExtra.x".
    for (auto it = values_.lower_bound(start); it != values_.end() && it->first.starts_with(start); ++it) {
        section.emplace(it->first.substr(start.size()), it->second);
    }
    return section;
}

}  // namespace platform
