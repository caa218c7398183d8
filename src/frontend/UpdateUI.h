#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Singleton.h"

namespace platform {
class UiText;
}

// The menu scene's screen filler: one builder per menu screen, each rewriting every widget it
// owns from the profile (and the catalogue) each time it runs. It keeps no state beyond the
// widget references set on its scene object. A menu-scene singleton: registered on creation
// when no live instance is, gone with its menu scene.
//
// Each subsystem's builder and the widgets it writes sit in a section of their own here and
// in a source file of that subsystem's folder.
class UpdateUI : public platform::SceneSingleton<UpdateUI> {
public:
    // --- main menu header (frontend/UpdateUI.cpp) ---
    platform::Ref<platform::UiText> menuMedalText;
    platform::Ref<platform::UiText> menuCashText;
    platform::Ref<platform::UiText> menuStarsText;
    platform::Ref<platform::SceneNode> menuClaimReward;  // shown while quest rewards wait
    platform::Ref<platform::UiText> menuClaimRewardText;

    // Medals, cash and stars out of the fixed "/105 ".
    void GameMenuScreenUI();
};
