/*
 * Keeps scenes as named build functions and hands out plans that run them. A plan copies the
 * function out of the stored entry, runs it on its first Advance, counts the remaining slices, and
 * gives the scene up through Take, which belongs after the last Advance. Finished scenes can be
 * checked against the optional registry.
 */
#include "support/InCodeSceneSource.h"

#include <algorithm>

#include "platform/content/RequiredFields.h"
#include "platform/engine/Scene.h"

namespace testsupport {

namespace {

// Builds the scene in its first slice (objects exist, no creation step has run) and reports
// ready after the last one.
class InCodePlan final : public platform::ScenePlan {
public:
    InCodePlan(platform::Engine& engine, std::string name, InCodeSceneSource::Build build, int slices)
        : engine_(engine), name_(std::move(name)), build_(std::move(build)), slices_(slices) {}

    float Advance() override {
        if (!scene_) {
            scene_ = std::make_unique<platform::Scene>(name_);
            build_(engine_, *scene_);
        }
        // The clamp holds the result at 1 if advancing goes on: three slices report 1/3, 2/3, 1,
        // 1.
        done_ = std::min(done_ + 1, slices_);
        return static_cast<float>(done_) / static_cast<float>(slices_);
    }
    std::unique_ptr<platform::Scene> Take() override { return std::move(scene_); }

private:
    platform::Engine& engine_;
    std::string name_;
    InCodeSceneSource::Build build_;
    int slices_;
    int done_ = 0;
    std::unique_ptr<platform::Scene> scene_;
};

}  // namespace

void InCodeSceneSource::Add(std::string name, Build build, int prepareSlices) {
    // Adding a name again replaces its entry but keeps its first place in the build list.
    if (scenes_.find(name) == scenes_.end()) order_.push_back(name);
    // At least one slice, since Advance divides by the count.
    scenes_[std::move(name)] = Entry{std::move(build), std::max(1, prepareSlices)};
}

std::unique_ptr<platform::ScenePlan> InCodeSceneSource::Plan(platform::Engine& engine, const std::string& name) {
    const auto found = scenes_.find(name);
    if (found == scenes_.end()) throw platform::SceneLoadError("no in-code scene named " + name);
    return std::make_unique<InCodePlan>(engine, name, found->second.build, found->second.prepareSlices);
}

std::vector<std::string> InCodeSceneSource::CheckBuilt(const platform::Scene& scene) const {
    return registry_ != nullptr ? platform::MissingRequiredFields(*registry_, scene) : std::vector<std::string>{};
}

}  // namespace testsupport
