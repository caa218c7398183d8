// The story and level selection screen: the lists, locks and stars, the stored choice, the panel.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "platform/ui/UiImage.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;

// Each list entry is a slot node named by its index, holding a child of the same name that carries
// the image, so story 1 is found at "StoryContent/1/1".
std::string StorySprite(MenuWorld& menu, int story) {
    const std::string index = std::to_string(story);
    return menu.At("StoryContent/" + index + "/" + index).GetComponent<platform::UiImage>()->sprite;
}

// Builds the path of a named part inside a level's entry: LevelPart(2, "Stars") gives
// "LevelContent/2/2/Stars".
std::string LevelPart(int level, const char* part) {
    const std::string index = std::to_string(level);
    return "LevelContent/" + index + "/" + index + "/" + part;
}

// The stars and the lock icon must be opposites. An entry showing both or neither fails here, so
// each caller checks that rule as well as the returned state.
bool Unlocked(MenuWorld& menu, int level) {
    const bool stars = menu.At(LevelPart(level, "Stars")).ActiveSelf();
    EXPECT_NE(stars, menu.At(LevelPart(level, "LockIcon")).ActiveSelf()) << "level " << level;
    return stars;
}

// Counts the star images in the earned colour and fails on any colour that is neither earned nor
// unearned. It looks at colours alone, so it gives a number even when the Stars node is hidden;
// check that separately for a locked level.
int EarnedStars(MenuWorld& menu, int level) {
    int earned = 0;
    for (const auto& star : menu.At(LevelPart(level, "Stars")).Children()) {
        const platform::Color colour = star->GetComponent<platform::UiImage>()->color;
        if (colour == testsupport::kEarnedStar) {
            ++earned;
        } else {
            EXPECT_EQ(colour, testsupport::kUnearnedStar) << "level " << level;
        }
    }
    return earned;
}

// Presses the inner node, because the screen takes the list index from the pressed button's own
// name.
void Select(MenuWorld& menu, const char* list, int index) {
    const std::string name = std::to_string(index);
    menu.Click(std::string(list) + "/" + name + "/" + name);
}

TEST(StorySelection, FreshProfileSelectsTheFirstLevelOfTheFirstStory) {
    MenuWorld menu;
    menu.Start();
    EXPECT_EQ(menu.ChildNames("StoryContent"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(menu.Text("StoryContent/1/1/Text"), "Desert");
    EXPECT_EQ(StorySprite(menu, 0), "story_selected");
    EXPECT_EQ(StorySprite(menu, 1), "story_normal");
    EXPECT_EQ(menu.At("LevelImage").GetComponent<platform::UiImage>()->sprite, "City_picture");

    EXPECT_EQ(menu.ChildNames("LevelContent"), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(menu.Text(LevelPart(2, "LevelTitle")), " Level - City 2");
    EXPECT_EQ(menu.Text(LevelPart(2, "LevelDescription")), "about City 2");
    EXPECT_TRUE(Unlocked(menu, 0));
    EXPECT_EQ(EarnedStars(menu, 0), 0);
    // With nothing stored the completed count acts as 0, which opens level 0 and leaves levels 1
    // to 3 locked.
    for (int level = 1; level < 4; ++level) EXPECT_FALSE(Unlocked(menu, level)) << level;

    EXPECT_EQ(menu.Text("LevelName"), "City 0 / 10");
    EXPECT_EQ(menu.Text("LevelDescription"), "about City 0");
    EXPECT_TRUE(menu.Shown("LevelPlayButton"));
}

TEST(StorySelection, CompletedCountOpensTheLevelsUpToIt) {
    MenuWorld menu;
    // The count belongs to story 1 only and is stored before the start, while story 0 is still the
    // selected one; pressing story 1 has to bring it into play.
    menu.SetPref(StaticKey::StoryLevelCompletedKey(1), 3);
    menu.Start();
    Select(menu, "StoryContent", 1);
    EXPECT_EQ(menu.Pref(StaticKey::LastStoryIndex), 1);
    EXPECT_EQ(StorySprite(menu, 0), "story_normal");
    EXPECT_EQ(StorySprite(menu, 1), "story_selected");
    EXPECT_EQ(menu.At("LevelImage").GetComponent<platform::UiImage>()->sprite, "Desert_picture");
    EXPECT_EQ(menu.ChildNames("LevelContent"), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    // The completed count is also the index of the last open level: with 3 stored, levels 0 to 3
    // are open and 4 and 5 stay locked.
    for (int level = 0; level < 6; ++level) EXPECT_EQ(Unlocked(menu, level), level <= 3) << level;
}

TEST(StorySelection, LockedLevelIsSelectedButHidesThePlayButton) {
    MenuWorld menu;
    menu.SetPref(StaticKey::StoryLevelCompletedKey(0), 1);
    menu.Start();
    // Read before the press, so that the comparison below shows that a locked entry still reacts
    // to being clicked.
    const int click = menu.LastClick();
    // One completed level opens levels 0 and 1, so 3 is locked. The choice is stored and described
    // in the panel all the same; only the play button depends on the lock.
    Select(menu, "LevelContent", 3);
    EXPECT_NE(menu.LastClick(), click);
    EXPECT_EQ(menu.Pref(StaticKey::LastLevelIndexKey(0)), 3);
    EXPECT_EQ(menu.Text("LevelName"), "City 3 / 10");
    EXPECT_EQ(menu.Text("LevelDescription"), "about City 3");
    EXPECT_FALSE(menu.Shown("LevelPlayButton"));
    Select(menu, "LevelContent", 1);
    EXPECT_EQ(menu.Text("LevelName"), "City 1 / 10");
    EXPECT_TRUE(menu.Shown("LevelPlayButton"));
    EXPECT_EQ(menu.ChildNames("LevelContent"), (std::vector<std::string>{"0", "1", "2", "3"}))
        << "the pressed entry's list is made anew with exactly one entry per level";
}

TEST(StorySelection, EachStoryRemembersItsOwnLevel) {
    MenuWorld menu;
    menu.Start();
    // Levels 2 and 5 are both locked in this fresh profile, which does not stop them being
    // remembered. Story 1 first opens on level 0, having no stored choice, and returning to story
    // 0 brings back level 2 rather than the 5 chosen last.
    Select(menu, "LevelContent", 2);
    Select(menu, "StoryContent", 1);
    EXPECT_EQ(menu.Text("LevelName"), "Desert 0 / 10");
    Select(menu, "LevelContent", 5);
    Select(menu, "StoryContent", 0);
    EXPECT_EQ(menu.Text("LevelName"), "City 2 / 10");
    EXPECT_EQ(menu.Pref(StaticKey::LastLevelIndexKey(0)), 2);
    EXPECT_EQ(menu.Pref(StaticKey::LastLevelIndexKey(1)), 5);
}

TEST(StorySelection, UnlockedLevelsColourTheirEarnedStars) {
    struct Case {
        const char* name;
        int starImages, stored, coloured;
    };
    // The coloured count is the stored one held between 0 and the number of star images: -2 gives
    // 0, 5 with three images gives 3, and 4 with four images gives 4.
    const std::vector<Case> cases = {
        {"none", 3, 0, 0},
        {"one", 3, 1, 1},
        {"two", 3, 2, 2},
        {"all", 3, 3, 3},
        {"negative count", 3, -2, 0},
        // Regression: a count past the images reached beyond the last star.
        {"more stars stored than images", 3, 5, 3},
        {"the largest count", 3, INT_MAX, 3},
        {"a template with four images", 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MenuCatalogue catalogue = testsupport::DefaultCatalogue();
        catalogue.starImages = c.starImages;
        // A new world for each case keeps the stored stars of one case out of the next.
        MenuWorld menu(catalogue);
        // Opens level 1, whose stars are measured, and leaves level 3 locked.
        menu.SetPref(StaticKey::StoryLevelCompletedKey(0), 1);
        menu.SetPref(StaticKey::StoryLevelStarsKey(0, 1), c.stored);
        menu.SetPref(StaticKey::StoryLevelStarsKey(0, 3), 3);  // locked: shows no stars at all
        menu.Start();
        EXPECT_EQ(EarnedStars(menu, 1), c.coloured);
        EXPECT_FALSE(menu.At(LevelPart(3, "Stars")).ActiveSelf());
        // Counts outside the range are absorbed silently; they are not reported as errors.
        EXPECT_TRUE(menu.Log().empty());
    }
}

TEST(StorySelection, ReopeningTheScreenKeepsOneEntryPerStoryAndLevel) {
    MenuWorld menu;
    menu.Start();
    // The start has already filled both lists. If opening the screen added entries instead of
    // replacing them, three more openings would leave 8 stories and 16 levels in place of 2 and 4.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(menu.Input([&] { menu.TheMenu().GoToStoryAndLevelScreen(); }));
    EXPECT_EQ(menu.ChildNames("StoryContent"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(menu.ChildNames("LevelContent"), (std::vector<std::string>{"0", "1", "2", "3"}));
}

// Regression: the menu's story button showed the lists as the menu's start had filled them.
TEST(StorySelection, TheMenusStoryButtonFillsBothListsFromTheProfileAsItIsNow) {
    MenuWorld menu;
    menu.Start();
    // These values are written after the start has filled the lists for story 0, so the checks
    // below can pass only if opening the screen reads the profile again.
    menu.SetPref(StaticKey::LastStoryIndex, 1);
    menu.SetPref(StaticKey::StoryLevelCompletedKey(1), 2);
    menu.SetPref(StaticKey::LastLevelIndexKey(1), 2);
    menu.SetPref(StaticKey::StoryLevelStarsKey(1, 1), 2);
    EXPECT_TRUE(menu.Input([&] { menu.TheMenu().GoToStoryAndLevelScreen(); }));
    EXPECT_EQ(menu.VisibleScreens(), std::vector<std::string>{"storyAndLevelScreen"});

    EXPECT_EQ(menu.ChildNames("StoryContent"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(StorySprite(menu, 0), "story_normal");
    EXPECT_EQ(StorySprite(menu, 1), "story_selected");
    EXPECT_EQ(menu.At("LevelImage").GetComponent<platform::UiImage>()->sprite, "Desert_picture");
    EXPECT_EQ(menu.ChildNames("LevelContent"), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(menu.Text(LevelPart(4, "LevelTitle")), " Level - Desert 4");
    // A completed count of 2 opens levels 0 to 2, so the remembered level 2 is the last open one
    // and level 1 may show its two stars.
    for (int level = 0; level < 6; ++level) EXPECT_EQ(Unlocked(menu, level), level <= 2) << level;
    EXPECT_EQ(EarnedStars(menu, 1), 2);
    EXPECT_EQ(menu.Text("LevelName"), "Desert 2 / 10");
    EXPECT_TRUE(menu.Log().empty());
}

TEST(StorySelection, PressedNameOutsideTheListsIsLoggedAndNothingIsStored) {
    struct Case {
        const char* name;
        const char* path;
        const char* newName;
        const char* log;
    };
    // The numeric names are the first index past each list: the catalogue has stories 0 and 1, and
    // story 0 has levels 0 to 3. The words cover names that cannot be read as an index at all.
    const std::vector<Case> cases = {
        {"story named by a word", "StoryContent/1/1", "Desert",
         "GameStoryAndLevel.StoryButtonClicked: the pressed button \"Desert\" is not named with a list index"},
        {"story beyond the catalogue", "StoryContent/1/1", "2",
         "GameStoryAndLevel.StoryButtonClicked: no story 2 in the catalogue"},
        {"level named by a word", "LevelContent/1/1", "one",
         "GameStoryAndLevel.LevelButtonClicked: the pressed button \"one\" is not named with a list index"},
        {"level beyond the story", "LevelContent/1/1", "4", "GameStoryAndLevel.LevelButtonClicked: story 0 has no level 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld menu;
        menu.Start();
        // The node is looked up before it is renamed and then clicked through the reference, since
        // its old path no longer matches afterwards.
        platform::SceneNode& button = menu.At(c.path);
        button.SetName(c.newName);
        menu.Click(button);
        EXPECT_EQ(menu.Log(), std::vector<std::string>{c.log});
        // Reading with a default of -1 tells a missing key from a stored 0, which would otherwise
        // look like a valid choice of the first story or level.
        EXPECT_EQ(menu.Pref(StaticKey::LastStoryIndex, -1), -1);
        EXPECT_EQ(menu.Pref(StaticKey::LastLevelIndexKey(0), -1), -1);
    }
}

TEST(StorySelection, StoredStoryOutsideTheCatalogueLeavesTheLevelListEmpty) {
    MenuWorld menu;
    menu.Start();
    // Stored after the start, so the panel already shows story 0 and the test can tell whether the
    // failed refill touches it. Index 7 is past the two stories.
    menu.SetPref(StaticKey::LastStoryIndex, 7);
    // The call must report failure and leave one log line. The four old level entries must be gone
    // by then, so that no level of another story can be pressed.
    EXPECT_FALSE(menu.Input([&] { menu.Ui().GameStoryAndLevleScreenUI(); }));
    EXPECT_TRUE(menu.ChildNames("LevelContent").empty());
    EXPECT_EQ(menu.Text("LevelName"), "City 0 / 10") << "the panel is left as it was";
    EXPECT_EQ(menu.Log().size(), 1u);
}

}  // namespace
