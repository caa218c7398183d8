#pragma once

namespace platform {

class SoundPlayer;

// The id returned when nothing was played (an empty clip). Never issued to an audio.
inline constexpr int kNoAudioId = 0;

// A copyable reference to one audio by id. It owns nothing and never dangles on the
// audio: once the audio ends the handle simply reports not playing. It does point at its
// SoundPlayer, which the application keeps alive longer than every holder of a handle.
class AudioHandle {
public:
    AudioHandle() = default;
    AudioHandle(const SoundPlayer* player, int id) : player_(player), id_(id) {}

    [[nodiscard]] int Id() const { return id_; }
    // True when the id was issued by the player (whether or not it still plays).
    [[nodiscard]] bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    // True while the audio plays; see SoundPlayer::IsPlaying for the rule.
    [[nodiscard]] bool IsPlaying() const;

    friend bool operator==(const AudioHandle&, const AudioHandle&) = default;

private:
    const SoundPlayer* player_ = nullptr;
    int id_ = kNoAudioId;
};

}  // namespace platform
