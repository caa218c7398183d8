#pragma once

#include <string>

namespace platform {

class SceneNode;

// What the character kit reports to the level. The level controller, a component on the scene
// object named "GameController", implements it; the kit finds it there (FpsRig::Events).
class FpsRigEvents {
public:
    virtual ~FpsRigEvents() = default;

    // An enemy died. hitBody names the body part that took the killing hit, maximumDistance is
    // the attacker's distance at that moment (0 where none was measured), killBy the attacking
    // object (the "Player" object for the player's kills), or null when nobody made the kill.
    virtual void NPCDie(const std::string& hitBody, float maximumDistance, SceneNode* killBy) = 0;
    // The player died.
    virtual void LevelFaild() = 0;

protected:
    FpsRigEvents() = default;
    FpsRigEvents(const FpsRigEvents&) = default;
    FpsRigEvents& operator=(const FpsRigEvents&) = default;
};

}  // namespace platform
