/*
 * Makes a fresh copy of one template on each call by running SceneBuilder over the template's JSON
 * with new shared load state. The library is shared, so the JSON stays alive as long as the prefab
 * does.
 */
#include "platform/content/TemplatePrefab.h"

#include <limits>
#include <utility>

#include "platform/content/LoadContextShared.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/engine/SceneNode.h"

namespace platform {

TemplatePrefab::TemplatePrefab(std::shared_ptr<const TemplateLibrary> library, std::string name)
    : library_(std::move(library)), name_(std::move(name)) {}

std::unique_ptr<SceneNode> TemplatePrefab::Build(Engine& engine) const {
    const nlohmann::ordered_json* object = library_->Find(name_);
    auto shared = std::make_shared<LoadContext::Shared>();
    shared->file = library_->File();
    shared->registry = &library_->Registry();
    shared->templates = library_;
    // Tested after the shared state is filled, so that the failure can name the file and the
    // template's pointer.
    if (object == nullptr) {
        LoadContext(shared, TemplateLibrary::PointerOf(name_), nullptr).Fail("no such template");
    }

    std::unique_ptr<SceneNode> copy;
    // Takes over the root in place of a scene, and returns a reference because the builder no
    // longer owns it.
    SceneBuilder builder(engine, shared, [&copy](std::unique_ptr<SceneNode> root) -> SceneNode& {
        copy = std::move(root);
        return *copy;
    });
    builder.QueueRoot(*object, TemplateLibrary::PointerOf(name_));
    builder.Build(std::numeric_limits<std::size_t>::max());
    // Runs after the build so that deferred references can find objects created later than the one
    // that refers to them.
    shared->ResolveDeferred();
    return copy;
}

}  // namespace platform
