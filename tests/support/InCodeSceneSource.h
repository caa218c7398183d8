#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneLoader.h"

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace testsupport {

// Scenes built by code instead of scene files: each name has a function that adds the scene's
// objects and components. The build list is the order in which scenes were added.
class InCodeSceneSource final : public platform::SceneSource {
public:
    using Build = std::function<void(platform::Engine&, platform::Scene&)>;

    // A background load of the scene takes `prepareSlices` frames before it is ready (at least 1).
    void Add(std::string name, Build build, int prepareSlices = 1);

    [[nodiscard]] std::vector<std::string> BuildList() const override { return order_; }
    std::unique_ptr<platform::ScenePlan> Plan(platform::Engine& engine, const std::string& name) override;

private:
    struct Entry {
        Build build;
        int prepareSlices = 1;
    };
    std::vector<std::string> order_;
    std::map<std::string, Entry, std::less<>> scenes_;
};

}  // namespace testsupport
