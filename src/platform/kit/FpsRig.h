#pragma once

#include <stdexcept>
#include <string>

#include "platform/engine/Format.h"
#include "platform/engine/SceneNode.h"

namespace platform {

class Engine;
class FpsCamera;
class FpsRigEvents;

// The character kit as the rest of the game reaches it: the player object and its parts by
// name, and the reports to the level. The fight's own parts (the weapons, the player's health,
// the enemies) are the game's combat rules, built on these.
//
// Failures of the operations (no player, a part missing, a bad number) throw
// std::runtime_error or std::invalid_argument with a message saying what was asked and what
// the scene holds.
class FpsRig {
public:
    // Scene objects the kit is made of, by name.
    static constexpr const char* kPlayerName = "Player";
    static constexpr const char* kWeaponsName = "FPS Weapons";
    static constexpr const char* kCameraName = "FPS Camera";
    static constexpr const char* kPlayerPartName = "FPS Player";
    // The object whose component hears the kit's reports (an FpsRigEvents).
    static constexpr const char* kEventsObjectName = "GameController";

    FpsRig() = delete;

    // --- the player ---
    // The active object named "Player".
    [[nodiscard]] static SceneNode& FindPlayer(Engine& engine);
    // The component T on the player's child `childName`; `typeName` names T in the message.
    template <class T>
    [[nodiscard]] static T& PartOfPlayer(Engine& engine, const char* childName, const char* typeName) {
        SceneNode* child = FindPlayer(engine).FindChild(childName);
        if (child == nullptr) {
            throw std::runtime_error("the " + Quoted(kPlayerName) + " object has no child " + Quoted(childName));
        }
        T* part = child->GetComponent<T>();
        if (part == nullptr) throw std::runtime_error(Quoted(childName) + " carries no " + typeName);
        return *part;
    }
    // The look camera, on the player's child "FPS Camera".
    [[nodiscard]] static FpsCamera& Camera(Engine& engine);

    // --- reports to the level ---
    // The first component of the active "GameController" object that hears the kit, or null.
    [[nodiscard]] static FpsRigEvents* Events(Engine& engine);
    // Each delivers its report through Events, or writes one log line when nobody hears it.
    static void ReportNpcDeath(Engine& engine, const std::string& hitBody, float distance, SceneNode* killBy);
    static void ReportLevelFailed(Engine& engine);

    // Throws std::invalid_argument unless `distance` is finite and not negative: a kill distance
    // ends up in the lifetime record.
    static void RequireDistance(float distance);
};

}  // namespace platform
