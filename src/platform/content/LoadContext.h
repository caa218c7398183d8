#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class ComponentRegistry;
class Prefab;
class SceneNode;

// Where a value of a scene file is being read: the file, the JSON pointer of the value and the
// object that holds it. Field codecs use it to report errors with their exact place, to resolve
// object paths once the whole file has been built, and to find templates.
class LoadContext {
public:
    struct Shared;  // the state of one load, owned by the scene builder

    LoadContext(std::shared_ptr<Shared> shared, std::string pointer, SceneNode* holder);

    // Throws SceneLoadError: "<file>: <pointer>: <what>".
    [[noreturn]] void Fail(std::string_view what) const;
    [[nodiscard]] LoadContext At(std::string_view key) const;
    [[nodiscard]] LoadContext At(std::size_t index) const;
    [[nodiscard]] const std::string& Pointer() const { return pointer_; }
    [[nodiscard]] SceneNode& Holder() const;

    // Resolves an object path after every object of the file (or template copy) exists:
    //   "/Root/child/..."  from the file's root objects (not allowed inside a template)
    //   "child/child"      from the holding object; "." is the holding object, ".." its parent
    // A path that names nothing fails the load.
    void ResolveLater(std::string path, std::function<void(SceneNode&, const LoadContext&)> assign) const;
    // The template of this file with that name, or null.
    [[nodiscard]] std::shared_ptr<const Prefab> FindTemplate(std::string_view name) const;
    [[nodiscard]] const ComponentRegistry& Registry() const;

private:
    std::shared_ptr<Shared> shared_;
    std::string pointer_;
    SceneNode* holder_;
};

}  // namespace platform
