#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers "AudioClipFiles" for scene files: its singleton instance, the audio ids and handles
// it records (readable by the console), and its operations callable by buttons.
void RegisterAudioTypes(platform::ComponentRegistry& registry);
