#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneNode.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "support/CodePrefab.h"

namespace platform::test {

// Scenes built in code: each name maps to a function that fills a fresh Scene with objects and
// components. Every plan needs `slices` calls of Advance before it is ready, so that a
// background load spans several frames.
class CodeSceneSource final : public SceneSource {
public:
    using Builder = std::function<void(Engine&, Scene&)>;

    void Add(const std::string& name, Builder build) {
        if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
        builders_[name] = std::move(build);
    }
    void SetSlices(int slices) { slices_ = std::max(1, slices); }
    [[nodiscard]] int PlansMade() const { return plansMade_; }

    [[nodiscard]] std::vector<std::string> BuildList() const override { return order_; }
    std::unique_ptr<ScenePlan> Plan(Engine& engine, const std::string& name) override {
        auto it = builders_.find(name);
        if (it == builders_.end()) throw SceneLoadError("no builder for scene " + name);
        ++plansMade_;
        return std::make_unique<CodePlan>(engine, name, it->second, slices_);
    }

private:
    class CodePlan final : public ScenePlan {
    public:
        CodePlan(Engine& engine, const std::string& name, const Builder& build, int slices)
            : scene_(std::make_unique<Scene>(name)), slices_(slices) {
            build(engine, *scene_);
        }
        float Advance() override {
            done_ = std::min(done_ + 1, slices_);
            return static_cast<float>(done_) / static_cast<float>(slices_);
        }
        std::unique_ptr<Scene> Take() override { return std::move(scene_); }

    private:
        std::unique_ptr<Scene> scene_;
        int slices_;
        int done_ = 0;
    };

    std::vector<std::string> order_;
    std::map<std::string, Builder, std::less<>> builders_;
    int slices_ = 1;
    int plansMade_ = 0;
};

using testsupport::CodePrefab;

// A component that writes every engine call it gets to a shared journal ("a.create",
// "a.start", "a.update") and runs optional test code from its hooks.
class Probe : public Component {
public:
    Probe(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::function<void(Probe&)> onCreate;
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&, float)> onUpdate;
    int updates = 0;
    float lastDelta = -1.0f;

    [[nodiscard]] const std::string& Label() const { return label_; }
    void Note(const std::string& what) { journal_.push_back(label_ + "." + what); }

protected:
    void OnCreate() override {
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnStart() override {
        Note("start");
        if (onStart) onStart(*this);
    }
    void OnUpdate(float deltaTime) override {
        ++updates;
        lastDelta = deltaTime;
        Note("update");
        if (onUpdate) onUpdate(*this, deltaTime);
    }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

// Sets a flag when its memory is reclaimed, so that tests can see when that happens.
class Sentinel : public Component {
public:
    explicit Sentinel(std::function<void()> onFreed) : onFreed_(std::move(onFreed)) {}
    ~Sentinel() override {
        if (onFreed_) onFreed_();
    }

private:
    std::function<void()> onFreed_;
};

// An engine over an in-memory profile, fed by a CodeSceneSource; the clock is stepped by hand,
// one fixed headless step per Frames() frame. Table-driven tests make one per row. A test may
// hand in a profile of its own, which must outlive the world.
class TestWorld {
public:
    explicit TestWorld(PrefsStore* profile = nullptr) : engine(profile != nullptr ? *profile : prefs) {
        // Programmer errors stop the test, as they stop a debug build.
        engine.SetStopOnProgrammerError(true);
        engine.Loader().SetSource(&scenes);
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Registers a scene and loads it as the first scene of the build (creation steps included).
    void StartIn(const std::string& name, CodeSceneSource::Builder build) {
        scenes.Add(name, std::move(build));
        engine.LoadFirstScene();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame();
    }
    Probe& AddProbe(SceneNode& node, const std::string& label) { return node.AddComponent<Probe>(journal, label); }
    SceneNode& Root(Scene& scene, const std::string& name) { return scene.AddRoot(engine, name); }
    // Journal entries written since the previous call.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
    std::vector<std::string> TakeLog() { return engine.GetLog().Drain(); }

    std::vector<std::string> journal;
    CodeSceneSource scenes;
    MemoryPrefsStore prefs;
    Engine engine;
};

class EngineTest : public ::testing::Test, public TestWorld {};

using Lines = std::vector<std::string>;

}  // namespace platform::test
