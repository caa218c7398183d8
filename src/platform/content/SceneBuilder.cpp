/*
 * Turns queued scene-file objects into nodes, working from an explicit stack instead of recursion
 * so that Build can stop after one object and go on in a later call. BuildOne takes one entry,
 * merges in its template, creates the node, fills it and pushes its children for the next rounds.
 * New roots go to the adoptRoot callback and children to their parent node, so the builder owns no
 * node; it holds raw parent pointers, and the nodes must stay in place until the build is done.
 * Bad input leaves through LoadContext::Fail with the JSON pointer of the place, and the code
 * after such a call relies on it not returning.
 */
#include "platform/content/SceneBuilder.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/LoadContextShared.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneNode.h"

namespace platform {

namespace {

constexpr std::array<std::string_view, 9> kObjectKeys{"name",  "active",     "position", "rotation", "scale",
                                                      "rect",  "components", "children", "use"};
constexpr std::array<std::string_view, 3> kRectKeys{"anchor", "pos", "size"};

template <std::size_t N>
std::string JoinKeys(const std::array<std::string_view, N>& keys) {
    std::string text;
    for (const auto key : keys) {
        if (!text.empty()) text += ", ";
        text += key;
    }
    return text;
}

// Both numbers are read into locals first, so `out` changes only when the whole pair is good.
void LoadVec2(const nlohmann::ordered_json& value, Vec2& out, const LoadContext& at) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        at.Fail("expected [x, y] (two numbers)");
    }
    float x = 0.0f;
    float y = 0.0f;
    FieldCodec<float>::Load(value[0], x, at.At(std::size_t{0}));
    FieldCodec<float>::Load(value[1], y, at.At(std::size_t{1}));
    out = {x, y};
}

// Keys are checked before a value is read, so a misspelt "sise" stops the load instead of being
// ignored. A key left out keeps the value `out` already has.
void LoadRect(const nlohmann::ordered_json& value, RectLayout& out, const LoadContext& at) {
    if (!value.is_object()) at.Fail("expected {\"anchor\": [x, y], \"pos\": [x, y], \"size\": [w, h]}");
    for (const auto& [key, item] : value.items()) {
        if (std::find(kRectKeys.begin(), kRectKeys.end(), key) == kRectKeys.end()) {
            at.At(key).Fail("unknown key \"" + key + "\" of a rect (it has " + JoinKeys(kRectKeys) + ")");
        }
    }
    if (auto it = value.find("anchor"); it != value.end()) LoadVec2(*it, out.anchor, at.At("anchor"));
    if (auto it = value.find("pos"); it != value.end()) LoadVec2(*it, out.position, at.At("pos"));
    if (auto it = value.find("size"); it != value.end()) LoadVec2(*it, out.size, at.At("size"));
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::shared_ptr<LoadContext::Shared> shared, AdoptRoot adoptRoot)
    : engine_(engine), shared_(std::move(shared)), adoptRoot_(std::move(adoptRoot)) {}

// Only the address of `object` is stored; a root has no parent and needs no `keep`, since its JSON
// belongs to the caller.
void SceneBuilder::QueueRoot(const nlohmann::ordered_json& object, std::string pointer) {
    roots_.push_back({&object, nullptr, std::move(pointer), nullptr});
}

// The stack goes before the roots, so a root's whole subtree is finished before the next root
// starts. With a budget of 2 and a root holding the childless A and B, the first call builds the
// root and A, the second starts with B. A result below the budget means that nothing is left to
// build.
std::size_t SceneBuilder::Build(std::size_t budget) {
    std::size_t built = 0;
    while (built < budget && !Done()) {
        Pending next;
        if (!stack_.empty()) {
            // Moved out and popped before BuildOne runs, because BuildOne pushes children onto the
            // same vector and may reallocate it.
            next = std::move(stack_.back());
            stack_.pop_back();
        } else {
            next = std::move(roots_[nextRoot_++]);
        }
        BuildOne(next);
        ++built;
    }
    return built;
}

void SceneBuilder::SetTypeName(Component& component, const std::string& name) { component.typeName_ = name; }

void SceneBuilder::SetSource(Component& component, const std::string& file, const std::string& pointer) {
    component.sourceFile_ = file;
    component.sourcePointer_ = pointer;
}

// Recurses to the far end of the template chain and merges on the way back, so the object nearest
// to the use has the last word. A template with {"A": {"x": 1, "y": 2}} under "components", used
// by an object giving {"A": {"y": 5}} there, yields x 1 and y 5. `depth` counts the uses followed
// so far.
std::shared_ptr<const nlohmann::ordered_json> SceneBuilder::FollowUse(const nlohmann::ordered_json& object,
                                                                      const LoadContext& at,
                                                                      std::size_t depth) const {
    auto use = object.find("use");
    if (use == object.end()) return nullptr;
    const LoadContext useAt = at.At("use");
    if (!use->is_string()) useAt.Fail("expected a template name (text)");
    const std::string name = use->get<std::string>();
    const nlohmann::ordered_json* base = shared_->templates ? shared_->templates->Find(name) : nullptr;
    if (base == nullptr) {
        std::string known = "none";
        if (shared_->templates && !shared_->templates->Names().empty()) {
            known.clear();
            for (const auto& n : shared_->templates->Names()) known += (known.empty() ? "" : ", ") + n;
        }
        useAt.Fail("unknown template \"" + name + "\" (templates of this file: " + known + ")");
    }
    // Errors inside the template are reported at the template's own place in the file, not at the
    // object that uses it.
    const LoadContext baseAt(shared_, TemplateLibrary::PointerOf(name), nullptr);
    if (!base->is_object()) baseAt.Fail("a template is an object: {\"name\": ..., \"components\": {...}}");
    // The file's templates were checked for cycles; this guards a chain that was not.
    if (depth > shared_->templates->Count()) useAt.Fail("template cycle through \"" + name + "\"");

    auto merged = std::make_shared<nlohmann::ordered_json>();
    if (auto baseMerged = FollowUse(*base, baseAt, depth + 1)) {
        *merged = *baseMerged;
    } else {
        *merged = *base;
    }
    // "use" is taken out so that the merged object no longer asks for a template. merge_patch
    // joins objects key by key, replaces arrays whole and removes a key patched with null: an
    // object's own "children" therefore replace the template's, and "A": null under "components"
    // drops component A.
    nlohmann::ordered_json patch = object;
    patch.erase("use");
    merged->merge_patch(patch);
    return merged;
}

// Shape, keys and name are checked on the merged object before the node is created, so a key that
// only the template holds is checked too.
void SceneBuilder::BuildOne(const Pending& pending) {
    const LoadContext at(shared_, pending.pointer, nullptr);
    const nlohmann::ordered_json* object = pending.object;
    if (!object->is_object()) at.Fail("expected an object: {\"name\": ..., \"components\": {...}, \"children\": [...]}");
    // The children pushed below point into this object's JSON and are built after this call
    // returns, so each must share ownership of the merged copy. An object without "use" inside a
    // templated one passes on the copy it was given.
    std::shared_ptr<const nlohmann::ordered_json> keep = pending.keep;
    if (auto merged = FollowUse(*object, at, 0)) {
        keep = merged;
        object = merged.get();
    }

    for (const auto& [key, value] : object->items()) {
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
            at.At(key).Fail("unknown key \"" + key + "\" of an object (it has " + JoinKeys(kObjectKeys) + ")");
        }
    }
    auto name = object->find("name");
    if (name == object->end()) at.Fail("missing \"name\": every object has one");
    if (!name->is_string()) at.At("name").Fail("expected the object's name (text)");

    SceneNode* node = nullptr;
    if (pending.parent != nullptr) {
        node = &pending.parent->AddChild(name->get<std::string>());
    } else {
        // The callback takes ownership and returns the node at its final address, which the
        // children's entries will keep as their parent.
        node = &adoptRoot_(std::make_unique<SceneNode>(engine_, name->get<std::string>()));
    }
    // A second context for the same place, now carrying the node, which did not exist when `at`
    // was made.
    const LoadContext nodeAt(shared_, pending.pointer, node);

    if (auto it = object->find("active"); it != object->end()) {
        bool active = true;
        FieldCodec<bool>::Load(*it, active, nodeAt.At("active"));
        node->SetActive(active);
    }
    if (auto it = object->find("position"); it != object->end()) {
        FieldCodec<Vec3>::Load(*it, node->position, nodeAt.At("position"));
    }
    if (auto it = object->find("rotation"); it != object->end()) {
        FieldCodec<Vec3>::Load(*it, node->rotation, nodeAt.At("rotation"));
    }
    if (auto it = object->find("scale"); it != object->end()) {
        FieldCodec<Vec3>::Load(*it, node->localScale, nodeAt.At("scale"));
    }
    if (auto it = object->find("rect"); it != object->end()) {
        LoadRect(*it, node->rect, nodeAt.At("rect"));
        // Set whenever "rect" is present, so an empty {} still gives the node a rectangle, with
        // the layout's default values.
        node->hasRect = true;
    }
    if (auto it = object->find("components"); it != object->end()) {
        AddComponents(*node, *it, nodeAt.At("components"));
    }
    if (auto it = object->find("children"); it != object->end()) {
        const LoadContext childrenAt = nodeAt.At("children");
        if (!it->is_array()) childrenAt.Fail("expected an array of objects");
        // Pushed last to first so that the first child is built next.
        for (std::size_t i = it->size(); i-- > 0;) {
            // For three children i runs 2, 1, 0; an empty array pushes nothing.
            stack_.push_back({&(*it)[i], keep, childrenAt.At(i).Pointer(), node});
        }
    }
}

// Works in two passes: the first creates and attaches every component, the second loads their
// fields. An unknown type or a value that is not an object fails before its component is created.
void SceneBuilder::AddComponents(SceneNode& node, const nlohmann::ordered_json& components,
                                 const LoadContext& at) const {
    if (!components.is_object()) at.Fail("expected an object: {\"<Type>\": {\"<field>\": value, ...}, ...}");
    const ComponentRegistry& registry = at.Registry();

    // What the second pass needs of each component; the pointers stay good because the node owns
    // the component and the JSON outlives the call.
    struct Created {
        Component* component;
        const ComponentTypeInfo* info;
        const nlohmann::ordered_json* fields;
        LoadContext at;
    };
    std::vector<Created> created;
    created.reserve(components.size());
    for (const auto& [typeName, fields] : components.items()) {
        const LoadContext typeAt = at.At(typeName);
        const ComponentTypeInfo* info = registry.FindComponent(typeName);
        if (info == nullptr) typeAt.Fail("unknown component type \"" + typeName + "\"");
        if (!fields.is_object()) typeAt.Fail("expected an object of " + typeName + " fields ({} for none)");
        std::unique_ptr<Component> component = info->create();
        SetTypeName(*component, info->name);
        // The stored pointer ends in "/components/<Type>", the form SceneCheck cuts back to find
        // the object again.
        SetSource(*component, shared_->file, typeAt.Pointer());
        Component& attached = node.Attach(std::move(component));
        created.push_back({&attached, info, &fields, typeAt});
    }
    // Fields after every component exists, so that each type's fields see the whole object.
    for (const Created& c : created) {
        detail::LoadFields(c.info->fields, c.info->name, static_cast<void*>(c.component), *c.fields,
                           c.at);
    }
}

}  // namespace platform
