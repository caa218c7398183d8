#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/LoadContext.h"
#include "platform/engine/SceneLoader.h"

namespace platform {

class Component;
class ComponentRegistry;
class Engine;
class SceneBuilder;
class SceneNode;
class TemplateLibrary;

// One scene file being built, a bounded slice per Advance: the first slice reads and parses
// the file and checks its templates' "use"s; the next ones build at most kObjectsPerSlice
// objects each, first one throw-away copy of every template (so that a bad template fails
// this load, not a later copy), then the scene's objects; the last resolves the object
// paths. The objects live in a staging Scene that only Take hands over; on an error it is
// discarded at once, before any creation step could run.
class SceneFilePlan final : public ScenePlan {
public:
    SceneFilePlan(Engine& engine, const ComponentRegistry& registry, std::filesystem::path file, std::string sceneName);
    ~SceneFilePlan() override;

    float Advance() override;
    std::unique_ptr<Scene> Take() override;
    // Every object built and bound, only the types' own checks still to come (or done).
    [[nodiscard]] bool Bound() const { return stage_ == Stage::Check || stage_ == Stage::Ready; }

private:
    // Objects built per slice: small enough that a slice stays a short part of a frame.
    static constexpr std::size_t kObjectsPerSlice = 64;

    enum class Stage { Parse, Templates, Objects, Resolve, Check, Ready, Taken, Failed };

    void Parse();
    void BuildSlice();
    void StartTemplateCopy();
    // Gathers the components whose type has a check, in tree order, for the Check stage.
    void QueueChecks();
    [[nodiscard]] float Progress() const;

    Engine& engine_;
    const ComponentRegistry& registry_;
    std::filesystem::path file_;
    std::string sceneName_;
    Stage stage_ = Stage::Parse;
    std::optional<std::string> error_;

    nlohmann::ordered_json objects_;
    std::shared_ptr<TemplateLibrary> library_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<LoadContext::Shared> sceneShared_;
    std::unique_ptr<SceneBuilder> sceneBuilder_;

    std::vector<std::string> templateNames_;
    std::size_t nextTemplate_ = 0;
    std::shared_ptr<LoadContext::Shared> copyShared_;
    std::unique_ptr<SceneBuilder> copyBuilder_;
    std::unique_ptr<SceneNode> copy_;

    // The checks still to run, one per slice: a check may be costly (an arena builds its world).
    std::vector<Component*> checks_;
    std::size_t nextCheck_ = 0;

    std::size_t totalObjects_ = 0;
    std::size_t builtObjects_ = 0;
};

}  // namespace platform
