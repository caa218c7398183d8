/*
 * Adds, finds and detaches the root objects of a scene. Adding points the node at its scene and
 * takes ownership; detaching undoes both and hands the node back.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

SceneNode& Scene::AddRoot(std::unique_ptr<SceneNode> node) {
    node->scene_ = this;
    roots_.push_back(std::move(node));
    // With a null parent the root's hierarchy flag follows its own flag alone.
    roots_.back()->AttachTo(nullptr);
    return *roots_.back();
}

SceneNode& Scene::AddRoot(Engine& engine, std::string name) {
    return AddRoot(std::make_unique<SceneNode>(engine, std::move(name)));
}

SceneNode* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->Name() == name) return root.get();
    }
    return nullptr;
}

// Null when `root` is not in this scene; otherwise the caller owns the result, and dropping it
// destroys the subtree.
std::unique_ptr<SceneNode> Scene::DetachRoot(SceneNode& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneNode> detached = std::move(*it);
    roots_.erase(it);
    detached->scene_ = nullptr;
    detached->AttachTo(nullptr);
    return detached;
}

}  // namespace platform
