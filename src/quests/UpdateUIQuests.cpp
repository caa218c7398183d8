// UpdateUI's builder of the quest screen and the header's delayed pending-reward refresh.
#include <cstddef>
#include <stdexcept>
#include <string>

#include "frontend/UpdateUI.h"
#include "inventory/MenuList.h"
#include "inventory/MenuWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"
#include "quests/GameQuests.h"

namespace {

// Game-time seconds after the header is filled before its pending count is taken again, so a
// quest completed by the quest screen's first fill in the same start-up shows in the header.
constexpr float kPendingRewardRefreshSeconds = 1.0f;

constexpr const char* kClaimLabelName = "ClaimBtnText";
constexpr const char* kClaimText = "Claim";

}  // namespace

void UpdateUI::GameQuestScreenUI() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    MenuWidgets::Write(questMedalText, platform::FormatInt(prefs.GetInt(StaticKey::Medal, 0)));
    MenuWidgets::Write(questCashText, platform::FormatInt(prefs.GetInt(StaticKey::Cash, 0)));

    GameQuests* quests = GameQuests::instance(GetEngine());
    if (quests == nullptr) throw std::runtime_error("no GameQuests for the quest screen");
    const platform::SceneNode* content = questContent.Get();
    if (content == nullptr) throw std::runtime_error("UpdateUI.questContent is not set");
    int q = 0;
    for (const Quests::QuestsInformation& quest : quests->allQuestsInformation) {
        const platform::SceneNode& entry = MenuList::EntryAt(*content, q, "quest entries");
        platform::SceneNode& button = MenuList::Part(entry, "BG/" + MenuList::IndexName(static_cast<std::size_t>(q)));
        platform::UiText& label = MenuList::PartWidget<platform::UiText>(button, kClaimLabelName, "UiText");
        if (prefs.GetInt(StaticKey::RewardClaimedKey(q), 0) != 0) {
            button.SetActive(false);
        } else {
            label.text = quests->UpdateQuestCompletedStatus(q, quest.questType);
        }
        // Made pressable once completed and never turned back.
        if (prefs.GetInt(StaticKey::QuestCompletedKey(q), 0) != 0) {
            MenuList::PartWidget<platform::UiButton>(button, "", "UiButton").interactable = true;
            label.text = kClaimText;
        }
        ++q;
    }
}

platform::TimedRoutine UpdateUI::UpdatingPendingReward() {
    const platform::Ref<UpdateUI> self(this);
    co_await platform::WaitSeconds{kPendingRewardRefreshSeconds};
    UpdateUI* ui = self.Get();
    GameQuests* quests = GameQuests::instance(GetEngine());
    if (ui == nullptr || quests == nullptr) co_return;
    MenuWidgets::Write(ui->menuClaimRewardText, quests->CalculatePendingReward());
}
