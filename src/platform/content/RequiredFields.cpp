/*
 * Walks a scene's node tree depth first and turns each unset required reference into one line of
 * text. Collect handles a node's own components before its children, which gives the lines their
 * order. The registry's field descriptions do the testing, so no component type is named here, and
 * the findings are returned instead of thrown.
 */
#include "platform/content/RequiredFields.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldCodec.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace platform {

namespace {

void Collect(const ComponentRegistry& registry, const SceneNode& node, std::vector<std::string>& lines) {
    for (const auto& component : node.Components()) {
        const ComponentTypeInfo* info = registry.FindComponentOf(*component);
        // A type the registry does not know has no field descriptions to test, so its component is
        // passed over.
        if (info == nullptr) continue;
        for (const FieldInfo& field : info->fields) {
            if (!field.Required()) continue;
            // An entry without a value stands for the field itself, one with a value for an
            // element: element 2 of levelStars ends as "/levelStars/2" in the pointer and
            // "levelStars[2]" in the text.
            for (const auto& element : field.unset(component.get())) {
                const std::string index = element ? std::to_string(*element) : std::string();
                std::string line;
                if (!component->SourceFile().empty()) {
                    line = component->SourceFile() + ": " + component->SourcePointer() + "/" + field.name +
                           (element ? "/" + index : std::string()) + ": ";
                }
                line += info->name + " on " + detail::PathOf(&node) + ": required field " + field.name +
                        (element ? "[" + index + "]" : std::string()) + " refers to nothing";
                lines.push_back(std::move(line));
            }
        }
    }
    for (const auto& child : node.Children()) Collect(registry, *child, lines);
}

}  // namespace

std::vector<std::string> MissingRequiredFields(const ComponentRegistry& registry, const Scene& scene) {
    std::vector<std::string> lines;
    for (const auto& root : scene.Roots()) Collect(registry, *root, lines);
    return lines;
}

}  // namespace platform
