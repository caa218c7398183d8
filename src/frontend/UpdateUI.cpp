#include "frontend/UpdateUI.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"

namespace {

// The header's fixed total: the catalogue's stars are not counted.
constexpr const char* kStarsOutOf = "/105 ";

// A widget left unset on the scene object is skipped, so one gap does not blank the rest.
void Write(const platform::Ref<platform::UiText>& widget, std::string text) {
    if (platform::UiText* label = widget.Get()) label->text = std::move(text);
}

}  // namespace

void UpdateUI::GameMenuScreenUI() {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    Write(menuMedalText, platform::FormatInt(prefs.GetInt(StaticKey::Medal, 0)));
    Write(menuCashText, platform::FormatInt(prefs.GetInt(StaticKey::Cash, 0)));
    Write(menuStarsText, platform::FormatInt(prefs.GetInt(StaticKey::Star, 0)) + kStarsOutOf);
}
