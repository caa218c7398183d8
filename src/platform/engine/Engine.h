#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "platform/engine/AppServices.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Services.h"
#include "platform/engine/TimedRoutine.h"

namespace platform {

class PrefsStore;

// The engine: owns the scenes, the persistent objects and the frame loop, and offers the
// platform services to the components.
//
// One frame, in this order:
//   1. deliver work posted to the main loop (ads callbacks) and finish a background load whose
//      scene was prepared in an earlier frame (the new scene's creation steps run here); then
//      the clock starts the frame, held if a frame hold asks it to
//   2. the before-first-frame step of every active component not yet started
//   3. the every-frame step of every active component: persistent objects first, then the
//      scene's, in tree order
//   4. repeating timers, then routines
//   5. an immediate scene load requested during the frame replaces the scene
//   6. destroyed objects are freed (here, so that nothing running in this frame can still be
//      holding one)
//   7. the frame's profile writes are committed together
// Every hook, handler and routine step is guarded: an exception abandons that one call and
// writes one line to the log; a programmer error stops a debug build (see ReportFailure).
class Engine {
public:
    explicit Engine(PrefsStore& prefs, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] GameClock& Clock() { return clock_; }
    [[nodiscard]] Log& GetLog() { return log_; }
    [[nodiscard]] Random& GetRandom() { return random_; }
    [[nodiscard]] AppServices& App() { return app_; }
    [[nodiscard]] Input& GetInput() { return input_; }
    [[nodiscard]] SceneLoader& Loader() { return loader_; }
    [[nodiscard]] PrefsStore& Prefs() { return prefs_; }
    // The engine's shared objects by type: the application's services, the singletons' instances
    // and the engine's own derived data (see Services).
    [[nodiscard]] Services& GetServices() { return services_; }
    [[nodiscard]] const Services& GetServices() const { return services_; }
    [[nodiscard]] MainThreadQueue& MainThread() { return mainThread_; }

    // --- frames ---
    void Frame(double realStep = GameClock::kHeadlessStep);
    // Ends one input handled between frames (a click, a console command): an immediate scene
    // load it asked for takes effect and its profile writes are committed together.
    void EndInput();
    [[nodiscard]] std::uint64_t FrameCount() const { return frameCount_; }
    // False when the last commit of profile writes failed (they stay pending).
    [[nodiscard]] bool LastCommitSucceeded() const { return lastCommitOk_; }
    // Called every frame with the real step (audio, the ads network), after the timers.
    void AddFrameListener(std::function<void(double realStep)> listener);
    // Called after every scene switch (audio ends non-persistent music).
    void AddSceneChangedListener(std::function<void()> listener);
    // While `held` answers true at the start of a frame, the clock stands still for that frame
    // (see GameClock::SetHeld). The hold ends with its owner's object.
    void AddFrameHold(Component& owner, std::function<bool()> held);

    // --- scenes and objects ---
    [[nodiscard]] Scene* ActiveScene() const { return activeScene_.get(); }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneNode>>& PersistentRoots() const {
        return persistentRoots_;
    }
    // Loads the first scene of the build list, creation steps included. Throws SceneLoadError.
    void LoadFirstScene();
    // Replaces the current scene with `scene` now; the old scene's objects are destroyed. What
    // the scene source finds left out of the new scene (SceneSource::CheckBuilt) is logged, then
    // the new scene's creation steps run.
    void SwitchScene(std::unique_ptr<Scene> scene);

    // Scene-wide lookup of an active object by name: the scene first, then persistent objects.
    [[nodiscard]] SceneNode* Find(std::string_view name) const;
    // A `/Root/child/...` path from a root object of the loaded scenes (active or not).
    [[nodiscard]] SceneNode* FindByPath(std::string_view path) const;
    // Moves the object, with its children, to the persistent objects: a root leaves its scene,
    // a child leaves its parent.
    void MakePersistent(SceneNode& node);
    // Detaches the object at once; it and its components get no further call and its memory
    // is freed at the end of the frame.
    void Destroy(SceneNode& node);
    // A copy of the template appended under `parent` (keeping its local layout); its
    // components' creation steps run before this returns.
    SceneNode& Instantiate(const Prefab& prefab, SceneNode& parent);
    // Runs the creation step of every component of the tree not yet created (tree order).
    void RunCreationSteps(SceneNode& root);

    // Changes whenever the tree does (an object activated, deactivated, added, moved, given a
    // component or destroyed, or the scene switched): what lays objects out by the tree can
    // tell that it has nothing to do.
    [[nodiscard]] std::uint64_t TreeVersion() const { return treeVersion_; }

    // Every live component in frame order (persistent objects first, then the scene's).
    void ForEachComponent(const std::function<void(Component&)>& visit) const;
    template <class T>
    [[nodiscard]] T* FindComponent() const {
        T* found = nullptr;
        ForEachComponent([&](Component& c) {
            if (found == nullptr) found = dynamic_cast<T*>(&c);
        });
        return found;
    }

    // --- UI ---
    // The UI's currently selected object: the button that a click went to.
    [[nodiscard]] SceneNode* SelectedObject() const { return selected_.Get(); }
    void SetSelectedObject(SceneNode* node) { selected_ = node; }

    // Runs `call` guarded: an exception is logged as one line naming `what` and swallowed (but
    // see ReportFailure for a programmer error). Returns false when the call threw.
    template <class F>
    bool Guarded(std::string_view what, F&& call) {
        try {
            call();
            return true;
        } catch (...) {
            ReportFailure(what, std::current_exception());
            return false;
        }
    }
    // Reports an exception out of a guarded call as one log line, "<what> failed: <reason>".
    // A std::logic_error (other than std::out_of_range and std::invalid_argument, which report a
    // value from data or input: an index outside the catalogue, a bad console argument) is a
    // programmer error, a misuse such as asking for a service never provided: it stops the
    // program with its message when StopsOnProgrammerError(), else it is logged as
    // "programmer error: <what> failed: <reason>" and the game goes on.
    void ReportFailure(std::string_view what, std::exception_ptr error);
    // Whether a programmer error stops the program: by default in a debug build only; the test
    // fixtures turn it on, since the tests run in release builds too.
    [[nodiscard]] bool StopsOnProgrammerError() const { return stopOnProgrammerError_; }
    void SetStopOnProgrammerError(bool stop) { stopOnProgrammerError_ = stop; }

    // Calls a repeating timer makes in one frame to catch up; a frame longer than this many of
    // its intervals (only a step no front end makes: a damaged recording's) drops the rest,
    // with a log line, and the timer goes on in its rhythm.
    static constexpr int kMaxTimerCatchUp = 1000;

    // --- used by Component ---
    void AddRoutine(Component& owner, TimedRoutine routine);
    void AddRepeatingTimer(Component& owner, std::function<void()> action, float firstDelay, float interval);

private:
    struct RoutineSlot {
        Ref<Component> owner;
        TimedRoutine::Handle handle;
        std::uint64_t suspendedInFrame = 0;
    };
    struct TimerSlot {
        Ref<Component> owner;
        std::function<void()> action;
        double elapsed = 0.0;
        double nextAt = 0.0;
        double interval = 0.0;
        std::uint64_t addedInFrame = 0;
    };

    friend class SceneNode;

    template <class F>
    void GuardedHook(Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (...) {
            ReportFailure(component.TypeName() + "." + hook, std::current_exception());
        }
    }
    void CollectComponents(std::vector<Component*>& out, bool activeOnly) const;
    // An object was activated, deactivated, added, moved, given a component or destroyed, or
    // the scene changed: the frame's lists are built again before they are next used, and the
    // every-frame steps under way check each component from here on.
    void MarkTreeChanged() {
        listsStale_ = true;
        ++treeVersion_;
    }
    // Builds the frame's lists again if the tree changed since they were built.
    void RefreshFrameLists();
    // After start steps ran: the started join the every-frame list, in the order of the tree.
    void AfterStarts();
    void RunStartSteps();
    void RunUpdateSteps();
    void RunTimers();
    // After kMaxTimerCatchUp calls in a frame of `step` seconds: moves the timer's next call past
    // the time now and logs how many were dropped.
    void DropMissedCalls(TimerSlot& slot, Component& owner, double step);
    void RunRoutines();
    // Resumes one routine; returns false when it has finished.
    bool Resume(RoutineSlot& slot);
    void ApplyImmediateLoad();
    [[nodiscard]] bool AnyFrameHold();
    void CommitProfile();
    void FreeDestroyed();

    PrefsStore& prefs_;
    GameClock clock_;
    Log log_;
    Random random_;
    AppServices app_;
    Input input_;
    SceneLoader loader_{*this};
    Services services_;
    MainThreadQueue mainThread_;

    std::unique_ptr<Scene> activeScene_;
    std::vector<std::unique_ptr<SceneNode>> persistentRoots_;
    std::vector<std::unique_ptr<SceneNode>> graveyard_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;
    std::vector<RoutineSlot> routines_;
    std::vector<RoutineSlot> newRoutines_;
    std::vector<TimerSlot> timers_;
    std::vector<TimerSlot> newTimers_;
    // Every component of the active objects in frame order, as last built (see MarkTreeChanged),
    // and the two lists the frame runs: those waiting for their first frame, and those started.
    // Kept from frame to frame and built again only when the tree changes, reusing their
    // memory: a steady frame walks no tree and allocates nothing.
    std::vector<Component*> frameComponents_;
    std::vector<Component*> waitingToStart_;
    std::vector<Component*> updating_;
    bool listsStale_ = true;
    std::uint64_t treeVersion_ = 0;
    std::vector<std::function<void(double)>> frameListeners_;
    std::vector<std::function<void()>> sceneChangedListeners_;
    struct FrameHold {
        Ref<Component> owner;
        std::function<bool()> held;
    };
    std::vector<FrameHold> frameHolds_;
    Ref<SceneNode> selected_;
    std::uint64_t frameCount_ = 0;
    bool inFrame_ = false;
    bool lastCommitOk_ = true;
#ifdef NDEBUG
    bool stopOnProgrammerError_ = false;
#else
    bool stopOnProgrammerError_ = true;
#endif
};

}  // namespace platform
