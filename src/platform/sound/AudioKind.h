#pragma once

#include <array>
#include <string_view>

namespace platform {

// The three kinds of audio; each has its own global volume.
enum class AudioKind {
    Music,    // background and chapter music: one track at a time, cross-faded
    Sound,    // in-level sound effects; they end with their scene
    UISound,  // button clicks and other interface sounds; they survive scene changes
};

inline constexpr std::array<AudioKind, 3> kAllAudioKinds{AudioKind::Music, AudioKind::Sound,
                                                         AudioKind::UISound};

// Lower-case name for logs and the automation console: "music", "sound", "ui".
[[nodiscard]] constexpr std::string_view AudioKindName(AudioKind kind) {
    switch (kind) {
        case AudioKind::Music: return "music";
        case AudioKind::Sound: return "sound";
        case AudioKind::UISound: return "ui";
    }
    return "?";
}

}  // namespace platform
