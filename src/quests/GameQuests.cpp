/*
 * Builds the quest list, measures quests against the profile's lifetime counters and pays out
 * claimed rewards. OnStart creates one entry per quest and then has UpdateUI fill the screen,
 * which calls back into UpdateQuestCompletedStatus for the unclaimed quests and so sets their
 * completed flags. A press on a claim button reaches QuestCompleted, which checks both flags,
 * marks the claim and credits the medals through RewardUser. The index in the catalogue ties it
 * all together: it is the entry's position, the button's name and the number in the flag keys.
 */
#include "quests/GameQuests.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "catalogue/CheckedAt.h"
#include "catalogue/GameData.h"
#include "frontend/UpdateUI.h"
#include "inventory/MenuList.h"
#include "inventory/MenuWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "profile/SaturatingMath.h"
#include "profile/StaticKey.h"

namespace {

// Progress at or past this share of the target completes a quest.
constexpr float kCompletePercent = 100.0f;

// Finds the button only in a freshly appended entry: CreatGameQuests renames it, and from then on
// the quest screen looks for it under its index.
constexpr const char* kClaimButtonPath = "BG/ClaimBtn";
constexpr const char* kDescriptionPath = "BG/QuestDescription";
constexpr const char* kRewardPath = "MedalReward";
constexpr const char* kUnknownQuestType = "Sometinge went wrong . . !";

// Two decimals, rounded: 49 of 50 gives "98.00 %".
std::string PercentText(float percent) { return fmt::format("{:.2f} %", percent); }

// For work that cannot go on without the screen. CalculatePendingReward asks for the instance
// itself, since its count is useful without one.
UpdateUI& Screen(const platform::Engine& engine) {
    UpdateUI* ui = UpdateUI::instance(engine);
    if (ui == nullptr) throw std::runtime_error("no UpdateUI holds the quest screen");
    return *ui;
}

// Adds up one stored count per story, an absent one counting as 0: stories with 10, 4 and 0
// completed levels give 14. The sum is kept in 64 bits because several 32-bit counts may together
// exceed the int range.
std::int64_t CompletedLevelsOfAllStories(const platform::Engine& engine, const platform::PrefsStore& prefs) {
    const GameData* data = GameData::instance(engine);
    if (data == nullptr) throw std::runtime_error("no GameData holds the stories whose levels a quest counts");
    std::int64_t total = 0;
    for (std::size_t story = 0; story < data->allStoryInformation.size(); ++story) {
        total += prefs.GetInt(StaticKey::StoryLevelCompletedKey(static_cast<int>(story)), 0);
    }
    return total;
}

// An absent key reads as not set, and a value other than 0 as set.
bool FlagSet(const platform::PrefsStore& prefs, const std::string& key) { return prefs.GetInt(key, 0) != 0; }

}  // namespace

// Returns a reference into allQuestsInformation, so it must not be kept across a change to that
// array.
const Quests::QuestsInformation& GameQuests::getSelectedLevelInformation(int _questsNo) const {
    return CheckedAt(allQuestsInformation, _questsNo, "quest", "quests");
}

// The order matters: filling the screen looks up an entry for each quest and needs them all to be
// there.
void GameQuests::OnStart() {
    CreatGameQuests();
    Screen(GetEngine()).GameQuestScreenUI();
}

void GameQuests::CreatGameQuests() {
    UpdateUI& ui = Screen(GetEngine());
    platform::SceneNode* content = ui.questContent.Get();
    if (content == nullptr) throw std::runtime_error("UpdateUI.questContent is not set");
    // The listeners hold this reference instead of a bare this pointer: if the component is gone
    // when a button is pressed, Get yields null and the press does nothing.
    const platform::Ref<GameQuests> self(this);
    std::size_t q = 0;
    for (const Quests::QuestsInformation& quest : allQuestsInformation) {
        platform::SceneNode& entry = MenuList::AppendEntry(GetEngine(), ui.questRef, "questRef", *content, q++);
        platform::SceneNode& button = MenuList::Part(entry, kClaimButtonPath);
        // The button takes over the entry's index name. QuestCompleted learns from it which quest
        // was pressed, and GameQuestScreenUI finds the button by it, so both depend on this
        // rename.
        button.SetName(entry.Name());
        MenuList::PartWidget<platform::UiButton>(button, "", "UiButton")
            .AddListener(
                [self] {
                    if (GameQuests* quests = self.Get()) quests->QuestCompleted();
                },
                "GameQuests.QuestCompleted");
        MenuList::PartWidget<platform::UiText>(entry, kDescriptionPath, "UiText").text = quest.questsDescription;
        MenuList::PartWidget<platform::UiText>(entry, kRewardPath, "UiText").text = platform::FormatInt(quest.reward);
    }
}

// The caller supplies the type, which picks the counter, while the target comes from the catalogue
// entry at questIndex; the two must belong to the same quest. GameQuestScreenUI ensures this by
// passing both from one loop step.
std::string GameQuests::UpdateQuestCompletedStatus(int questIndex, Quests::questType q) {
    const Quests::QuestsInformation& quest = getSelectedLevelInformation(questIndex);
    platform::Engine& engine = GetEngine();
    platform::PrefsStore& prefs = engine.Prefs();

    std::int64_t measured = 0;
    switch (q) {
        case Quests::questType::Kill: measured = prefs.GetInt(StaticKey::TotalEnemyKillShot, 0); break;
        case Quests::questType::HeadShot: measured = prefs.GetInt(StaticKey::TotalEnemyKillHeadShot, 0); break;
        case Quests::questType::Level: measured = CompletedLevelsOfAllStories(GetEngine(), prefs); break;
        case Quests::questType::Time: measured = prefs.GetInt(StaticKey::GamePlayTime, 0); break;
        // An unknown type is logged and shown as no progress; the return comes before the flag
        // write, so the quest is not marked.
        default:
            engine.GetLog().Write(kUnknownQuestType);
            return PercentText(0.0f);
    }
    // A share of nothing has no meaning: such a quest is never completed.
    if (quest.target <= 0) {
        engine.GetLog().Write("GameQuests: quest " + platform::FormatInt(questIndex) + " has the target " +
                              platform::FormatInt(quest.target) + "; a quest's target must be positive");
        return PercentText(0.0f);
    }
    // Divided as floats, since integer division would give 0 until the target is met. 75 of 50
    // gives 150, shown as "150.00 %". The comparison below uses the unrounded share, not the text.
    const float percent = static_cast<float>(measured) / static_cast<float>(quest.target) * 100.0f;
    // Stored as 1 at every evaluation that reaches the target, already set or not.
    if (percent >= kCompletePercent) prefs.SetInt(StaticKey::QuestCompletedKey(questIndex), 1);
    return PercentText(percent);
}

// Works from the currently pressed button, so it takes no index. Each refusal returns before the
// profile is touched; except for a press without an index, it is logged here.
void GameQuests::QuestCompleted() {
    platform::Engine& engine = GetEngine();
    const std::optional<int> pressed = MenuList::PressedIndex(engine, "GameQuests.QuestCompleted");
    if (!pressed) return;
    const platform::SceneNode* content = Screen(GetEngine()).questContent.Get();
    if (content == nullptr) throw std::runtime_error("UpdateUI.questContent is not set");

    const std::string name = MenuList::IndexName(static_cast<std::size_t>(*pressed));
    std::optional<int> questIndex;
    // Turns the pressed name back into a position among the content's children, stopping at the
    // first match. That position, not the number in the name, is used as the quest index from here
    // on.
    for (std::size_t i = 0; i < content->ChildCount() && !questIndex; ++i) {
        if (content->Child(i).Name() == name) questIndex = static_cast<int>(i);
    }
    if (!questIndex) {
        engine.GetLog().Write("GameQuests.QuestCompleted: no quest entry is named \"" + name + "\"");
        return;
    }
    (void)getSelectedLevelInformation(*questIndex);  // a quest outside the catalogue is refused before any change

    platform::PrefsStore& prefs = engine.Prefs();
    const std::string claimedKey = StaticKey::RewardClaimedKey(*questIndex);
    // Only a completed quest's reward is paid, and only once, whoever calls.
    if (FlagSet(prefs, claimedKey)) {
        engine.GetLog().Write("GameQuests.QuestCompleted: the reward of quest " + name + " was already claimed");
        return;
    }
    if (!FlagSet(prefs, StaticKey::QuestCompletedKey(*questIndex))) {
        engine.GetLog().Write("GameQuests.QuestCompleted: quest " + name + " is not completed yet");
        return;
    }

    // Hidden only after both flag checks have passed, so a refused press leaves the button as it
    // was.
    if (platform::SceneNode* button = engine.SelectedObject()) button->SetActive(false);
    // Marked before the credit, so that a credit is never stored without its mark.
    prefs.SetInt(claimedKey, 1);
    RewardUser(*questIndex);
    // The reward is the player's for good before the screen shows it.
    prefs.RequireDurable();
    Screen(GetEngine()).GameQuestScreenUI();
}

// Raises two counters by the same amount: Medal is the balance that can be spent, TotalMedals the
// lifetime sum of quest rewards. With 20 and 50 stored, a reward of 5 leaves 25 and 55. Both stick
// at INT_MAX.
void GameQuests::RewardUser(int questIndex) {
    const int reward = getSelectedLevelInformation(questIndex).reward;
    platform::PrefsStore& prefs = GetEngine().Prefs();
    prefs.SetInt(StaticKey::TotalMedals, SaturatingAdd(prefs.GetInt(StaticKey::TotalMedals, 0), reward));
    prefs.SetInt(StaticKey::Medal, SaturatingAdd(prefs.GetInt(StaticKey::Medal, 0), reward));
    Screen(GetEngine()).GameQuestScreenUI();
}

// Counts the two flags separately and subtracts: 4 completed and 3 claimed leave 1 pending. This
// holds because QuestCompleted sets the claimed flag only on a completed quest. Progress is not
// measured here, so a target reached since the quest screen was last filled is not yet counted.
std::string GameQuests::CalculatePendingReward() {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    int completed = 0;
    int claimed = 0;
    for (std::size_t q = 0; q < allQuestsInformation.size(); ++q) {
        const int index = static_cast<int>(q);
        if (FlagSet(prefs, StaticKey::QuestCompletedKey(index))) ++completed;
        if (FlagSet(prefs, StaticKey::RewardClaimedKey(index))) ++claimed;
    }
    const int pending = completed - claimed;
    // Without an UpdateUI only the indicator is skipped; the count is still returned.
    if (UpdateUI* ui = UpdateUI::instance(GetEngine())) MenuWidgets::Show(ui->menuClaimReward, pending != 0);
    return platform::FormatInt(pending);
}
