/*
 * Provides sample component types and a fixture with a scratch folder, a registry and an engine,
 * for tests that load scenes from files or build them in code. For a file, a test writes the build
 * list and the scene, calls Source to connect the folder to the engine's loader, then Load to
 * build and enter the scene, and At to reach objects by path. Source has to come before Load
 * unless the test sets a source itself. Some state of the sample types is static, and the
 * fixture's constructor resets it for every test.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/content/WidgetTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/ui/UiText.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "support/ScratchDir.h"

namespace contenttest {

using platform::Color;
using platform::Component;
using platform::Ref;
using platform::SceneNode;
using platform::Vec3;

// The order matters: Light is 0 and Heavy is 1, and the tests look names up by these numbers.
enum class Kind { Light, Heavy };

// Registered as a record and not as a component, so it appears as a value inside a field, as in
// Probe's `levels`.
struct Level {
    std::string name;
    int reward = 0;
    Kind kind = Kind::Light;
    Ref<SceneNode> spawn;
};

// A component with one field of every kind and methods of every argument kind; it records
// what was called on it and counts creation steps.
class Probe : public Component {
public:
    // Shared by all Probes, so it counts creation steps across every scene of a test.
    static inline int created = 0;

    int hp = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    Color tint{};
    Vec3 offset{};
    platform::Sprite icon;
    Kind kind = Kind::Light;
    Ref<SceneNode> target;
    Ref<platform::UiText> title;
    std::vector<int> numbers;
    std::vector<Ref<SceneNode>> nodes;
    std::vector<Level> levels;
    std::shared_ptr<const platform::Prefab> entry;

    // Left out of the registration below, so it is not a field that the registry can find by name.
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + platform::FormatFloat(f)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Choose(Kind k) { calls.push_back(k == Kind::Heavy ? "Choose Heavy" : "Choose Light"); }

protected:
    void OnCreate() override { ++created; }
};

// A type with a registered instance, as the game's singletons have.
class Boss : public Component {
public:
    // Set by hand in a test. While it is null, the registry falls back to the first Boss it finds
    // alive.
    static inline Boss* registered = nullptr;
    // The engine is ignored: whichever one asks gets the same pointer.
    static Boss* Instance(const platform::Engine&) { return registered; }
    int pings = 0;
    void Ping() { ++pings; }
};

// Call it once per registry, since registering a component type again throws; the fixture has
// already done so for registry_.
inline void RegisterTestTypes(platform::ComponentRegistry& registry) {
    platform::RegisterWidgetTypes(registry);
    registry.Enum<Kind>("Kind", {{"Light", Kind::Light}, {"Heavy", Kind::Heavy}});
    registry.Record<Level>("Level")
        .Field("name", &Level::name)
        .Field("reward", &Level::reward)
        .Field("kind", &Level::kind)
        .Field("spawn", &Level::spawn);
    registry.Component<Probe>("Probe")
        .Field("hp", &Probe::hp)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("tint", &Probe::tint)
        .Field("offset", &Probe::offset)
        .Field("icon", &Probe::icon)
        .Field("kind", &Probe::kind)
        .Field("target", &Probe::target)
        .Field("title", &Probe::title)
        .Field("numbers", &Probe::numbers)
        .Field("nodes", &Probe::nodes)
        .Field("levels", &Probe::levels)
        .Field("entry", &Probe::entry)
        .Method("Ping", &Probe::Ping)
        .Method("Add", &Probe::Add)
        .Method("Scale", &Probe::Scale)
        .Method("Say", &Probe::Say)
        .Method("Choose", &Probe::Choose);
    // Instance gives the registry a function to ask for the registered boss before it searches for
    // one.
    registry.Component<Boss>("Boss").Instance(&Boss::Instance).Method("Ping", &Boss::Ping);
}

// A content folder in a fresh temporary directory, an engine and a registry of test types.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        // An output stream does not create missing folders, so WriteScene relies on this one.
        std::filesystem::create_directories(dir_ / "scenes");
        RegisterTestTypes(registry_);
        // Programmer errors stop the test, as they stop a debug build.
        engine_.SetStopOnProgrammerError(true);
        Probe::created = 0;
        Boss::registered = nullptr;
    }

    // Replaces a file that already exists. Binary mode keeps line ends from being translated, so
    // the file holds exactly the bytes of the text.
    void WriteFile(const std::filesystem::path& relative, const std::string& text) const {
        std::ofstream out(dir_ / relative, std::ios::binary);
        out << text;
    }
    void WriteScene(const std::string& name, const std::string& text) const {
        WriteFile("scenes/" + name + ".json", text);
    }
    void WriteBuildList(const std::vector<std::string>& scenes) const {
        std::string text = "{\"scenes\": [";
        // The separator goes before every name but the first: S and T give {"scenes": ["S", "T"]},
        // and an empty list gives {"scenes": []}. Names are not escaped, so they must not contain
        // quotes or backslashes.
        for (std::size_t i = 0; i < scenes.size(); ++i) text += (i > 0 ? ", \"" : "\"") + scenes[i] + "\"";
        WriteFile("build.json", text + "]}");
    }
    // The source over the folder, wired into the engine's loader.
    platform::SceneFileSource& Source() {
        source_ = std::make_unique<platform::SceneFileSource>(dir_.Path(), registry_);
        engine_.Loader().SetSource(source_.get());
        return *source_;
    }
    // Builds a scene and makes it the engine's scene (creation steps run).
    platform::Scene& Load(const std::string& name) {
        engine_.SwitchScene(engine_.Loader().BuildNow(name));
        return *engine_.ActiveScene();
    }
    // Throws instead of returning null, so a wrong path ends the test with a message that names
    // it.
    SceneNode& At(const std::string& path) const {
        SceneNode* node = engine_.FindByPath(path);
        if (node == nullptr) throw std::runtime_error("no object at " + path);
        return *node;
    }

    testsupport::ScratchDir dir_{"content"};
    platform::ComponentRegistry registry_;
    platform::MemoryPrefsStore prefs_;
    // Must stay below prefs_, which it is constructed with: members are initialised in the order
    // of declaration and destroyed in reverse.
    platform::Engine engine_{prefs_};
    std::unique_ptr<platform::SceneFileSource> source_;
};

}  // namespace contenttest
