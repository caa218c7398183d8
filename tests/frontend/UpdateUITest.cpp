// The menu screen filler's registration rule and the main menu header it writes.
#include "frontend/UpdateUI.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Scene.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

// Plain pointers to labels owned by the scene. They go stale when the scene is unloaded, so a test
// takes a new Header after loading.
struct Header {
    platform::UiText* medal;
    platform::UiText* cash;
    platform::UiText* stars;
};

// Sets only the three header labels and leaves the filler's other widget references as they are by
// default.
UpdateUI& AddFiller(platform::Engine& engine, platform::Scene& scene, const std::string& name) {
    platform::SceneNode& root = scene.AddRoot(engine, name);
    UpdateUI& ui = root.AddComponent<UpdateUI>();
    ui.menuMedalText = &root.AddChild("Medal").AddComponent<platform::UiText>();
    ui.menuCashText = &root.AddChild("Cash").AddComponent<platform::UiText>();
    ui.menuStarsText = &root.AddChild("Stars").AddComponent<platform::UiText>();
    return ui;
}

Header HeaderOf(const UpdateUI& ui) { return {ui.menuMedalText.Get(), ui.menuCashText.Get(), ui.menuStarsText.Get()}; }

class UpdateUITest : public ::testing::Test {
protected:
    UpdateUITest() {
        // Two fillers share the scene so that the tests can tell which one registers. The empty
        // "Level" scene gives them somewhere to go that has no filler.
        world.AddScene("Menu", [](platform::Engine& engine, platform::Scene& scene) {
            AddFiller(engine, scene, "First");
            AddFiller(engine, scene, "Second");
        });
        world.AddScene("Level", [](platform::Engine&, platform::Scene&) {});
        world.Start();
    }

    // Looks in the scene active at the time of the call, so after a reload the same name gives the
    // new object.
    UpdateUI& Filler(const char* root) {
        return *world.Engine().ActiveScene()->FindRoot(root)->GetComponent<UpdateUI>();
    }

    GameWorld world;
};

TEST_F(UpdateUITest, HeaderShowsMedalsCashAndStarsOutOfTheFixedTotal) {
    struct Case {
        int medals, cash, stars;
        const char *medalText, *cashText, *starsText;
    };
    // A negative balance is shown with its sign, and the largest int is shown in full. The space
    // after the total is part of the expected text.
    const std::vector<Case> cases = {
        {5, 200, 0, "5", "200", "0/105 "},
        {0, -300, 12, "0", "-300", "12/105 "},
        {2147483647, 0, 105, "2147483647", "0", "105/105 "},
    };
    for (const Case& c : cases) {
        world.Prefs().SetInt(StaticKey::Medal, c.medals);
        world.Prefs().SetInt(StaticKey::Cash, c.cash);
        world.Prefs().SetInt(StaticKey::Star, c.stars);
        // The same labels are reused from case to case, so text left over from the previous case
        // would show up as a failure.
        UpdateUI::instance(world.Engine())->GameMenuScreenUI();
        const Header header = HeaderOf(*UpdateUI::instance(world.Engine()));
        EXPECT_EQ(header.medal->text, c.medalText);
        EXPECT_EQ(header.cash->text, c.cashText);
        EXPECT_EQ(header.stars->text, c.starsText);
    }
}

TEST_F(UpdateUITest, FreshProfileShowsTheReadersDefaults) {
    UpdateUI::instance(world.Engine())->GameMenuScreenUI();
    const Header header = HeaderOf(*UpdateUI::instance(world.Engine()));
    EXPECT_EQ(header.medal->text, "0");
    EXPECT_EQ(header.cash->text, "0");
    EXPECT_EQ(header.stars->text, "0/105 ");
}

TEST_F(UpdateUITest, UnsetWidgetIsSkippedAndTheOthersAreStillWritten) {
    world.Prefs().SetInt(StaticKey::Star, 3);
    UpdateUI& ui = *UpdateUI::instance(world.Engine());
    // Only the medal label is removed; the star and cash checks prove that the call carries on
    // past it. The medal pointer is null from here on and must not be followed.
    ui.menuMedalText = nullptr;
    ui.GameMenuScreenUI();
    EXPECT_EQ(HeaderOf(ui).stars->text, "3/105 ");
    EXPECT_EQ(HeaderOf(ui).cash->text, "0");
}

TEST_F(UpdateUITest, FirstLiveInstanceStaysRegisteredUntilItsSceneGoes) {
    EXPECT_EQ(UpdateUI::instance(world.Engine()), &Filler("First"));
    EXPECT_NE(&Filler("Second"), nullptr) << "the second one is left alone";
    world.Prefs().SetInt(StaticKey::Cash, 9);
    UpdateUI::instance(world.Engine())->GameMenuScreenUI();
    EXPECT_EQ(HeaderOf(Filler("First")).cash->text, "9");
    // The second label is still empty because only the registered filler was asked to write.
    EXPECT_EQ(HeaderOf(Filler("Second")).cash->text, "");

    // Leaving the scene destroys the registered filler, and the lookup must then give null rather
    // than a stale pointer. Coming back creates new fillers, and the stored cash of 9 reaches the
    // new label because preferences outlast the scene.
    world.LoadScene("Level");
    EXPECT_EQ(UpdateUI::instance(world.Engine()), nullptr) << "an instance gone with its scene is none";
    world.LoadScene("Menu");
    EXPECT_EQ(UpdateUI::instance(world.Engine()), &Filler("First"));
    UpdateUI::instance(world.Engine())->GameMenuScreenUI();
    EXPECT_EQ(HeaderOf(Filler("First")).cash->text, "9") << "the builder writes the new scene's widgets";
}

}  // namespace
