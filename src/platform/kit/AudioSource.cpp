/*
 * Plays the clip through the SoundPlayer service, looked up on each call; OnStart goes through
 * Play, so `enabled` governs both.
 */
#include "platform/kit/AudioSource.h"

#include "platform/engine/Engine.h"
#include "platform/sound/SoundPlayer.h"

namespace platform {

void AudioSource::Play() {
    if (!enabled) return;
    if (SoundPlayer* player = GetEngine().GetServices().Find<SoundPlayer>()) player->PlaySound(clip, volume, loop);
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

}  // namespace platform
