#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/PlayerView.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace kittest {

// The player object as the kit lays it out, built in code:
//   World                a root a test may turn or move
//     Player             at the origin facing +z
//       FPS Camera       FpsCamera (sensitivity 5), at eye height 1.6
// No frame has run.
class KitBody {
public:
    KitBody() : engine(prefs) {
        engine.SetStopOnProgrammerError(true);
        auto scene = std::make_unique<platform::Scene>("Body");
        world = &scene->AddRoot(engine, "World");
        player = &world->AddChild("Player");
        platform::SceneNode& cameraNode = player->AddChild("FPS Camera");
        cameraNode.position = {0.0f, 1.6f, 0.0f};
        camera = &cameraNode.AddComponent<platform::FpsCamera>();
        engine.SwitchScene(std::move(scene));
    }

    [[nodiscard]] platform::PlayerView View() const { return {*player, camera}; }

    platform::MemoryPrefsStore prefs;
    platform::Engine engine;
    platform::SceneNode* world = nullptr;
    platform::SceneNode* player = nullptr;
    platform::FpsCamera* camera = nullptr;
};

}  // namespace kittest
