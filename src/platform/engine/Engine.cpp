#include "platform/engine/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "platform/prefs/PrefsStore.h"

namespace platform {

namespace {
// Slack, as a share of the span compared (at least one second), when accumulated frame steps
// are compared with a wait or a timer's next tick. Waits and intervals arrive as floats (0.1f
// is a little more than 0.1): six steps of 1/60 s must count as 0.1 s. Above float rounding
// (6e-8), far below a frame.
constexpr double kRelativeTimeSlack = 1e-7;

double TimeSlack(double span) { return kRelativeTimeSlack * std::max(1.0, span); }

// Whether a timer `elapsed` seconds along has reached its call at `nextAt` (never, when that is
// infinite).
bool IsDue(double elapsed, double nextAt) { return std::isfinite(nextAt) && elapsed + TimeSlack(nextAt) >= nextAt; }

// What a failed call threw, as one line of text, and whether it was a programmer error.
struct Failure {
    std::string reason;
    bool programmerError = false;
};

Failure Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::out_of_range& e) {
        return {e.what(), false};
    } catch (const std::invalid_argument& e) {
        return {e.what(), false};
    } catch (const std::logic_error& e) {
        return {e.what(), true};
    } catch (const std::exception& e) {
        return {e.what(), false};
    } catch (...) {
        // Not a std::exception: its type is all there is to say.
#ifdef __EMSCRIPTEN__
        // The browser build's exceptions (thrown through JavaScript) cannot tell their type.
        const std::type_info* type = nullptr;
#else
        const std::type_info* type = abi::__cxa_current_exception_type();
#endif
        if (type == nullptr) return {"an unknown exception", false};
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
        return {std::string("an exception of type ") + (status == 0 && name ? name.get() : type->name()), false};
    }
}

void CollectTree(const SceneNode& node, std::vector<Component*>& out, bool activeOnly) {
    if (activeOnly && !node.ActiveSelf()) return;
    for (const auto& c : node.Components()) out.push_back(c.get());
    for (const auto& child : node.Children()) CollectTree(*child, out, activeOnly);
}
}  // namespace

Engine::Engine(PrefsStore& prefs, std::uint64_t seed) : prefs_(prefs), random_(seed) {
    app_.SetRefusalLog([this](std::string_view line) { log_.Write(line); });
    frameComponents_.reserve(1024);
    updating_.reserve(1024);
    routines_.reserve(64);
    timers_.reserve(16);
}

Engine::~Engine() {
    // Coroutine frames first: they may hold references into the objects below.
    for (auto& slot : routines_) slot.handle.destroy();
    for (auto& slot : newRoutines_) slot.handle.destroy();
    routines_.clear();
    newRoutines_.clear();
    timers_.clear();
    newTimers_.clear();
    activeScene_.reset();
    persistentRoots_.clear();
    graveyard_.clear();
    deadScenes_.clear();
    // The shared objects last: the scenes' components may reach them while they go.
    services_.Clear();
}

void Engine::ReportFailure(std::string_view what, std::exception_ptr error) {
    const Failure failure = Describe(error);
    const std::string message = std::string(what) + " failed: " + failure.reason;
    if (!failure.programmerError) {
        log_.Write(message);
        return;
    }
    if (stopOnProgrammerError_) {
        // As an assertion stops: the message on the standard error, then abort. A test runs
        // in its own process (ctest runs each case alone), so the case fails with the message
        // and its state can be inspected in a debugger, where a test-framework failure would
        // let the game run on past the misuse.
        std::fprintf(stderr, "programmer error: %s\n", message.c_str());
        std::fflush(stderr);
        std::abort();
    }
    log_.Write("programmer error: " + message);
}

void Engine::AddFrameListener(std::function<void(double)> listener) { frameListeners_.push_back(std::move(listener)); }

void Engine::AddSceneChangedListener(std::function<void()> listener) {
    sceneChangedListeners_.push_back(std::move(listener));
}

// ---------------------------------------------------------------- frames

void Engine::AddFrameHold(Component& owner, std::function<bool()> held) {
    frameHolds_.push_back({Ref<Component>(&owner), std::move(held)});
}

bool Engine::AnyFrameHold() {
    // Holds whose owner is gone are dropped here (erase keeps the capacity: no allocation).
    std::erase_if(frameHolds_, [](const FrameHold& hold) { return hold.owner.IsNull(); });
    bool held = false;
    for (const FrameHold& hold : frameHolds_) {
        Guarded("frame hold", [&] { held = held || hold.held(); });
    }
    return held;
}

void Engine::Frame(double realStep) {
    inFrame_ = true;
    ++frameCount_;
    input_.BeginFrame();

    mainThread_.Drain([this](const std::function<void()>& work) { Guarded("main-loop work", work); });
    if (std::unique_ptr<Scene> loaded = loader_.AdvanceBackgroundLoad()) SwitchScene(std::move(loaded));
    // After the deliveries: an advert that opened in them holds the level from this frame on.
    clock_.SetHeld(AnyFrameHold());
    clock_.BeginFrame(realStep);

    RefreshFrameLists();
    RunStartSteps();
    RunUpdateSteps();
    RunTimers();
    RunRoutines();
    for (const auto& listener : frameListeners_) Guarded("frame listener", [&] { listener(realStep); });

    ApplyImmediateLoad();
    FreeDestroyed();
    CommitProfile();
    inFrame_ = false;
}

void Engine::EndInput() {
    ApplyImmediateLoad();
    FreeDestroyed();
    CommitProfile();
}

void Engine::CollectComponents(std::vector<Component*>& out, bool activeOnly) const {
    out.clear();
    for (const auto& root : persistentRoots_) CollectTree(*root, out, activeOnly);
    if (activeScene_) {
        for (const auto& root : activeScene_->Roots()) CollectTree(*root, out, activeOnly);
    }
}

void Engine::RefreshFrameLists() {
    if (!listsStale_) return;
    listsStale_ = false;
    CollectComponents(frameComponents_, true);
    waitingToStart_.clear();
    updating_.clear();
    for (Component* c : frameComponents_) (c->started_ ? updating_ : waitingToStart_).push_back(c);
}

void Engine::RunStartSteps() {
    // The list as it stood when the frame began: what a start step adds or wakes starts in the
    // next frame.
    bool anyStarted = false;
    for (std::size_t i = 0, n = waitingToStart_.size(); i < n; ++i) {
        Component* c = waitingToStart_[i];
        if (!c->IsAlive() || c->started_ || !c->created_ || !c->Node().ActiveInHierarchy()) continue;
        c->started_ = true;
        anyStarted = true;
        GuardedHook(*c, "OnStart", [c] { c->OnStart(); });
    }
    if (anyStarted) AfterStarts();
}

void Engine::AfterStarts() {
    updating_.clear();
    for (Component* c : frameComponents_) {
        if (c->IsAlive() && c->started_) updating_.push_back(c);
    }
    std::erase_if(waitingToStart_, [](const Component* c) { return !c->IsAlive() || c->started_; });
}

void Engine::RunUpdateSteps() {
    const float dt = clock_.DeltaTime();
    std::size_t i = 0;
    const std::size_t n = updating_.size();
    // While the tree stays as the list was built, every component in it is alive, started and
    // active: nothing is left to check.
    for (; i < n && !listsStale_; ++i) {
        Component* c = updating_[i];
        GuardedHook(*c, "OnUpdate", [c, dt] { c->OnUpdate(dt); });
    }
    // The tree changed: what was destroyed or deactivated gets no further call.
    for (; i < n; ++i) {
        Component* c = updating_[i];
        if (!c->IsAlive() || !c->Node().ActiveInHierarchy()) continue;
        GuardedHook(*c, "OnUpdate", [c, dt] { c->OnUpdate(dt); });
    }
}

void Engine::AddRepeatingTimer(Component& owner, std::function<void()> action, float firstDelay, float interval) {
    TimerSlot slot;
    slot.owner = &owner;
    slot.action = std::move(action);
    slot.nextAt = std::max(0.0f, firstDelay);
    slot.interval = interval;
    slot.addedInFrame = frameCount_;
    newTimers_.push_back(std::move(slot));
}

void Engine::RunTimers() {
    for (auto& slot : newTimers_) timers_.push_back(std::move(slot));
    newTimers_.clear();
    const double step = clock_.ScaledStep();
    for (auto& slot : timers_) {
        Component* owner = slot.owner.Get();
        if (owner == nullptr) continue;
        if (slot.addedInFrame != frameCount_) slot.elapsed += step;
        const auto due = [&slot] { return IsDue(slot.elapsed, slot.nextAt); };
        for (int calls = 0; due(); ++calls) {
            // A non-positive interval fires at most once a frame rather than looping forever.
            if (calls > 0 && slot.interval <= 0.0) break;
            if (calls == kMaxTimerCatchUp) {
                DropMissedCalls(slot, *owner, step);
                break;
            }
            // Counted, not compared: far enough from zero, adding the interval no longer moves
            // the next call, and only the count ends the loop.
            slot.nextAt += std::max(0.0, slot.interval);
            GuardedHook(*owner, "repeating timer", [&] { slot.action(); });
            if (!slot.owner) break;
        }
    }
    std::erase_if(timers_, [](const TimerSlot& slot) { return !slot.owner; });
}

void Engine::DropMissedCalls(TimerSlot& slot, Component& owner, double step) {
    // The next call is the first one of the rhythm after now. Where the time is so large that
    // no call can be placed after it (a step no longer adds to it), the timer stops with the
    // time: it is due never again.
    const double behind = slot.elapsed - slot.nextAt;
    const double missed = behind >= 0.0 ? std::floor(behind / slot.interval) + 1.0 : 0.0;
    slot.nextAt += missed * slot.interval;
    if (IsDue(slot.elapsed, slot.nextAt)) slot.nextAt = std::numeric_limits<double>::infinity();
    log_.Write(fmt::format("repeating timer of {} fell behind in a frame of {} s: {} calls made, {:.0f} calls dropped",
                           owner.TypeName(), step, kMaxTimerCatchUp, missed));
}

void Engine::AddRoutine(Component& owner, TimedRoutine routine) {
    RoutineSlot slot;
    slot.owner = &owner;
    slot.handle = routine.Release();
    if (!slot.handle) return;
    if (!Resume(slot)) return;
    newRoutines_.push_back(std::move(slot));
}

bool Engine::Resume(RoutineSlot& slot) {
    slot.handle.resume();
    auto& promise = slot.handle.promise();
    if (promise.error) {
        Component* owner = slot.owner.Get();
        ReportFailure((owner != nullptr ? owner->TypeName() : std::string("component")) + " routine", promise.error);
        promise.error = nullptr;
    }
    if (slot.handle.done()) {
        slot.handle.destroy();
        slot.handle = {};
        return false;
    }
    slot.suspendedInFrame = frameCount_;
    return true;
}

void Engine::RunRoutines() {
    for (auto& slot : newRoutines_) routines_.push_back(std::move(slot));
    newRoutines_.clear();
    const double step = clock_.ScaledStep();
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& slot = routines_[i];
        if (!slot.handle) continue;
        if (!slot.owner) {
            slot.handle.destroy();
            slot.handle = {};
            continue;
        }
        if (slot.suspendedInFrame == frameCount_) continue;  // a wait always lets one frame pass
        auto& promise = slot.handle.promise();
        if (promise.waitSeconds >= 0.0) {
            promise.waitSeconds -= step;
            if (promise.waitSeconds > TimeSlack(promise.waitLength)) continue;
        }
        // Resume may start new routines; they land in newRoutines_, so `slot` stays valid.
        Resume(slot);
    }
    std::erase_if(routines_, [](const RoutineSlot& slot) { return !slot.handle; });
}

void Engine::ApplyImmediateLoad() {
    if (std::unique_ptr<Scene> loaded = loader_.TakeImmediateLoad()) SwitchScene(std::move(loaded));
}

void Engine::FreeDestroyed() {
    // Routines of destroyed owners end first: their frames' locals may still point into the
    // objects about to be freed.
    auto endOrphans = [](std::vector<RoutineSlot>& slots) {
        std::erase_if(slots, [](RoutineSlot& slot) {
            if (!slot.handle || slot.owner) return false;
            slot.handle.destroy();
            return true;
        });
    };
    endOrphans(routines_);
    endOrphans(newRoutines_);
    graveyard_.clear();
    deadScenes_.clear();
}

void Engine::CommitProfile() {
    if (!prefs_.HasPendingWrites()) return;
    const bool ok = prefs_.Commit();
    if (!ok && lastCommitOk_) log_.Write("profile writes could not be stored; they are kept and retried every frame");
    lastCommitOk_ = ok;
}

// ---------------------------------------------------------------- scenes and objects

void Engine::LoadFirstScene() {
    const auto list = loader_.BuildList();
    if (list.empty()) throw SceneLoadError("the build list names no scene");
    SwitchScene(loader_.BuildNow(list.front()));
}

void Engine::SwitchScene(std::unique_ptr<Scene> scene) {
    MarkTreeChanged();
    if (activeScene_) {
        for (const auto& root : activeScene_->Roots()) root->MarkTreeDead();
        deadScenes_.push_back(std::move(activeScene_));
    }
    activeScene_ = std::move(scene);
    loader_.MarkSwitched(activeScene_->Name());
    // Designer data left out is reported here, once the scene is built and before any creation
    // step can trip over it, for a scene from a file or built by code alike.
    Guarded("scene check", [this] {
        for (const std::string& line : loader_.CheckBuilt(*activeScene_)) log_.Write(line);
    });
    for (const auto& listener : sceneChangedListeners_) Guarded("scene change listener", listener);
    // Roots may move to the persistent objects during their creation step: walk a copy.
    std::vector<SceneNode*> roots;
    roots.reserve(activeScene_->Roots().size());
    for (const auto& root : activeScene_->Roots()) roots.push_back(root.get());
    std::vector<Component*> components;
    for (SceneNode* root : roots) CollectTree(*root, components, false);
    for (Component* c : components) {
        if (!c->IsAlive() || c->created_) continue;
        c->created_ = true;
        GuardedHook(*c, "OnCreate", [c] { c->OnCreate(); });
    }
}

void Engine::RunCreationSteps(SceneNode& root) {
    std::vector<Component*> components;
    CollectTree(root, components, false);
    for (Component* c : components) {
        if (!c->IsAlive() || c->created_) continue;
        c->created_ = true;
        GuardedHook(*c, "OnCreate", [c] { c->OnCreate(); });
    }
}

SceneNode* Engine::Find(std::string_view name) const {
    if (activeScene_) {
        for (const auto& root : activeScene_->Roots()) {
            if (SceneNode* found = root->FindActiveInTree(name)) return found;
        }
    }
    for (const auto& root : persistentRoots_) {
        if (SceneNode* found = root->FindActiveInTree(name)) return found;
    }
    return nullptr;
}

SceneNode* Engine::FindByPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto search = [&](const std::vector<std::unique_ptr<SceneNode>>& roots) -> SceneNode* {
        for (const auto& root : roots) {
            if (root->Name() != rootName) continue;
            if (SceneNode* found = root->FindPath(rest)) return found;
        }
        return nullptr;
    };
    if (activeScene_) {
        if (SceneNode* found = search(activeScene_->Roots())) return found;
    }
    return search(persistentRoots_);
}

void Engine::MakePersistent(SceneNode& node) {
    if (!node.IsAlive()) return;
    std::unique_ptr<SceneNode> owned;
    if (node.parent_ != nullptr) {
        owned = node.parent_->DetachChild(node);
    } else if (node.scene_ != nullptr) {
        owned = node.scene_->DetachRoot(node);
    }
    if (!owned) return;  // already persistent
    persistentRoots_.push_back(std::move(owned));
    MarkTreeChanged();
}

void Engine::Destroy(SceneNode& node) {
    if (!node.IsAlive()) return;
    MarkTreeChanged();
    node.MarkTreeDead();
    std::unique_ptr<SceneNode> owned;
    if (node.parent_ != nullptr) {
        owned = node.parent_->DetachChild(node);
    } else if (node.scene_ != nullptr) {
        owned = node.scene_->DetachRoot(node);
    } else {
        auto it = std::find_if(persistentRoots_.begin(), persistentRoots_.end(),
                               [&](const auto& root) { return root.get() == &node; });
        if (it != persistentRoots_.end()) {
            owned = std::move(*it);
            persistentRoots_.erase(it);
        }
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

SceneNode& Engine::Instantiate(const Prefab& prefab, SceneNode& parent) {
    std::unique_ptr<SceneNode> copy = prefab.Build(*this);
    SceneNode& node = *copy;
    parent.children_.push_back(std::move(copy));
    node.AttachTo(&parent);
    RunCreationSteps(node);
    return node;
}

void Engine::ForEachComponent(const std::function<void(Component&)>& visit) const {
    std::vector<Component*> all;
    CollectComponents(all, false);
    for (Component* c : all) {
        if (c->IsAlive()) visit(*c);
    }
}

}  // namespace platform
