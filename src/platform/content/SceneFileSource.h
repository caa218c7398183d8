#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneLoader.h"

namespace platform {

class ComponentRegistry;

// Scenes from the JSON files of a content folder:
//   <dir>/build.json          {"scenes": ["Splash", "Loading", "Menu", ...]}  build order
//   <dir>/scenes/<Name>.json  one scene: {"templates": {...}, "objects": [...]}
// See content/README.md for the file format.
class SceneFileSource : public SceneSource {
public:
    // Reads the build list; throws SceneLoadError naming the file for a bad one.
    SceneFileSource(std::filesystem::path contentDir, const ComponentRegistry& registry);

    [[nodiscard]] std::vector<std::string> BuildList() const override;
    std::unique_ptr<ScenePlan> Plan(Engine& engine, const std::string& name) override;
    // Up to the types' own checks (an arena's world is built when its scene loads).
    void CheckReadable(Engine& engine, const std::string& name) override;
    // The registry's required fields that refer to nothing (see MissingRequiredFields).
    [[nodiscard]] std::vector<std::string> CheckBuilt(const Scene& scene) const override;

    [[nodiscard]] const std::filesystem::path& ContentDir() const { return dir_; }
    [[nodiscard]] std::filesystem::path SceneFile(const std::string& name) const;

private:
    std::filesystem::path dir_;
    const ComponentRegistry& registry_;
    std::vector<std::string> buildList_;
};

}  // namespace platform
