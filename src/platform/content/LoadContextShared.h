#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/LoadContext.h"

namespace platform {

class Scene;
class TemplateLibrary;

// The state of one build, a scene or one copy of a template, shared by every LoadContext of it.
struct LoadContext::Shared : std::enable_shared_from_this<LoadContext::Shared> {
    struct Deferred {
        std::string path;
        std::string pointer;
        SceneNode* holder = nullptr;
        std::function<void(SceneNode&, const LoadContext&)> assign;
    };

    std::string file;
    const ComponentRegistry* registry = nullptr;
    std::shared_ptr<const TemplateLibrary> templates;
    // Where "/Root/..." paths start; null while a template is copied, which allows relative
    // paths only (a copy may be placed anywhere).
    const Scene* scene = nullptr;
    std::vector<Deferred> deferred;

    // Resolves every deferred path in the order asked for; fails the load at the first path
    // that names nothing. The assignments hold no context, so nothing here outlives the build.
    void ResolveDeferred();
};

}  // namespace platform
