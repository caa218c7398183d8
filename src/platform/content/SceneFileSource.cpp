/*
 * Reads the build list once, in the constructor, and afterwards answers requests by scene name
 * from that list. Plan accepts only a listed name whose file exists and returns a SceneFilePlan
 * for the caller to advance. CheckReadable takes the same route but advances the plan itself,
 * stopping once it is bound. Bad input ends in a SceneLoadError. The registry is held by
 * reference, so it must outlive this object.
 */
#include "platform/content/SceneFileSource.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/content/ReadJsonFile.h"
#include "platform/content/RequiredFields.h"
#include "platform/content/SceneFilePlan.h"

namespace platform {

SceneFileSource::SceneFileSource(std::filesystem::path contentDir, const ComponentRegistry& registry)
    : dir_(std::move(contentDir)), registry_(registry) {
    const std::filesystem::path file = dir_ / "build.json";
    const std::string where = file.string() + ": ";
    const nlohmann::ordered_json list = ReadJsonFile(file, "the build list {\"scenes\": [\"<Name>\", ...]}");
    if (!list.is_object()) throw SceneLoadError(where + "the build list is an object: {\"scenes\": [\"<Name>\", ...]}");
    // Unknown keys are refused before "scenes" is looked up, so a misspelt "scene" is reported as
    // an unknown key and not as a missing list.
    for (const auto& [key, value] : list.items()) {
        if (key != "scenes") throw SceneLoadError(where + "/" + key + ": unknown key (the build list has scenes)");
    }
    auto scenes = list.find("scenes");
    if (scenes == list.end() || !scenes->is_array()) {
        throw SceneLoadError(where + "/scenes: expected the scene names in build order: [\"<Name>\", ...]");
    }
    if (scenes->empty()) throw SceneLoadError(where + "/scenes: lists no scene (the first is the one the game starts with)");
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const auto& name = (*scenes)[i];
        const std::string at = where + "/scenes/" + std::to_string(i) + ": ";
        if (!name.is_string() || name.get<std::string>().empty()) throw SceneLoadError(at + "expected a scene name (text)");
        // Compares with the names accepted so far, so the later entry is blamed: ["A", "B", "A"]
        // fails at /scenes/2.
        if (std::find(buildList_.begin(), buildList_.end(), name.get<std::string>()) != buildList_.end()) {
            throw SceneLoadError(at + "scene \"" + name.get<std::string>() + "\" is listed twice");
        }
        buildList_.push_back(name.get<std::string>());
    }
}

std::vector<std::string> SceneFileSource::BuildList() const { return buildList_; }

std::filesystem::path SceneFileSource::SceneFile(const std::string& name) const {
    return dir_ / "scenes" / (name + ".json");
}

std::unique_ptr<ScenePlan> SceneFileSource::Plan(Engine& engine, const std::string& name) {
    if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end()) {
        throw SceneLoadError("no scene named " + name + " in the build list (" + (dir_ / "build.json").string() + ")");
    }
    const std::filesystem::path file = SceneFile(name);
    std::error_code error;
    // The error_code overload returns false when the file cannot be queried, so that case also
    // becomes a SceneLoadError instead of a filesystem_error.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw SceneLoadError(file.string() + ": scene \"" + name + "\" is in the build list but its file is missing");
    }
    return std::make_unique<SceneFilePlan>(engine, registry_, file, name);
}

void SceneFileSource::CheckReadable(Engine& engine, const std::string& name) {
    const std::unique_ptr<ScenePlan> plan = Plan(engine, name);
    // The unchecked cast relies on Plan creating a SceneFilePlan; if Plan ever returns another
    // kind of plan, this must change with it.
    auto& filePlan = static_cast<SceneFilePlan&>(*plan);
    while (!filePlan.Bound()) filePlan.Advance();
}

std::vector<std::string> SceneFileSource::CheckBuilt(const Scene& scene) const {
    return MissingRequiredFields(registry_, scene);
}

}  // namespace platform
