#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class Scene;
class SceneNode;

// A scene or template that could not be built from its designer data.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene being prepared, a slice at a time, before it replaces the current one. Its objects
// exist but none has had its creation step yet.
class ScenePlan {
public:
    virtual ~ScenePlan() = default;
    // Does a bounded slice of the work; returns the share done, 0..1 (1: ready to take over).
    // Throws SceneLoadError when the data is bad; nothing of it reaches the game then.
    virtual float Advance() = 0;
    // The finished scene. Called once, after Advance returned 1.
    virtual std::unique_ptr<Scene> Take() = 0;
};

// Where scenes come from (the content layer): the build list and a plan per scene.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Scene names in build order; the first is the one the game starts with.
    [[nodiscard]] virtual std::vector<std::string> BuildList() const = 0;
    // Throws SceneLoadError for a bad file.
    virtual std::unique_ptr<ScenePlan> Plan(Engine& engine, const std::string& name) = 0;
    // Reads scene `name` and binds it to what the game knows, without its costlier checks, and
    // drops it: what a start does for every scene so that a bad file stops it. Throws
    // SceneLoadError as a load would. By default the whole plan is run.
    virtual void CheckReadable(Engine& engine, const std::string& name) {
        const std::unique_ptr<ScenePlan> plan = Plan(engine, name);
        while (plan->Advance() < 1.0f) {
        }
    }
    // What the designer left out of a built scene that the game needs (required fields that
    // refer to nothing), one line each; nothing by default. The engine logs them when the scene
    // is switched in, before its creation steps.
    [[nodiscard]] virtual std::vector<std::string> CheckBuilt(const Scene& scene) const {
        (void)scene;
        return {};
    }
};

// A copy-able object template (designer data): each copy is appended under a parent keeping
// its local layout, and its components get their creation steps at once.
class Prefab {
public:
    virtual ~Prefab() = default;
    [[nodiscard]] virtual const std::string& Name() const = 0;
    // Builds the copy without running creation steps (Engine::Instantiate runs them).
    virtual std::unique_ptr<SceneNode> Build(Engine& engine) const = 0;
};

// A background load: raw progress rises to 0.9 while the scene is prepared and the handle is
// done once the scene has replaced the current one.
class AsyncSceneLoad {
public:
    [[nodiscard]] float Progress() const { return progress_; }
    [[nodiscard]] bool IsDone() const { return done_; }
    // The scene could not be built: it never will be, and what waits on it must stop.
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] const std::string& SceneName() const { return sceneName_; }

private:
    friend class SceneLoader;
    std::string sceneName_;
    std::unique_ptr<ScenePlan> plan_;
    float progress_ = 0.0f;
    bool prepared_ = false;
    bool done_ = false;
    bool failed_ = false;
};

// Loads scenes by name from the build list, at once or in the background.
class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    void SetSource(SceneSource* source) { source_ = source; }
    // Told of every load that fails (in the background or at once), with the scene and the
    // error, after it has been logged: the game decides where the player goes instead.
    using FailureHandler = std::function<void(const std::string& scene, const std::string& error)>;
    void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }
    [[nodiscard]] std::vector<std::string> BuildList() const;
    [[nodiscard]] bool HasScene(std::string_view name) const;

    // Replaces the current scene before the next frame. A name outside the build list, or a
    // scene whose data is bad, is logged and the current scene stays.
    void LoadScene(std::string_view name);
    // Starts a background load; the returned handle is polled once per frame.
    std::shared_ptr<const AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    // The name of the scene that is showing.
    [[nodiscard]] std::string ActiveSceneName() const;
    // Whether a load asked for has not yet replaced the scene.
    [[nodiscard]] bool IsLoading() const { return immediateRequest_.has_value() || (background_ && !background_->done_); }

    // Engine hooks. Advance a running background load by one slice (at the top of a frame);
    // returns the finished scene once its plan reported ready in an earlier frame.
    std::unique_ptr<Scene> AdvanceBackgroundLoad();
    // The immediate load requested during this frame, if any (plan run to the end at once).
    std::unique_ptr<Scene> TakeImmediateLoad();
    void MarkSwitched(const std::string& name);
    // Builds a scene at once (the first scene; tests). Throws SceneLoadError.
    std::unique_ptr<Scene> BuildNow(const std::string& name);
    // The source's findings on a built scene (SceneSource::CheckBuilt); none without a source.
    [[nodiscard]] std::vector<std::string> CheckBuilt(const Scene& scene) const {
        return source_ != nullptr ? source_->CheckBuilt(scene) : std::vector<std::string>{};
    }

private:
    Engine& engine_;
    SceneSource* source_ = nullptr;
    std::optional<std::string> immediateRequest_;
    std::shared_ptr<AsyncSceneLoad> background_;
    FailureHandler onFailure_;

    void Failed(const std::string& scene, const SceneLoadError& error);
};

}  // namespace platform
