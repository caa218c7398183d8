// The settings screen: each handler stores its value, sets the global volumes at once and
// refills the screen; the screen shows the stored state.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/MenuWorld.h"
#include "audio/AudioClipFiles.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "profile/StaticKey.h"

namespace {

using testsupport::MenuWorld;

// Chosen and dimmed differ in opacity alone: both are white, at alpha 255 and 100 of 255.
constexpr platform::Color kSelected = platform::Color::FromBytes(255, 255, 255, 255);
constexpr platform::Color kDimmed = platform::Color::FromBytes(255, 255, 255, 100);

// What the settings screen shows.
struct View {
    // The flags name the button, not the setting. With sound on, soundOffShown is true and
    // soundOnShown false, because the visible button is the one that leads to the other state.
    bool soundOnShown, soundOffShown, musicOnShown, musicOffShown;
    bool graphicHighSelected, autoFireOnSelected;
    float aim;
};

// The helpers read the widgets themselves, so a test compares what a player would see with what is
// stored. Screen gathers it into one View, and ExpectScreen compares that with the wanted one.
class MenuSettingsTest : public ::testing::Test {
protected:
    MenuSettingsTest() { game.Start(); }

    bool Shown(const char* button) { return game.At(button).ActiveSelf(); }
    const platform::Color& Tint(const char* button) { return game.At(button).GetComponent<platform::UiImage>()->color; }
    // True when `first` is marked chosen and `second` dimmed; false for the reverse; fails otherwise.
    bool FirstSelected(const char* first, const char* second) {
        // The first button's tint picks the answer, then both are checked against it. If both were
        // fully opaque, the second would fail; if the first had some third colour, it would be
        // taken as dimmed and fail itself.
        const bool firstChosen = Tint(first) == kSelected;
        EXPECT_EQ(Tint(first), firstChosen ? kSelected : kDimmed) << first;
        EXPECT_EQ(Tint(second), firstChosen ? kDimmed : kSelected) << second;
        return firstChosen;
    }
    // Taking a View can itself record failures, since FirstSelected checks that each pair of
    // buttons is consistently marked.
    View Screen() {
        return {Shown("SoundOn"),
                Shown("SoundOff"),
                Shown("MusicOn"),
                Shown("MusicOff"),
                FirstSelected("GraphicHigh", "GraphicLow"),
                FirstSelected("AutoFireOn", "AutoFireOff"),
                game.At("AimSensitivity").GetComponent<platform::UiSlider>()->Value()};
    }
    // Compared field by field, so that a failure names the widget that is wrong.
    void ExpectScreen(const View& want) {
        const View got = Screen();
        EXPECT_EQ(got.soundOnShown, want.soundOnShown);
        EXPECT_EQ(got.soundOffShown, want.soundOffShown);
        EXPECT_EQ(got.musicOnShown, want.musicOnShown);
        EXPECT_EQ(got.musicOffShown, want.musicOffShown);
        EXPECT_EQ(got.graphicHighSelected, want.graphicHighSelected);
        EXPECT_EQ(got.autoFireOnSelected, want.autoFireOnSelected);
        EXPECT_FLOAT_EQ(got.aim, want.aim);
    }
    // Opening goes through the menu's handler, which fills the widgets. Values a test writes
    // straight into the profile must therefore be stored before this call.
    void Open() {
        game.Input([&] { game.TheMenu().GoToSettingScreen(); });
    }

    MenuWorld game;
};

TEST_F(MenuSettingsTest, FreshProfileShowsEverythingOnGraphicsHighAndTheAimInTheMiddle) {
    Open();
    // Sound and music on: the buttons that switch them off are the ones shown.
    ExpectScreen({false, true, false, true, true, true, 0.5f});
}

TEST_F(MenuSettingsTest, StoredStatesAreShownAndAnyNonZeroCountsAsOn) {
    // Written past the handlers, which store only 0 and 1, to reach values such as 2 and -1. Sound
    // at 2 counts as on and shows the off button; music at 0 shows the on button.
    game.world.Prefs().SetInt(StaticKey::SoundOnOff, 2);
    game.world.Prefs().SetInt(StaticKey::MusicOnOff, 0);
    game.world.Prefs().SetInt(StaticKey::GraphicHighLow, 0);
    game.world.Prefs().SetInt(StaticKey::AutoFireOnOff, -1);
    game.world.Prefs().SetFloat(StaticKey::AIMSensitivity, 0.7f);
    Open();
    ExpectScreen({false, true, true, false, false, true, 0.7f});
}

// The volumes build up from row to row: sound off leaves 0, 0, 1, music off then gives 0, 0, 0,
// and sound on brings back 1, 1, 0. Moving a row changes what the later ones must expect.
TEST_F(MenuSettingsTest, EachHandlerStoresAppliesTheVolumesAndRefillsTheScreen) {
    struct Case {
        const char* handler;
        void (Menu::*call)();
        const char* key;
        int stored;
        float sounds, uiSounds, music;  // the player's global volumes afterwards
    };
    // Run in this order from a fresh profile: each case starts where the one before ended.
    const std::vector<Case> cases = {
        {"SoundOffButtonClicked", &Menu::SoundOffButtonClicked, "SoundOnOff", 0, 0, 0, 1},
        {"MusicOffButtonClicked", &Menu::MusicOffButtonClicked, "MusicOnOff", 0, 0, 0, 0},
        {"SoundOnButtonClicked", &Menu::SoundOnButtonClicked, "SoundOnOff", 1, 1, 1, 0},
        {"MusicOnButtonClicked", &Menu::MusicOnButtonClicked, "MusicOnOff", 1, 1, 1, 1},
        {"GraphicLowButtonClicked", &Menu::GraphicLowButtonClicked, "GraphicHighLow", 0, 1, 1, 1},
        {"GraphicHighButtonClicked", &Menu::GraphicHighButtonClicked, "GraphicHighLow", 1, 1, 1, 1},
        {"AutoFireOffButtonClicked", &Menu::AutoFireOffButtonClicked, "AutoFireOnOff", 0, 1, 1, 1},
        {"AutoFireOnButtonClicked", &Menu::AutoFireOnButtonClicked, "AutoFireOnOff", 1, 1, 1, 1},
    };
    Open();
    platform::SoundPlayer& player = game.world.Sound();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        const int click = game.LastClick();
        // The count must rise by exactly one per handler, so the setting and any volumes stored
        // with it go to disk in a single commit.
        const int durable = game.world.Prefs().durableCommits;
        game.Input([&] { (game.TheMenu().*c.call)(); });
        EXPECT_NE(game.LastClick(), click);
        EXPECT_EQ(game.world.Prefs().durableCommits, durable + 1) << "a settings change waits for the disk";
        // The default of -1 is a value no row stores, so a key that was never written cannot pass
        // for a stored 0.
        EXPECT_EQ(game.world.Prefs().GetInt(c.key, -1), c.stored);
        EXPECT_FLOAT_EQ(player.GlobalSoundsVolume(), c.sounds);
        EXPECT_FLOAT_EQ(player.GlobalUISoundsVolume(), c.uiSounds);
        EXPECT_FLOAT_EQ(player.GlobalMusicVolume(), c.music);
        // A volume never stored reads as full, as the audio front reads it.
        EXPECT_FLOAT_EQ(game.world.Prefs().GetFloat(StaticKey::GlobalSoundsVolume, 1), c.sounds);
        EXPECT_FLOAT_EQ(game.world.Prefs().GetFloat(StaticKey::GlobalUISoundsVolume, 1), c.uiSounds);
        EXPECT_FLOAT_EQ(game.world.Prefs().GetFloat(StaticKey::GlobalMusicVolume, 1), c.music);
        const View view = Screen();
        // The expected buttons are worked out from the row's volumes: full volume means the
        // setting is on, so the off button shows.
        EXPECT_EQ(view.soundOffShown, c.sounds == 1.0f);
        EXPECT_EQ(view.soundOnShown, c.sounds == 0.0f);
        EXPECT_EQ(view.musicOffShown, c.music == 1.0f);
        EXPECT_EQ(view.musicOnShown, c.music == 0.0f);
        // A default of 1 stands for a profile in which the setting was never written, as in the
        // rows before the graphics and auto-fire ones: unset counts as high and as on.
        EXPECT_EQ(view.graphicHighSelected, game.world.Prefs().GetInt(StaticKey::GraphicHighLow, 1) != 0);
        EXPECT_EQ(view.autoFireOnSelected, game.world.Prefs().GetInt(StaticKey::AutoFireOnOff, 1) != 0);
        EXPECT_EQ(game.VisibleScreens(), std::vector<std::string>{"settingScreen"});
    }
}

// Stored values stay between 0.1 and 0.9. Sliding to 0.95 or 1.0 stores 0.9, sliding to 0.05 or
// 0.0 stores 0.1, and 0.3 passes unchanged.
TEST_F(MenuSettingsTest, SliderValuesAreStoredWithinTheAimRangeAndTheSliderFollows) {
    struct Case {
        float slid;
        float stored;
    };
    // Each value differs from where the row before left the slider, so every row is a real move:
    // from 0.9 to 0.05, from 0.1 to 0.3, from 0.3 to 1.0.
    const std::vector<Case> cases = {{0.95f, 0.9f}, {0.05f, 0.1f}, {0.3f, 0.3f}, {1.0f, 0.9f}, {0.0f, 0.1f}};
    Open();
    platform::UiSlider& slider = *game.At("AimSensitivity").GetComponent<platform::UiSlider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slid);
        const int click = game.LastClick();
        const int durable = game.world.Prefs().durableCommits;
        // The slider is moved and no handler is called directly, so the link from the slider to
        // the menu is tested along with the limits.
        game.Input([&] { slider.SetValue(c.slid); });
        EXPECT_FLOAT_EQ(game.world.Prefs().GetFloat(StaticKey::AIMSensitivity, -1), c.stored);
        // One commit, even though the refill moves the slider back from 0.95 to 0.9. That second
        // move must not come round as a change of its own.
        EXPECT_EQ(game.world.Prefs().durableCommits, durable + 1);
        EXPECT_FLOAT_EQ(slider.Value(), c.stored) << "the refilled screen moved the slider";
        EXPECT_EQ(game.LastClick(), click) << "the slider plays no click";
    }
}

TEST_F(MenuSettingsTest, ANaNFromTheSliderChangesNothing) {
    game.world.Prefs().SetFloat(StaticKey::AIMSensitivity, 0.4f);
    game.Input([&] { game.TheMenu().AIMSensitivityButtonClicked(std::numeric_limits<float>::quiet_NaN()); });
    EXPECT_FLOAT_EQ(game.world.Prefs().GetFloat(StaticKey::AIMSensitivity, -1), 0.4f);
}

// Muting must work through the volume: the same play id before, during and after shows that the
// music was neither stopped nor started anew.
TEST_F(MenuSettingsTest, MusicOffSilencesThePlayingMusicWithoutStoppingIt) {
    game.Input([&] { AudioClipFiles::instance(game.world.Engine())->PlayBackgroundMusic(); });
    game.world.RunSeconds(1.5);  // faded in
    const auto before = game.world.Sound().CurrentMusic();
    ASSERT_TRUE(before);
    // Without this, a volume of 0 later on would prove nothing, as the music might not have faded
    // in yet.
    ASSERT_GT(before->effectiveVolume, 0.0f);
    Open();
    game.Input([&] { game.TheMenu().MusicOffButtonClicked(); });
    // A frame has to pass before the music's effective volume is read again with the new global
    // volume.
    game.world.RunFrames(1);
    auto during = game.world.Sound().CurrentMusic();
    ASSERT_TRUE(during);
    EXPECT_EQ(during->id, before->id);
    EXPECT_FLOAT_EQ(during->effectiveVolume, 0.0f);
    game.Input([&] { game.TheMenu().MusicOnButtonClicked(); });
    game.world.RunFrames(1);
    const auto after = game.world.Sound().CurrentMusic();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->id, before->id);
    EXPECT_GT(after->effectiveVolume, 0.0f);
    // Elapsed time must have grown while the music was silent; a restart under the same id would
    // show up here.
    EXPECT_GT(after->elapsedSeconds, during->elapsedSeconds) << "it went on where it was";
}

}  // namespace
