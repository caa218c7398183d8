/*
 * Keeps track of where in a scene file a value is being read, and turns object paths into objects
 * once those objects exist. Contexts form a chain: each child refers to its parent and adds one
 * key or index, and the full pointer is put together on demand for an error or a lasting record.
 * ResolveLater queues a path with its place and holder in the state the contexts share.
 * ResolveDeferred later walks each queued path from its holder or a scene root and hands the
 * object found to the stored assignment, so it must run after the objects are built.
 */
#include "platform/content/LoadContext.h"

#include <stdexcept>
#include <utility>

#include "platform/content/FieldCodec.h"
#include "platform/content/LoadContextShared.h"
#include "platform/content/ReadJsonFile.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/content/TemplatePrefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneNode.h"

namespace platform {

namespace {

// The object a path names, or null with `why` saying which step named nothing.
SceneNode* FollowPath(std::string_view path, SceneNode& holder, const Scene* scene, std::string& why) {
    SceneNode* node = &holder;
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
        const std::string_view rootName = rest.substr(0, rest.find('/'));
        node = scene != nullptr ? scene->FindRoot(rootName) : nullptr;
        if (node == nullptr) {
            why = "no root object named \"" + std::string(rootName) + "\"";
            return nullptr;
        }
        // For "/Root/a/b", rest is now "Root/a/b" and becomes "a/b"; for "/Root" it becomes empty,
        // the loop is skipped and the root itself is the answer.
        rest = rootName.size() == rest.size() ? std::string_view{} : rest.substr(rootName.size() + 1);
    }
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        // Without a slash, substr takes all that is left, so "Child/Grandchild" gives "Child" and
        // then "Grandchild".
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (step.empty()) {
            why = "an empty step (\"//\" or a trailing \"/\")";
            return nullptr;
        }
        if (step == ".") continue;
        if (step == "..") {
            if (node->Parent() == nullptr) {
                why = "\"..\" goes above " + detail::PathOf(node) +
                      (scene == nullptr ? ", outside the template" : ", a root object");
                return nullptr;
            }
            node = node->Parent();
            continue;
        }
        SceneNode* child = node->FindChild(step);
        if (child == nullptr) {
            why = "no child \"" + std::string(step) + "\" under " + detail::PathOf(node);
            return nullptr;
        }
        node = child;
    }
    return node;
}

}  // namespace

// shared_ reads owner_ after the move into it, so owner_ must stay declared before shared_ in the
// class.
LoadContext::LoadContext(std::shared_ptr<Shared> shared, std::string pointer, SceneNode* holder)
    : owner_(std::move(shared)), shared_(owner_.get()), pointer_(std::move(pointer)), holder_(holder) {}

// Leaves owner_ empty, which spares a reference count per field; the parent and the key's
// characters must outlive this context.
LoadContext::LoadContext(const LoadContext& parent, std::string_view key, std::size_t index)
    : shared_(parent.shared_), parent_(&parent), key_(key), index_(index), holder_(parent.holder_) {}

void LoadContext::Fail(std::string_view what) const {
    std::string message = shared_->file + ": ";
    const std::string pointer = Pointer();
    if (!pointer.empty()) message += pointer + ": ";
    message += what;
    throw SceneLoadError(message);
}

LoadContext LoadContext::At(std::string_view key) const {
    // A key of the document is never null: an empty key is "" at a place of its own.
    return LoadContext(*this, key.data() != nullptr ? key : std::string_view("", 0), 0);
}

// The default string_view has null data, which marks the step as an index.
LoadContext LoadContext::At(std::size_t index) const { return LoadContext(*this, std::string_view(), index); }

void LoadContext::AppendPointer(std::string& pointer) const {
    if (parent_ == nullptr) {
        pointer += pointer_;
        return;
    }
    // Ancestors write first, so the steps come out outermost first: "/objects/4", then
    // At("components"), then At(2) give "/objects/4/components/2".
    parent_->AppendPointer(pointer);
    pointer += '/';
    // Tests the data, not the length, since an empty key is still a key and adds a bare "/".
    if (key_.data() != nullptr) {
        AppendJsonPointerToken(pointer, key_);
    } else {
        pointer += std::to_string(index_);
    }
}

std::string LoadContext::Pointer() const {
    std::string pointer;
    AppendPointer(pointer);
    return pointer;
}

// shared_from_this needs the state to be held by a shared_ptr already; the holder stays a plain
// pointer, so the object must still outlive the copy.
LoadContext LoadContext::Kept() const { return LoadContext(shared_->shared_from_this(), Pointer(), holder_); }

SceneNode& LoadContext::Holder() const {
    if (holder_ == nullptr) throw std::logic_error("a scene-file value outside any object has no holder");
    return *holder_;
}

void LoadContext::ResolveLater(std::string path, std::function<void(SceneNode&, const LoadContext&)> assign) const {
    if (path.empty()) Fail("empty object path (use \".\" for this object, or null for none)");
    if (path.front() == '/' && shared_->scene == nullptr) {
        Fail("a template may refer only to objects inside itself: use a relative path (\"Child/Grandchild\", \"..\") "
             "instead of \"" + path + "\"");
    }
    // The pointer is written out because this context may be gone by the time the path is
    // resolved. Holder() throws on null, so each queued entry has a holder to start from.
    shared_->deferred.push_back({std::move(path), Pointer(), &Holder(), std::move(assign)});
}

std::shared_ptr<const Prefab> LoadContext::FindTemplate(std::string_view name) const {
    if (!shared_->templates || shared_->templates->Find(name) == nullptr) return nullptr;
    return std::make_shared<TemplatePrefab>(shared_->templates, std::string(name));
}

const ComponentRegistry& LoadContext::Registry() const { return *shared_->registry; }

void LoadContext::Shared::ResolveDeferred() {
    // Taken out first: an assignment may not ask for more, and the closures die here.
    std::vector<Deferred> pending = std::move(deferred);
    deferred.clear();
    const std::shared_ptr<Shared> self = shared_from_this();
    for (Deferred& entry : pending) {
        // Rebuilt from the stored pointer, so that an error names the place where the path was
        // written.
        const LoadContext at(self, entry.pointer, entry.holder);
        std::string why;
        SceneNode* target = FollowPath(entry.path, *entry.holder, scene, why);
        // Fail throws, so target is not null below; assignments already made stay made, and the
        // remaining entries are dropped.
        if (target == nullptr) at.Fail("path \"" + entry.path + "\" names nothing: " + why);
        entry.assign(*target, at);
    }
}

}  // namespace platform
