#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the front end's component types for scene files: "Splash" (waitForSecond),
// "Loading" (loadingTopImage), "RotateThis" (SpeedOfRotation, Angles), the menu-scene
// singleton "UpdateUI" with its widget fields and builders, "Menu" with its screens and
// handlers, "HotGames" and the menu lists' grid "MenuListLayout".
void RegisterFrontendTypes(platform::ComponentRegistry& registry);
