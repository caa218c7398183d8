/*
 * Turns scene names into built scenes by two routes. An immediate request is only stored, and
 * TakeImmediateLoad later runs its plan to the end. A background load keeps its plan in the shared
 * handle, and AdvanceBackgroundLoad moves it on one slice per call. Both routes return the
 * finished scene to the caller and pass a SceneLoadError to Failed, while a direct call of
 * BuildNow lets it through.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

namespace {
// The raw progress a background load reports once its scene is prepared; 1 comes only with the
// switch itself.
constexpr float kPreparedProgress = 0.9f;
}  // namespace

std::vector<std::string> SceneLoader::BuildList() const {
    return source_ != nullptr ? source_->BuildList() : std::vector<std::string>{};
}

bool SceneLoader::HasScene(std::string_view name) const {
    const auto list = BuildList();
    return std::find(list.begin(), list.end(), name) != list.end();
}

void SceneLoader::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        engine_.GetLog().Write("scene not in the build list: " + std::string(name));
        return;
    }
    // A second request made before TakeImmediateLoad overwrites this one, so the last name wins.
    immediateRequest_ = std::string(name);
}

std::shared_ptr<const AsyncSceneLoad> SceneLoader::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->sceneName_ = std::string(name);
    if (!HasScene(name)) {
        // The handle never completes; the caller's loading screen stays up, as on a platform
        // asked for a scene it does not have, but the log says why.
        engine_.GetLog().Write("scene not in the build list: " + std::string(name));
        return load;
    }
    if (background_ && !background_->done_) {
        engine_.GetLog().Write("background load of " + background_->sceneName_ + " replaced by " + load->sceneName_);
    }
    background_ = load;
    return load;
}

std::string SceneLoader::ActiveSceneName() const {
    const Scene* scene = engine_.ActiveScene();
    return scene != nullptr ? scene->Name() : std::string{};
}

std::unique_ptr<Scene> SceneLoader::AdvanceBackgroundLoad() {
    if (!background_ || background_->done_) return nullptr;
    AsyncSceneLoad& load = *background_;
    try {
        // prepared_ was set by an earlier call, so the scene is handed over one call after the
        // last slice at the soonest, and a poll in between sees 0.9.
        if (load.prepared_) {
            std::unique_ptr<Scene> scene = load.plan_->Take();
            load.plan_.reset();
            load.progress_ = 1.0f;
            load.done_ = true;
            return scene;
        }
        // The plan is made on the first advance, not in LoadSceneAsync, so an error thrown by Plan
        // also ends in the catch below.
        if (!load.plan_) load.plan_ = source_->Plan(engine_, load.sceneName_);
        const float share = std::clamp(load.plan_->Advance(), 0.0f, 1.0f);
        // Half the plan done shows as 0.5 * 0.9 = 0.45.
        load.progress_ = share * kPreparedProgress;
        load.prepared_ = share >= 1.0f;
    } catch (const SceneLoadError& error) {
        load.plan_.reset();
        load.failed_ = true;
        // Emptying background_ before the handler runs lets the handler start another background
        // load that is then kept; the local pointer keeps the failed handle valid meanwhile.
        const std::shared_ptr<AsyncSceneLoad> failed = std::move(background_);
        Failed(failed->sceneName_, error);
    }
    return nullptr;
}

void SceneLoader::Failed(const std::string& scene, const SceneLoadError& error) {
    engine_.GetLog().Write(std::string("scene load failed: ") + error.what());
    if (onFailure_) onFailure_(scene, error.what());
}

std::unique_ptr<Scene> SceneLoader::TakeImmediateLoad() {
    if (!immediateRequest_) return nullptr;
    const std::string name = std::move(*immediateRequest_);
    // Cleared before building, so a failed load is not tried again and a LoadScene call from the
    // failure handler is not wiped out.
    immediateRequest_.reset();
    try {
        return BuildNow(name);
    } catch (const SceneLoadError& error) {
        Failed(name, error);
        return nullptr;
    }
}

void SceneLoader::MarkSwitched(const std::string& name) {
    // An immediate load supersedes a background one still being prepared for another scene.
    if (background_ && !background_->done_ && background_->sceneName_ != name) background_.reset();
}

std::unique_ptr<Scene> SceneLoader::BuildNow(const std::string& name) {
    if (source_ == nullptr) throw SceneLoadError("no scene source");
    if (!HasScene(name)) throw SceneLoadError("no scene named " + name + " in the build list");
    std::unique_ptr<ScenePlan> plan = source_->Plan(engine_, name);
    // Take may be called only once Advance has returned 1, so this blocks until the whole plan has
    // run.
    while (plan->Advance() < 1.0f) {
    }
    return plan->Take();
}

}  // namespace platform
