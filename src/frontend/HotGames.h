#pragma once

#include <vector>

#include "catalogue/HotGameInformation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {
class UiImage;
}

// A promotion slot for other games: an icon on the main menu screen and one on the exit
// screen, backed by a designer list of entries. Each start draws one entry at random and keeps
// its index in the profile (HotGameAdNo), so every menu visit may promote another game; the
// icons then show the drawn entry's picture. Pressing a promotion opens the stored entry's link,
// taken from the first HotGames the scene search finds. A plain scene component.
class HotGames : public platform::Component {
public:
    platform::Ref<platform::UiImage> menuHotGameIcon;  // designer-set
    platform::Ref<platform::UiImage> exitHotGameIcon;  // designer-set
    std::vector<hotGameData::HotGameInformation> hotGames;  // designer-set, in list order

    // Draws an entry uniformly, stores its index and shows its picture on both icons.
    void UpdateHotGame();
    // The promotion buttons' handler: opens the link of the entry stored at the last draw. No click.
    void GoToHotGameLink();

protected:
    void OnStart() override { UpdateHotGame(); }
};
