/*
 * Gathers the player's parts from the active scene by node name and component type, then answers
 * view questions by passing them to the controller. Find fills in a rig only when both controller
 * and weapon set exist, so its callers use those two without a null check.
 */
#include "app/window/LevelRig.h"

#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "platform/engine/Engine.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRig.h"

std::optional<LevelRig> LevelRig::Find(const platform::Engine& engine) {
    const platform::Scene* scene = engine.ActiveScene();
    if (scene == nullptr) return std::nullopt;
    platform::SceneNode* player = nullptr;
    for (const auto& root : scene->Roots()) {
        // The first root with a match wins; if none matches, player ends up null.
        if ((player = root->FindActiveInTree(platform::FpsRig::kPlayerName)) != nullptr) break;
    }
    if (player == nullptr) return std::nullopt;
    auto* controller = player->GetComponent<combat::PlayerController>();
    platform::SceneNode* weaponsNode = player->FindChild(platform::FpsRig::kWeaponsName);
    auto* weapons = weaponsNode != nullptr ? weaponsNode->GetComponent<combat::FpsWeapons>() : nullptr;
    if (controller == nullptr || weapons == nullptr) return std::nullopt;
    LevelRig rig;
    rig.player = player;
    rig.controller = controller;
    rig.weapons = weapons;
    // Camera and player part are optional: a missing node or component leaves the pointer null and
    // the rig still counts as found.
    if (platform::SceneNode* camera = player->FindChild(platform::FpsRig::kCameraName)) {
        rig.camera = camera->GetComponent<platform::FpsCamera>();
    }
    if (platform::SceneNode* part = player->FindChild(platform::FpsRig::kPlayerPartName)) {
        rig.playerPart = part->GetComponent<combat::FpsPlayer>();
    }
    return rig;
}

float LevelRig::Yaw() const { return controller->ViewYaw(); }
float LevelRig::Pitch() const { return controller->ViewPitch(); }
platform::Vec3 LevelRig::Eye() const { return controller->Eye(); }
platform::Vec3 LevelRig::Forward() const { return controller->Forward(); }
