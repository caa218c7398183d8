#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class ComponentRegistry;
class LoadContext;

// The "templates" of one scene file, shared by its load and by every Prefab taken from it (a
// component that keeps a template keeps this alive, not the rest of the file).
class TemplateLibrary {
public:
    TemplateLibrary(std::string file, const ComponentRegistry& registry, nlohmann::ordered_json templates);

    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const ComponentRegistry& Registry() const { return registry_; }
    // The template's JSON as written, or null.
    [[nodiscard]] const nlohmann::ordered_json* Find(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;
    [[nodiscard]] std::size_t Count() const { return templates_.size(); }
    // The JSON pointer of a template in its file: "/templates/<name>".
    [[nodiscard]] static std::string PointerOf(std::string_view name);

    // Fails (through `top`, a context at the file's top) for a template that is not an object,
    // a "use" of an unknown template, or templates that contain themselves through "use" at
    // any depth, which would copy without end.
    void CheckUses(const LoadContext& top) const;
    // How many objects the object builds once its "use" is followed (for load progress);
    // only after CheckUses passed.
    [[nodiscard]] std::size_t CountObjects(const nlohmann::ordered_json& object) const;

private:
    std::string file_;
    const ComponentRegistry& registry_;
    nlohmann::ordered_json templates_;
};

}  // namespace platform
