#pragma once

namespace platform {

class ComponentRegistry;

// Registers the character kit's components for scene files, with their designer fields:
//   FpsCamera      {sensitivity (0 or more), yaw, pitch}
//   BodyPart       {partName}
//   SolidPiece     {shape (Box, Ramp), material}
//   SceneLook      {materials [{name, color}], sky, fog, fogStart, fogEnd (0 or more)}
//   AudioSource    {clip, enabled, volume (0..1), loop, playOnStart}; method Play
// The fight's components (the enemies, the weapons, the player's controller) are registered by the
// game's combat rules, which build on these.
void RegisterKitTypes(ComponentRegistry& registry);

}  // namespace platform
