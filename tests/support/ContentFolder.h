#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace testsupport {

// A content folder in a fresh temporary directory, removed with the object: write a build list,
// scene files and the settings, then read them with platform::SceneFileSource(folder.Path(),
// registry) or start a GameApp on them.
class ContentFolder {
public:
    ContentFolder();

    [[nodiscard]] const std::filesystem::path& Path() const { return dir_.Path(); }
    // build.json naming the scenes in build order.
    void WriteBuildList(const std::vector<std::string>& scenes) const;
    // scenes/<name>.json
    void WriteScene(const std::string& name, const std::string& json) const;
    // config.json, the game's settings.
    void WriteConfig(const std::string& json) const;
    // The path of a scene file, as load errors name it.
    [[nodiscard]] std::filesystem::path SceneFile(const std::string& name) const;

private:
    ScratchDir dir_{"logic-content"};
};

}  // namespace testsupport
