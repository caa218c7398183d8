/*
 * Puts a handle's questions to its player by id; a default handle, having no player, answers
 * false.
 */
#include "platform/sound/AudioHandle.h"

#include "platform/sound/SoundPlayer.h"

namespace platform {

bool AudioHandle::IsValid() const { return player_ != nullptr && player_->IsIssued(id_); }

bool AudioHandle::IsPlaying() const { return player_ != nullptr && player_->IsPlaying(id_); }

}  // namespace platform
