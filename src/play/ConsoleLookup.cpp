/*
 * Resolves the names on a console line to engine objects, throwing a ScriptError when a lookup
 * finds nothing. Node takes the longest path: an address starting with '/' is walked from the
 * scene roots, while any other is split into type, field, optional index and child path, resolved
 * through Field and then down the tree. Field and Method first resolve the type through Type. No
 * result is kept here, so each call asks the registry and the engine again.
 */
#include "play/ConsoleLookup.h"

#include <cstddef>
#include <string>
#include <vector>

#include "play/ConsoleLine.h"
#include "play/GameApp.h"
#include "platform/content/ComponentRegistry.h"

// Both halves are views into `text`. Only the first dot splits: "A.b.c" gives "A" and "b.c".
std::optional<ConsoleLookup::Member> ConsoleLookup::SplitMember(std::string_view text) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, dot), text.substr(dot + 1)};
}

const platform::ComponentTypeInfo& ConsoleLookup::Type(std::string_view typeName) const {
    const platform::ComponentTypeInfo* type = app_.Registry().FindComponent(typeName);
    if (type == nullptr) throw ScriptError{fmt::format("unknown component type {}", typeName)};
    return *type;
}

platform::Component& ConsoleLookup::Live(std::string_view typeName) const {
    platform::Component* component = app_.Registry().LiveComponent(app_.GetEngine(), typeName);
    if (component == nullptr) throw ScriptError{fmt::format("no live {}", typeName)};
    return *component;
}

ConsoleLookup::LiveField ConsoleLookup::Field(std::string_view typeName, std::string_view fieldName) const {
    const platform::FieldInfo* field = Type(typeName).FindField(fieldName);
    if (field == nullptr) throw ScriptError{fmt::format("{} has no field {}", typeName, fieldName)};
    // The live component is looked up last, so a misspelt type or field is reported as such even
    // when no instance is live.
    return {*field, Live(typeName)};
}

const platform::MethodInfo& ConsoleLookup::Method(std::string_view typeName, std::string_view methodName) const {
    const platform::MethodInfo* method = Type(typeName).FindMethod(methodName);
    if (method == nullptr) throw ScriptError{fmt::format("{} has no callable method {}", typeName, methodName)};
    return *method;
}

namespace {

// A `/Root/child/...` path whose steps may be `#N`, the N-th child (from 0): how a recording
// names an object whose name repeats among its siblings.
platform::SceneNode* FindByIndexedPath(platform::Engine& engine, std::string_view path) {
    std::vector<std::string_view> steps;
    // The caller guarantees a leading '/', which is dropped here: "/Root/#2" becomes "Root" and
    // "#2". A trailing slash adds no step, but a doubled one leaves an empty step.
    for (std::string_view rest = path.substr(1); !rest.empty();) {
        const auto slash = rest.find('/');
        steps.push_back(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (steps.empty()) return nullptr;
    auto descend = [&](platform::SceneNode* node) {
        for (std::size_t i = 1; i < steps.size() && node != nullptr; ++i) {
            const std::string_view step = steps[i];
            // A lone '#' is looked up as a name. With two children, "#1" is the second and "#2"
            // finds nothing; "#x" throws from ParseCount.
            if (step.size() > 1 && step.front() == '#') {
                const auto index = static_cast<std::size_t>(ParseCount(std::string(step.substr(1)), "a child index"));
                node = index < node->ChildCount() ? &node->Child(index) : nullptr;
            } else {
                node = node->FindChild(step);
            }
        }
        return node;
    };
    std::vector<const std::vector<std::unique_ptr<platform::SceneNode>>*> rootLists;
    if (const platform::Scene* scene = engine.ActiveScene()) rootLists.push_back(&scene->Roots());
    rootLists.push_back(&engine.PersistentRoots());
    for (const auto* roots : rootLists) {
        for (const auto& root : *roots) {
            if (root->Name() != steps.front()) continue;
            // Roots may share a name, so a failed walk moves on to the next one; the active
            // scene's roots are tried before the persistent ones.
            if (platform::SceneNode* found = descend(root.get())) return found;
        }
    }
    return nullptr;
}

}  // namespace

platform::SceneNode& ConsoleLookup::Node(std::string_view address) const {
    if (address.empty()) throw ScriptError{"an address is needed"};
    if (address.front() == '/') {
        platform::SceneNode* node = address.find("/#") != std::string_view::npos
                                        ? FindByIndexedPath(app_.GetEngine(), address)
                                        : app_.GetEngine().FindByPath(address);
        if (node != nullptr) return *node;
        throw ScriptError{fmt::format("no object at {}", address)};
    }
    const auto member = SplitMember(address);
    if (!member) throw ScriptError{fmt::format("not an address: {} (use Type.field or /Root/child)", address)};
    const auto [typeName, rest] = *member;
    // The child path is cut off before the index is sought, so a '[' in a child's name is left
    // alone. For "Spawner.points[2]/Gun" the field part is "points[2]" and the path "Gun".
    const auto slash = rest.find('/');
    std::string_view fieldName = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);

    std::optional<std::size_t> index;
    if (const auto bracket = fieldName.find('['); bracket != std::string_view::npos) {
        if (fieldName.back() != ']') throw ScriptError{fmt::format("bad index in {}", address)};
        // The name holds a '[' and ends in ']', so its size is at least bracket + 2 and the
        // subtraction cannot wrap: "points[2]" has size 9 and bracket 6, leaving one character.
        index = static_cast<std::size_t>(
            ParseIndex(std::string(fieldName.substr(bracket + 1, fieldName.size() - bracket - 2)), "an index"));
        fieldName = fieldName.substr(0, bracket);
    }
    const LiveField target = Field(typeName, fieldName);
    if (index && !target.field.array) {
        throw ScriptError{fmt::format("{}.{} is not an array: it takes no [index]", typeName, fieldName)};
    }
    platform::SceneNode* node = target.field.node(&target.component, index);
    if (node == nullptr) {
        throw ScriptError{fmt::format("{}.{}{} refers to no object", typeName, fieldName,
                                      index ? fmt::format("[{}]", *index) : "")};
    }
    if (!path.empty()) {
        node = node->FindPath(path);
        if (node == nullptr) throw ScriptError{fmt::format("no object at {}", address)};
    }
    return *node;
}
