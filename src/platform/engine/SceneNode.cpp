/*
 * Keeps the tree of scene objects. Ownership runs downwards through the child and component lists,
 * while parent_ is a plain pointer back up. Changes of parent go through AttachTo and changes of
 * the active flag through SetActive; both refresh the cached hierarchy flag and tell the engine
 * that the tree changed. SetParent is built from DetachChild and AttachTo, so a moved node passes
 * through a short parentless state.
 */
#include "platform/engine/SceneNode.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace platform {

SceneNode::SceneNode(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneNode::~SceneNode() {
    // Components first: their tokens die with the object, children after.
    components_.clear();
    children_.clear();
}

void SceneNode::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    RefreshActiveInHierarchy();
    engine_->MarkTreeChanged();
}

void SceneNode::AttachTo(SceneNode* parent) {
    parent_ = parent;
    RefreshActiveInHierarchy();
    engine_->MarkTreeChanged();
}

// Reads the parent's cached flag, so that must be current first, which is why the walk goes from
// the top down. When a parent is switched off, a child with its own flag on turns false and passes
// it on.
void SceneNode::RefreshActiveInHierarchy() {
    const bool now = active_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then no descendant changes either
    activeInHierarchy_ = now;
    for (const auto& child : children_) child->RefreshActiveInHierarchy();
}

SceneNode& SceneNode::Child(std::size_t index) const {
    if (index >= children_.size()) {
        throw std::out_of_range("child " + std::to_string(index) + " of \"" + name_ + "\", which has " +
                                std::to_string(children_.size()) + " children");
    }
    return *children_[index];
}

SceneNode* SceneNode::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

// Empty steps are skipped, so "BG//2" finds the same node as "BG/2", and an empty path gives this
// node itself.
SceneNode* SceneNode::FindPath(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty() && node != nullptr) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (!step.empty()) node = node->FindChild(step);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(node);
}

// A root gives 0, the same as a first child, so check Parent() to tell them apart.
std::size_t SceneNode::IndexInParent() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

SceneNode& SceneNode::AddChild(std::string name) {
    auto child = std::make_unique<SceneNode>(*engine_, std::move(name));
    SceneNode& added = *child;
    children_.push_back(std::move(child));
    added.AttachTo(this);
    return added;
}

void SceneNode::SetParent(SceneNode& newParent) {
    if (&newParent == parent_) return;
    // The walk starts at `newParent` itself, so moving a node under itself is refused too. It runs
    // before anything is detached, so a throw leaves the tree as it was.
    for (const SceneNode* n = &newParent; n != nullptr; n = n->parent_) {
        if (n == this) throw std::logic_error("cannot move \"" + name_ + "\" under its own descendant");
    }
    std::unique_ptr<SceneNode> self;
    if (parent_ != nullptr) {
        self = parent_->DetachChild(*this);
    } else {
        throw std::logic_error("root objects are moved by the engine");
    }
    newParent.children_.push_back(std::move(self));
    AttachTo(&newParent);
}

Component& SceneNode::Attach(std::unique_ptr<Component> component) {
    component->node_ = this;
    components_.push_back(std::move(component));
    engine_->MarkTreeChanged();
    return *components_.back();
}

// An inactive node hides its whole subtree. Nodes above the starting one are not looked at, so a
// match may still be inactive in the hierarchy.
SceneNode* SceneNode::FindActiveInTree(std::string_view name) {
    if (!active_) return nullptr;
    if (name_ == name) return this;
    for (const auto& child : children_) {
        if (SceneNode* found = child->FindActiveInTree(name)) return found;
    }
    return nullptr;
}

std::unique_ptr<SceneNode> SceneNode::DetachChild(SceneNode& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the node.
    std::unique_ptr<SceneNode> detached = std::move(*it);
    children_.erase(it);
    detached->AttachTo(nullptr);
    return detached;
}

// Makes each Ref to this node, its components and its descendants read as null at once. Nothing is
// freed here; the memory stays until the owner lets go of the node.
void SceneNode::MarkTreeDead() {
    MarkDead();
    for (const auto& c : components_) c->MarkDead();
    for (const auto& child : children_) child->MarkTreeDead();
}

}  // namespace platform
