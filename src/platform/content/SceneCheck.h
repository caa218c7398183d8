#pragma once

#include <string>
#include <string_view>

namespace platform {

class SceneNode;

// A check of a built scene file that needs the whole file in place (an arena's spawns against
// its walls, say): a registered type's check runs once per component of that type after every
// path has been resolved, and a failure stops the load like any other error of the file.
class SceneCheck {
public:
    explicit SceneCheck(std::string file) : file_(std::move(file)) {}

    // Throws SceneLoadError: "<file>: <pointer of `where`>: <what>".
    [[noreturn]] void Fail(const SceneNode& where, std::string_view what) const;
    // The JSON pointer of the object in the file: found through the nearest object up the tree
    // that holds a component read from the file, then down by child positions.
    [[nodiscard]] static std::string PointerOf(const SceneNode& node);

private:
    std::string file_;
};

}  // namespace platform
