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
//
// A context made by At() is one step below the context it was made from and refers to it (and
// to the key it was given, a key of the document or a name that outlives the load) instead of
// copying the pointer: every field of every object a scene file builds gets one, and only a
// failure or a lasting record of the place needs the pointer written out. So it must not
// outlive its parent, which the nesting of the readers' calls ensures; one kept for later is
// Kept().
class LoadContext {
public:
    struct Shared;  // the state of one load, owned by the scene builder

    LoadContext(std::shared_ptr<Shared> shared, std::string pointer, SceneNode* holder);

    // Throws SceneLoadError: "<file>: <pointer>: <what>".
    [[noreturn]] void Fail(std::string_view what) const;
    [[nodiscard]] LoadContext At(std::string_view key) const;
    [[nodiscard]] LoadContext At(std::size_t index) const;
    [[nodiscard]] std::string Pointer() const;
    // The same place, in a context of its own that may outlive this one and its parents.
    [[nodiscard]] LoadContext Kept() const;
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
    LoadContext(const LoadContext& parent, std::string_view key, std::size_t index);
    void AppendPointer(std::string& pointer) const;

    // Held by a context given its pointer; one made by At() borrows its parent's.
    std::shared_ptr<Shared> owner_;
    Shared* shared_;
    const LoadContext* parent_ = nullptr;  // null for a context given its pointer
    std::string pointer_;  // the whole pointer of a context given it; empty for one made by At()
    std::string_view key_;  // the step below the parent: a key, or
    std::size_t index_ = 0;  // an index, when the key is null
    SceneNode* holder_;
};

}  // namespace platform
