#include "profile/GamePlayTime.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/SaturatingMath.h"
#include "profile/StaticKey.h"

// Only the registered instance gets here: a duplicate destroys its object on creation, so the
// timer is started once and never twice.
void GamePlayTime::OnStart() {
    InvokeRepeating([this] { UpdateGamePlayTime(); }, kFirstTickDelaySeconds, static_cast<float>(kStepSeconds));
}

void GamePlayTime::UpdateGamePlayTime() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    prefs.SetInt(StaticKey::GamePlayTime, SaturatingAdd(prefs.GetInt(StaticKey::GamePlayTime, 0), kStepSeconds));
}
