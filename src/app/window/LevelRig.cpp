#include "app/window/LevelRig.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/FpsWeapons.h"

std::optional<LevelRig> LevelRig::Find(const platform::Engine& engine) {
    const platform::Scene* scene = engine.ActiveScene();
    if (scene == nullptr) return std::nullopt;
    platform::SceneNode* player = nullptr;
    for (const auto& root : scene->Roots()) {
        if ((player = root->FindActiveInTree(platform::FpsRig::kPlayerName)) != nullptr) break;
    }
    if (player == nullptr) return std::nullopt;
    platform::SceneNode* weaponsNode = player->FindChild(platform::FpsRig::kWeaponsName);
    auto* weapons = weaponsNode != nullptr ? weaponsNode->GetComponent<platform::FpsWeapons>() : nullptr;
    if (weapons == nullptr) return std::nullopt;
    LevelRig rig;
    rig.player = player;
    rig.weapons = weapons;
    if (platform::SceneNode* camera = player->FindChild(platform::FpsRig::kCameraName)) {
        rig.camera = camera->GetComponent<platform::FpsCamera>();
    }
    if (platform::SceneNode* part = player->FindChild(platform::FpsRig::kPlayerPartName)) {
        rig.playerPart = part->GetComponent<platform::FpsPlayer>();
    }
    return rig;
}

float LevelRig::Yaw() const {
    // The camera turns within the player object, which the level may have turned to face its
    // enemies: the view's heading is both.
    float yaw = camera != nullptr ? camera->yaw : 0.0f;
    for (const platform::SceneNode* n = player; n != nullptr; n = n->Parent()) yaw += n->rotation.y;
    return yaw;
}
float LevelRig::Pitch() const { return camera != nullptr ? camera->pitch : 0.0f; }

platform::Vec3 LevelRig::WorldPosition(const platform::SceneNode& node) {
    platform::Vec3 sum{};
    for (const platform::SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        sum.x += n->position.x;
        sum.y += n->position.y;
        sum.z += n->position.z;
    }
    return sum;
}

platform::Vec3 LevelRig::Eye() const {
    platform::Vec3 eye = WorldPosition(*player);
    const platform::Vec3 offset = camera != nullptr ? camera->Node().position : platform::Vec3{};
    eye.x += offset.x;
    eye.y += offset.y == 0.0f ? kDefaultEyeHeight : offset.y;
    eye.z += offset.z;
    return eye;
}

platform::Vec3 LevelRig::Forward() const {
    const double yaw = Yaw() * std::numbers::pi / 180.0;
    const double pitch = Pitch() * std::numbers::pi / 180.0;
    return {static_cast<float>(std::sin(yaw) * std::cos(pitch)), static_cast<float>(std::sin(pitch)),
            static_cast<float>(std::cos(yaw) * std::cos(pitch))};
}
