#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/LoadContext.h"

namespace platform {

class Component;
class Engine;
class SceneNode;

// Builds scene objects from their scene-file JSON, a bounded number at a time, in tree order:
// name, active flag, transform, rectangle, components (created through the registry, in file
// order) and their fields. Object paths are left in the load's shared state for
// LoadContext::Shared::ResolveDeferred once every object exists. No creation step runs here.
class SceneBuilder {
public:
    // Takes each new root object as soon as it exists (its children follow under it).
    using AdoptRoot = std::function<SceneNode&(std::unique_ptr<SceneNode>)>;

    SceneBuilder(Engine& engine, std::shared_ptr<LoadContext::Shared> shared, AdoptRoot adoptRoot);

    // Queues a root object; `object` must outlive the build.
    void QueueRoot(const nlohmann::ordered_json& object, std::string pointer);
    // Builds up to `budget` objects; returns how many it built. Throws SceneLoadError.
    std::size_t Build(std::size_t budget);
    [[nodiscard]] bool Done() const { return nextRoot_ == roots_.size() && stack_.empty(); }

private:
    struct Pending {
        const nlohmann::ordered_json* object = nullptr;
        // Keeps alive the merged JSON of a templated ancestor that `object` points into.
        std::shared_ptr<const nlohmann::ordered_json> keep;
        std::string pointer;
        SceneNode* parent = nullptr;
    };

    void BuildOne(const Pending& pending);
    // The object's JSON with its "use" followed and merged, or null when it uses no template.
    std::shared_ptr<const nlohmann::ordered_json> FollowUse(const nlohmann::ordered_json& object,
                                                            const LoadContext& at, std::size_t depth) const;
    void AddComponents(SceneNode& node, const nlohmann::ordered_json& components, const LoadContext& at) const;
    static void SetTypeName(Component& component, const std::string& name);
    static void SetSource(Component& component, const std::string& file, const std::string& pointer);

    Engine& engine_;
    std::shared_ptr<LoadContext::Shared> shared_;
    AdoptRoot adoptRoot_;
    std::vector<Pending> roots_;
    std::size_t nextRoot_ = 0;
    std::vector<Pending> stack_;  // children still to build; the next one on top
};

}  // namespace platform
