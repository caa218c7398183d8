#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace testsupport {

// The shipped content's scenes as their files build them, with the game's own registry (a
// shipped scene must build with exactly the types the game has); no creation step runs, and a
// programmer error stops the test, as it stops a debug build. Use it as a test's fixture, or
// as a member of one that builds a scene up front.
class ShippedScenes {
public:
    ShippedScenes();

    // The shipped content folder.
    [[nodiscard]] static const std::filesystem::path& ContentDir();
    // The scene's objects as its file builds them.
    [[nodiscard]] std::unique_ptr<platform::Scene> Build(const std::string& name);

    // The one component of type T in the scene, active or not; a failure when there is not one.
    template <class T>
    static T& Only(const platform::Scene& scene) {
        std::vector<T*> found;
        for (const auto& root : scene.Roots()) root->GetComponentsInChildren(found, true);
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }

    platform::ComponentRegistry registry;
    std::unique_ptr<platform::SceneFileSource> source;
    platform::MemoryPrefsStore prefs;
    platform::Engine engine{prefs};
};

}  // namespace testsupport
