/*
 * Owns the root objects of one scene, and through them the whole object tree, and lets the engine
 * take a root out again.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneNode.h"

namespace platform {

// A loaded scene: its name and its root objects, in order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneNode>>& Roots() const { return roots_; }
    SceneNode& AddRoot(std::unique_ptr<SceneNode> node);
    SceneNode& AddRoot(Engine& engine, std::string name);
    [[nodiscard]] SceneNode* FindRoot(std::string_view name) const;

private:
    // Only the engine, apart from the scene itself, can call DetachRoot, which gives up ownership
    // of a root.
    friend class Engine;
    std::unique_ptr<SceneNode> DetachRoot(SceneNode& root);

    std::string name_;
    std::vector<std::unique_ptr<SceneNode>> roots_;
};

}  // namespace platform
