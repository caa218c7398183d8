/*
 * Loads a scene file as a chain of stages, one step per Advance call. Parse sets up the staging
 * scene, the shared load state, the template library and the builder; BuildSlice then covers both
 * the template copies and the scene's own objects, after which paths are resolved and checks run.
 * Take hands the scene over once the stage is Ready. An exception in a step drops everything built
 * so far and leaves the plan in Failed for good.
 */
#include "platform/content/SceneFilePlan.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/LoadContextShared.h"
#include "platform/content/SceneCheck.h"
#include "platform/content/ReadJsonFile.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace platform {

SceneFilePlan::SceneFilePlan(Engine& engine, const ComponentRegistry& registry, std::filesystem::path file,
                             std::string sceneName)
    : engine_(engine), registry_(registry), file_(std::move(file)), sceneName_(std::move(sceneName)) {}

// Defined here because the header only forward-declares types such as SceneBuilder, and unique_ptr
// needs the complete type to delete it.
SceneFilePlan::~SceneFilePlan() = default;

// After a failure each further call throws the stored message again; once Ready or Taken it does
// no work and returns 1.
float SceneFilePlan::Advance() {
    if (stage_ == Stage::Failed) throw SceneLoadError(*error_);
    if (stage_ == Stage::Ready || stage_ == Stage::Taken) return 1.0f;
    try {
        switch (stage_) {
            case Stage::Parse:
                Parse();
                break;
            case Stage::Templates:
            case Stage::Objects:
                BuildSlice();
                break;
            case Stage::Resolve:
                sceneShared_->ResolveDeferred();
                // The builder's queue still points into objects_, so it goes before the JSON does.
                sceneBuilder_.reset();
                objects_ = nlohmann::ordered_json();
                QueueChecks();
                stage_ = Stage::Check;
                break;
            case Stage::Check:
                if (nextCheck_ < checks_.size()) {
                    Component& component = *checks_[nextCheck_++];
                    // No null test is needed: QueueChecks only lists components whose type is
                    // registered and has a check.
                    registry_.FindComponentOf(component)->check(component, SceneCheck(file_.string()));
                }
                // Tested after the check, so the last one also makes the plan Ready; with no
                // checks at all, a single call passes this stage.
                if (nextCheck_ >= checks_.size()) {
                    checks_.clear();
                    stage_ = Stage::Ready;
                }
                break;
            case Stage::Ready:
            case Stage::Taken:
            case Stage::Failed:
                break;
        }
    } catch (const std::exception& e) {
        // Nothing of a bad file may reach the game: the staging objects go now.
        copyBuilder_.reset();
        copy_.reset();
        copyShared_.reset();
        // The builder goes before scene_ and objects_, which its entries point into.
        sceneBuilder_.reset();
        sceneShared_.reset();
        checks_.clear();
        scene_.reset();
        objects_ = nlohmann::ordered_json();
        library_.reset();
        stage_ = Stage::Failed;
        // A SceneLoadError is kept word for word, as the load's own errors already name the file;
        // other exceptions get the file put in front. Callers see a single error type either way.
        error_ = dynamic_cast<const SceneLoadError*>(&e) != nullptr ? std::string(e.what())
                                                                     : file_.string() + ": " + e.what();
        throw SceneLoadError(*error_);
    }
    return Progress();
}

// Works once: the stage moves to Taken, so a second call throws instead of returning an empty
// pointer.
std::unique_ptr<Scene> SceneFilePlan::Take() {
    if (stage_ != Stage::Ready) throw std::logic_error("scene plan taken before it was ready");
    stage_ = Stage::Taken;
    return std::move(scene_);
}

void SceneFilePlan::Parse() {
    nlohmann::ordered_json document = ReadJsonFile(file_, "the scene file");
    scene_ = std::make_unique<Scene>(sceneName_);
    sceneShared_ = std::make_shared<LoadContext::Shared>();
    sceneShared_->file = file_.string();
    sceneShared_->registry = &registry_;
    sceneShared_->scene = scene_.get();

    const LoadContext top(sceneShared_, "", nullptr);
    if (!document.is_object()) top.Fail("a scene file is an object: {\"templates\": {...}, \"objects\": [...]}");
    for (const auto& [key, value] : document.items()) {
        if (key != "templates" && key != "objects") {
            top.At(key).Fail("unknown top-level key \"" + key + "\" (a scene file has templates, objects)");
        }
    }
    nlohmann::ordered_json templates = nlohmann::ordered_json::object();
    if (auto it = document.find("templates"); it != document.end()) {
        if (!it->is_object()) top.At("templates").Fail("expected an object: {\"<Name>\": <object>, ...}");
        templates = std::move(*it);
    }
    objects_ = nlohmann::ordered_json::array();
    if (auto it = document.find("objects"); it != document.end()) {
        if (!it->is_array()) top.At("objects").Fail("expected an array of objects");
        // Moved into the member because QueueRoot keeps the address of each element, and
        // `document` ends with this function. objects_ must not change while the builder lives.
        objects_ = std::move(*it);
    }

    library_ = std::make_shared<TemplateLibrary>(file_.string(), registry_, std::move(templates));
    sceneShared_->templates = library_;
    library_->CheckUses(top);
    templateNames_ = library_->Names();

    // Template copies are counted too, since building them is part of the work that Progress
    // measures.
    totalObjects_ = 0;
    for (const auto& name : templateNames_) totalObjects_ += library_->CountObjects(*library_->Find(name));
    for (const auto& object : objects_) totalObjects_ += library_->CountObjects(object);

    sceneBuilder_ = std::make_unique<SceneBuilder>(engine_, sceneShared_, [this](std::unique_ptr<SceneNode> root) -> SceneNode& {
        return scene_->AddRoot(std::move(root));
    });
    const LoadContext objectsAt = top.At("objects");
    for (std::size_t i = 0; i < objects_.size(); ++i) sceneBuilder_->QueueRoot(objects_[i], objectsAt.At(i).Pointer());
    stage_ = Stage::Templates;
}

// Walks the tree with a stack, pushing roots and children last to first so that the first one is
// popped next. The raw pointers hold because scene_ owns the components until Take, and checks_ is
// emptied before that.
void SceneFilePlan::QueueChecks() {
    checks_.clear();
    nextCheck_ = 0;
    std::vector<const SceneNode*> stack;
    for (auto it = scene_->Roots().rbegin(); it != scene_->Roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneNode* node = stack.back();
        stack.pop_back();
        for (const auto& component : node->Components()) {
            const ComponentTypeInfo* info = registry_.FindComponentOf(*component);
            if (info != nullptr && info->check) checks_.push_back(component.get());
        }
        for (auto it = node->Children().rbegin(); it != node->Children().rend(); ++it) stack.push_back(it->get());
    }
}

// The copy gets its own shared state, so its deferred paths stay apart from the scene's, and its
// root goes to copy_ instead of the scene.
void SceneFilePlan::StartTemplateCopy() {
    const std::string& name = templateNames_[nextTemplate_++];
    copyShared_ = std::make_shared<LoadContext::Shared>();
    copyShared_->file = file_.string();
    copyShared_->registry = &registry_;
    copyShared_->templates = library_;
    copyBuilder_ = std::make_unique<SceneBuilder>(engine_, copyShared_, [this](std::unique_ptr<SceneNode> root) -> SceneNode& {
        copy_ = std::move(root);
        return *copy_;
    });
    copyBuilder_->QueueRoot(*library_->Find(name), TemplateLibrary::PointerOf(name));
}

// One budget covers both stages. With templates of 10 and 20 objects and a scene of 100, the first
// call builds 30 copied and 34 scene objects, the second 64, the third the last 2. A template too
// big for the slice keeps its copyBuilder_ and goes on in the next call.
void SceneFilePlan::BuildSlice() {
    std::size_t budget = kObjectsPerSlice;
    while (budget > 0 && (stage_ == Stage::Templates || stage_ == Stage::Objects)) {
        if (stage_ == Stage::Templates) {
            if (!copyBuilder_) {
                if (nextTemplate_ == templateNames_.size()) {
                    stage_ = Stage::Objects;
                    continue;
                }
                StartTemplateCopy();
            }
            const std::size_t built = copyBuilder_->Build(budget);
            budget -= built;
            builtObjects_ += built;
            if (copyBuilder_->Done()) {
                // Resolved while the copy still exists, and before the builder and then the nodes
                // its entries point to are dropped.
                copyShared_->ResolveDeferred();
                copyBuilder_.reset();
                copy_.reset();
                copyShared_.reset();
            }
        } else {
            const std::size_t built = sceneBuilder_->Build(budget);
            budget -= built;
            builtObjects_ += built;
            // A scene without objects is done at once, so the loop ends although no budget was
            // used.
            if (sceneBuilder_->Done()) stage_ = Stage::Resolve;
        }
    }
}

// With 98 objects in all and 49 built the share is 50 / 100 = 0.5. The cap matters for large
// files: 998 objects built would give 0.999, yet 1 is kept for a plan that is ready. The divisor
// is at least 2, so an empty file is no special case.
float SceneFilePlan::Progress() const {
    if (stage_ == Stage::Ready || stage_ == Stage::Taken) return 1.0f;
    // Reading the file and resolving its paths count as one object's worth each.
    const float share = static_cast<float>(1 + builtObjects_) / static_cast<float>(2 + totalObjects_);
    return std::min(share, 0.99f);
}

}  // namespace platform
