#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {

class Engine;
class Scene;

// An object of a loaded scene: a name, an active flag, ordered children, a transform, an
// optional UI rectangle and the components attached to it. A node owns its children and
// components; destroying it detaches it from its parent at once (see Engine::Destroy).
class SceneNode : public Tracked {
public:
    SceneNode(Engine& engine, std::string name);
    ~SceneNode() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] Engine& GetEngine() const { return *engine_; }

    // Active flag of this object alone, and whether it and all its parents are active (kept up to
    // date as flags change and objects move, so asking costs nothing).
    [[nodiscard]] bool ActiveSelf() const { return active_; }
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] SceneNode* Parent() const { return parent_; }
    [[nodiscard]] std::size_t ChildCount() const { return children_.size(); }
    // Checked access: an index outside the children throws std::out_of_range.
    [[nodiscard]] SceneNode& Child(std::size_t index) const;
    // First direct child with that name (active or not), or null.
    [[nodiscard]] SceneNode* FindChild(std::string_view name) const;
    // Descends by child names separated by '/', e.g. "BG/2"; null if any step is missing.
    [[nodiscard]] SceneNode* FindPath(std::string_view path) const;
    [[nodiscard]] const std::vector<std::unique_ptr<SceneNode>>& Children() const { return children_; }
    [[nodiscard]] std::size_t IndexInParent() const;

    // Appends a new empty child.
    SceneNode& AddChild(std::string name);
    // Moves this child, with its children, to the end of `newParent`'s children. A root object
    // cannot be moved this way (Engine::MakePersistent moves one to the persistent objects),
    // nor can a node go under its own descendant: both throw std::logic_error.
    void SetParent(SceneNode& newParent);

    // Transform: position, Euler rotation in degrees, local scale.
    Vec3 position{};
    Vec3 rotation{};
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    // The UI rectangle; meaningful only when hasRect is set.
    RectLayout rect{};
    bool hasRect = false;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adopts a component built elsewhere (the scene loader's factories).
    Component& Attach(std::unique_ptr<Component> component);

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    // Components of type T on this object and its descendants, in tree order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !active_) return;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Depth-first, this node first: the first active node named `name` (this one included).
    [[nodiscard]] SceneNode* FindActiveInTree(std::string_view name);

private:
    friend class Engine;
    friend class Scene;

    std::unique_ptr<SceneNode> DetachChild(SceneNode& child);
    void MarkTreeDead();
    // Takes `parent` (null: none) and works out again whether this object and its descendants
    // are active in the hierarchy; tells the engine that its tree changed.
    void AttachTo(SceneNode* parent);
    void RefreshActiveInHierarchy();

    Engine* engine_;
    std::string name_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    SceneNode* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set for root nodes only; children reach it through their root
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
