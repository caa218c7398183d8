#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneLoader.h"

namespace platform {
class ComponentRegistry;
class Engine;
class Scene;
}  // namespace platform

namespace testsupport {

// Scenes built by code instead of scene files: each name has a function that adds the scene's
// objects and components. The build list is the order in which scenes were added. Given a
// registry, a built scene is checked as a scene file's is: its required fields that refer to
// nothing are reported.
class InCodeSceneSource final : public platform::SceneSource {
public:
    using Build = std::function<void(platform::Engine&, platform::Scene&)>;

    explicit InCodeSceneSource(const platform::ComponentRegistry* registry = nullptr) : registry_(registry) {}

    // A background load of the scene takes `prepareSlices` frames before it is ready (at least 1).
    void Add(std::string name, Build build, int prepareSlices = 1);

    [[nodiscard]] std::vector<std::string> BuildList() const override { return order_; }
    std::unique_ptr<platform::ScenePlan> Plan(platform::Engine& engine, const std::string& name) override;
    [[nodiscard]] std::vector<std::string> CheckBuilt(const platform::Scene& scene) const override;

private:
    struct Entry {
        Build build;
        int prepareSlices = 1;
    };
    const platform::ComponentRegistry* registry_;
    std::vector<std::string> order_;
    std::map<std::string, Entry, std::less<>> scenes_;
};

}  // namespace testsupport
