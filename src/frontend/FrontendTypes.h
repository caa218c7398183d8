#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the front end's component types for scene files: "Splash" (waitForSecond),
// "Loading" (loadingTopImage), "RotateThis" (SpeedOfRotation, Angles) and the menu-scene
// singleton "UpdateUI" with its widget fields and builders.
void RegisterFrontendTypes(platform::ComponentRegistry& registry);
