/*
 * Creates the story buttons and records which story and level the player picks. OnStart builds one
 * button per story in catalogue order; a press is turned back into an index, checked against the
 * catalogue, stored in the profile and followed by a call that brings the screen up to date. The
 * selection lives only in the profile, so a level press reads the story from there, and the last
 * level is kept separately for each story.
 */
#include "story/GameStoryAndLevel.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "audio/AudioClipFiles.h"
#include "catalogue/CheckedAt.h"
#include "catalogue/GameData.h"
#include "frontend/UpdateUI.h"
#include "inventory/MenuList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"

namespace {

constexpr const char* kStoryButtonName = "StoryBtn";
constexpr const char* kStoryLabelName = "Text";

// Hands out GameData's own array, not a copy, so the reference must not outlive that component.
const std::vector<Story::StoryInformation>& Stories(const platform::Engine& engine) {
    const GameData* data = GameData::instance(engine);
    if (data == nullptr) throw std::runtime_error("no GameData holds the stories");
    return data->allStoryInformation;
}

UpdateUI& Screen(const platform::Engine& engine) {
    UpdateUI* ui = UpdateUI::instance(engine);
    if (ui == nullptr) throw std::runtime_error("no UpdateUI holds the story screen");
    return *ui;
}

}  // namespace

void GameStoryAndLevel::OnStart() { CreatGameStoryButton(); }

// The button's index name is what links a press to its story, so entries must be made in catalogue
// order, counting from 0.
void GameStoryAndLevel::CreatGameStoryButton() {
    UpdateUI& ui = Screen(GetEngine());
    platform::SceneNode* content = ui.storyContent.Get();
    if (content == nullptr) throw std::runtime_error("UpdateUI.storyContent is not set");
    // Lets a press that arrives after this component is gone end quietly: Get then returns null.
    const platform::Ref<GameStoryAndLevel> self(this);
    std::size_t j = 0;
    for (const Story::StoryInformation& story : Stories(GetEngine())) {
        platform::SceneNode& entry = MenuList::AppendEntry(GetEngine(), ui.storyRef, "storyRef", *content, j++);
        platform::SceneNode& button = MenuList::Part(entry, kStoryButtonName);
        // Done after the lookup by kStoryButtonName, which no longer matches once the button
        // carries the entry's name.
        button.SetName(entry.Name());
        MenuList::PartWidget<platform::UiButton>(button, "", "UiButton")
            .AddListener(
                [self] {
                    if (GameStoryAndLevel* selection = self.Get()) selection->StoryButtonClicked();
                },
                "GameStoryAndLevel.StoryButtonClicked");
        MenuList::PartWidget<platform::UiText>(button, kStoryLabelName, "UiText").text = story.storyName;
    }
    // Called once the loop is done, so that the screen code finds the complete list of stories.
    ui.GameStoryAndLevleScreenUI();
}

void GameStoryAndLevel::StoryButtonClicked() {
    // Comes before the checks, so a refused press clicks too.
    AudioClipFiles::PlayClick(GetEngine());
    const std::optional<int> story = MenuList::PressedIndex(GetEngine(), "GameStoryAndLevel.StoryButtonClicked");
    if (!story) return;
    // The cast turns a negative index into a huge value, so one comparison refuses both ends of
    // the range.
    if (static_cast<std::size_t>(*story) >= Stories(GetEngine()).size()) {
        GetEngine().GetLog().Write("GameStoryAndLevel.StoryButtonClicked: no story " + platform::FormatInt(*story) +
                                   " in the catalogue");
        return;
    }
    // Stored before the screen call, and read back by LevelButtonClicked as the story a level
    // belongs to.
    GetEngine().Prefs().SetInt(StaticKey::LastStoryIndex, *story);
    Screen(GetEngine()).GameStoryAndLevleScreenUI();
}

void GameStoryAndLevel::LevelButtonClicked() {
    AudioClipFiles::PlayClick(GetEngine());
    const std::optional<int> level = MenuList::PressedIndex(GetEngine(), "GameStoryAndLevel.LevelButtonClicked");
    if (!level) return;
    platform::PrefsStore& prefs = GetEngine().Prefs();
    // With no story chosen yet, the default 0 selects the first one.
    const int story = prefs.GetInt(StaticKey::LastStoryIndex, 0);
    // A stored story outside the catalogue throws, unlike a level outside the story, which is
    // logged and ignored below.
    const Story::StoryInformation& record = CheckedAt(Stories(GetEngine()), story, "story", "stories");
    if (static_cast<std::size_t>(*level) >= record.allLevelInformation.size()) {
        GetEngine().GetLog().Write("GameStoryAndLevel.LevelButtonClicked: story " + platform::FormatInt(story) +
                                   " has no level " + platform::FormatInt(*level));
        return;
    }
    // The key contains the story, so each keeps its own last level: level 5 of story 2 stores 5
    // under "2LastLevelIndex" and leaves the other stories' values alone.
    prefs.SetInt(StaticKey::LastLevelIndexKey(story), *level);
    Screen(GetEngine()).GameStoryAndLevleScreenUI();
}
