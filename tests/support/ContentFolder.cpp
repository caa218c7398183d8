/*
 * Writes the files of a content folder through one helper, which replaces the whole file and
 * throws when the stream reports an error. The constructor makes the scenes directory first,
 * because opening a file for writing does not create missing directories.
 */
#include "support/ContentFolder.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace testsupport {

namespace {
void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends exactly as given on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}
}  // namespace

ContentFolder::ContentFolder() { std::filesystem::create_directories(dir_ / "scenes"); }

void ContentFolder::WriteBuildList(const std::vector<std::string>& scenes) const {
    WriteText(dir_ / "build.json", nlohmann::json{{"scenes", scenes}}.dump());
}

void ContentFolder::WriteScene(const std::string& name, const std::string& json) const {
    WriteText(SceneFile(name), json);
}

void ContentFolder::WriteConfig(const std::string& json) const { WriteText(dir_ / "config.json", json); }

std::filesystem::path ContentFolder::SceneFile(const std::string& name) const {
    return dir_ / "scenes" / (name + ".json");
}

}  // namespace testsupport
