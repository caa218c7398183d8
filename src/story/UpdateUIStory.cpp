// UpdateUI's builder of the story and level selection screen.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "catalogue/CheckedAt.h"
#include "catalogue/GameData.h"
#include "frontend/UpdateUI.h"
#include "inventory/MenuList.h"
#include "inventory/MenuWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"
#include "story/GameStoryAndLevel.h"

namespace {

constexpr const char* kLevelButtonName = "Level";
// With the title "3" the button reads " Level - 3".
constexpr const char* kLevelTitlePrefix = " Level - ";
// A fixed total, whatever the number of levels of the story.
constexpr const char* kLevelNameSuffix = " / 10";

// Taking the last child each time leaves the indices of the others alone. An empty node passes
// straight through.
void ClearEntries(platform::Engine& engine, platform::SceneNode& content) {
    // Destroy detaches at once, so the rebuilt list has exactly its new entries.
    while (content.ChildCount() > 0) engine.Destroy(content.Child(content.ChildCount() - 1));
}

// The first `earned` star images take the earned colour; the rest keep the template's look.
// A stored count beyond the images colours every image and no more.
void ColourStars(const platform::SceneNode& stars, int earned, const platform::Color& colour) {
    // The clamp to 0 must come before the cast: -1 cast to std::size_t is a huge number, and min
    // would then colour every image. With 3 images, -1 gives 0 and 2 gives 2.
    const std::size_t count = std::min(stars.ChildCount(), static_cast<std::size_t>(std::max(earned, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        MenuList::PartWidget<platform::UiImage>(stars.Child(i), "", "UiImage").color = colour;
    }
}

}  // namespace

// Restyles the story entries that already exist but destroys and rebuilds the level entries on
// each call. It only reads the profile, so a changed choice shows once this runs again. The old
// level entries go before the catalogue is looked up, so an exception after that point leaves the
// list empty or partly filled.
void UpdateUI::GameStoryAndLevleScreenUI() {
    platform::Engine& engine = GetEngine();
    const platform::PrefsStore& prefs = engine.Prefs();
    const int story = prefs.GetInt(StaticKey::LastStoryIndex, 0);
    // The level choice is kept under a key made from the story, so the story index has to be read
    // first. With nothing stored both are 0.
    const int selectedLevel = prefs.GetInt(StaticKey::LastLevelIndexKey(story), 0);

    platform::SceneNode* levels = levelContent.Get();
    if (levels == nullptr) throw std::runtime_error("UpdateUI.levelContent is not set");
    ClearEntries(engine, *levels);

    const GameData* data = GameData::instance(GetEngine());
    if (data == nullptr) throw std::runtime_error("no GameData holds the stories");
    const std::vector<Story::StoryInformation>& stories = data->allStoryInformation;
    // A screen without story entries skips this block, including the story picture set inside it,
    // and still gets its level list.
    if (const platform::SceneNode* storyEntries = storyContent.Get()) {
        int j = 0;
        for (const Story::StoryInformation& entryStory : stories) {
            const platform::SceneNode& entry = MenuList::EntryAt(*storyEntries, j, "story entries");
            platform::UiImage& image =
                MenuList::PartWidget<platform::UiImage>(entry, MenuList::IndexName(static_cast<std::size_t>(j)), "UiImage");
            const bool selected = j == story;
            // Both cases write a sprite, so the entry selected before loses its highlight when the
            // screen is rebuilt.
            image.sprite = selected ? storySelecedImage.name : storyNormalImage.name;
            if (selected) {
                if (platform::UiImage* picture = levelImage.Get()) picture->sprite = entryStory.storyImage.name;
            }
            ++j;
        }
    }

    const Story::StoryInformation& record = CheckedAt(stories, story, "story", "stories");
    const int completed = prefs.GetInt(StaticKey::StoryLevelCompletedKey(story), 0);
    int index = 0;
    for (const Level::LevelInformation& level : record.allLevelInformation) {
        platform::SceneNode& entry =
            MenuList::AppendEntry(engine, levelRef, "levelRef", *levels, static_cast<std::size_t>(index));
        platform::SceneNode& button = MenuList::Part(entry, kLevelButtonName);
        // After the renaming this node no longer answers to "Level", so the lookups below start
        // from the reference already held.
        button.SetName(entry.Name());
        // The controller is looked up at the time of the press, not captured now, and a press with
        // no live instance does nothing. The engine is captured by reference and must outlive the
        // button.
        MenuList::PartWidget<platform::UiButton>(button, "", "UiButton")
            .AddListener(
                [&engine] {
                    if (GameStoryAndLevel* selection = GameStoryAndLevel::instance(engine)) selection->LevelButtonClicked();
                },
                "GameStoryAndLevel.LevelButtonClicked");
        MenuList::PartWidget<platform::UiText>(button, "LevelTitle", "UiText").text = kLevelTitlePrefix + level.levelTitle;
        MenuList::PartWidget<platform::UiText>(button, "LevelDescription", "UiText").text = level.levelDescription;

        // Level 0 is always open; with c levels completed, levels 0 to c are.
        const bool unlocked = index <= completed;
        platform::SceneNode& lockIcon = MenuList::Part(button, "LockIcon");
        platform::SceneNode& stars = MenuList::Part(button, "Stars");
        // Lock and stars are both set outright, so the result does not depend on how the template
        // was saved.
        lockIcon.SetActive(!unlocked);
        stars.SetActive(unlocked);
        if (unlocked) ColourStars(stars, prefs.GetInt(StaticKey::StoryLevelStarsKey(story, index), 0), starColor);
        ++index;
    }

    const Level::LevelInformation& selected =
        CheckedAt(record.allLevelInformation, selectedLevel, "level", "levels of the story");
    // The title "3" is written as "3 / 10".
    MenuWidgets::Write(levelName, selected.levelTitle + kLevelNameSuffix);
    MenuWidgets::Write(levelDescription, selected.levelDescription);
    // The same rule as for the lock icons: with 2 levels completed, level 2 can be played and
    // level 3 cannot. A locked level can be selected and described, so the play button is what
    // holds it back.
    MenuWidgets::Show(levelPlayButton, selectedLevel <= prefs.GetInt(StaticKey::StoryLevelCompletedKey(story), 0));
}
