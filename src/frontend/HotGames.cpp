/*
 * Draws a promotion entry, stores its index in the preferences and shows its picture; a later
 * press reads the index back and opens that entry's link. The stored index is the only tie between
 * draw and press, so both have to look at the same list.
 */
#include "frontend/HotGames.h"

#include <string>

#include "catalogue/CheckedAt.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiImage.h"
#include "profile/StaticKey.h"

namespace {

// An icon that is not set is skipped, so a slot may have just one.
void ShowPicture(const platform::Ref<platform::UiImage>& icon, const platform::Sprite& picture) {
    if (platform::UiImage* image = icon.Get()) image->sprite = picture.name;
}

}  // namespace

void HotGames::UpdateHotGame() {
    platform::Engine& engine = GetEngine();
    if (hotGames.empty()) {
        // Nothing to promote: the stored index of another slot is left as it is.
        engine.GetLog().Write("HotGames on " + Node().Name() + ": no promotion entries in hotGames");
        return;
    }
    // The size is the excluded bound: three entries give 0, 1 or 2.
    const int drawn = engine.GetRandom().Range(0, static_cast<int>(hotGames.size()));
    engine.Prefs().SetInt(StaticKey::HotGameAdNo, drawn);
    const hotGameData::HotGameInformation& entry = CheckedAt(hotGames, drawn, "promotion entry", "promotion entries");
    ShowPicture(menuHotGameIcon, entry.image);
    ShowPicture(exitHotGameIcon, entry.image);
}

void HotGames::GoToHotGameLink() {
    platform::Engine& engine = GetEngine();
    const int stored = engine.Prefs().GetInt(StaticKey::HotGameAdNo, 0);
    // The list of the first slot found, whichever button was pressed.
    const HotGames* first = engine.FindComponent<HotGames>();
    // Falls back to this slot's own list when the search finds none.
    if (first == nullptr) first = this;
    engine.App().OpenURL(CheckedAt(first->hotGames, stored, "promotion entry", "promotion entries").url);
}
