#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the profile's component types for scene files: "GameEconomy" (its operations that
// take one amount are callable by name), "GamePlayTime" and "CreatePlayerPrefab".
void RegisterProfileTypes(platform::ComponentRegistry& registry);
