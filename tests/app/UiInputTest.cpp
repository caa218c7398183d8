// The pointer and the keyboard on a UI built in code, through the front end's event handling.
#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "platform/content/ComponentRegistry.h"
#include "play/ConsoleLookup.h"
#include "play/ScriptConsole.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"

namespace windowtest {
namespace {

//   Canvas            full canvas, an image
//     A  B  C         buttons in a row at x 340, 640, 940 (centres), y 360; C not interactable
//     D               a button at 640, 560, covered by
//     Cover           an image drawn over D
//     Slider          0..10, 400 wide, centred at 640, 160
struct UiScene {
    // Builds the whole tree before handing the scene to the engine. The listeners keep references
    // to `clicks` and to this object, so a UiScene must stay where it was built for as long as
    // events are delivered.
    explicit UiScene(Harness& h) {
        h.AcceptConsent();
        platform::Engine& engine = h.Engine();
        auto scene = std::make_unique<platform::Scene>("UiTest");
        platform::SceneNode& canvas = scene->AddRoot(engine, "Canvas");
        Place(canvas, 0, 0, 1280, 720);
        canvas.AddComponent<platform::UiImage>();
        a = &AddButton(canvas, "A", -300, 0, clicks[0]);
        b = &AddButton(canvas, "B", 0, 0, clicks[1]);
        c = &AddButton(canvas, "C", 300, 0, clicks[2]);
        c->interactable = false;
        d = &AddButton(canvas, "D", 0, 200, clicks[3]);
        // Added after D and centred on the same point; at 300 x 120 it reaches past D's 200 x 80
        // on every side, so no part of D is left to hit.
        platform::SceneNode& cover = canvas.AddChild("Cover");
        Place(cover, 0, 200, 300, 120);
        cover.AddComponent<platform::UiImage>();
        platform::SceneNode& sliderNode = canvas.AddChild("Slider");
        Place(sliderNode, 0, -200, 400, 40);
        slider = &sliderNode.AddComponent<platform::UiSlider>();
        slider->maxValue = 10.0f;
        slider->AddListener([this](float v) { slid.push_back(v); });
        engine.SwitchScene(std::move(scene));
        engine.EndInput();
    }

    // Puts the node's centre at an offset from its parent's centre, with y growing downwards. A at
    // (-300, 0) on the 1280 x 720 canvas is centred at (340, 360), and its 200 x 80 cover x 240 to
    // 440 and y 320 to 400.
    static void Place(platform::SceneNode& node, float x, float y, float w, float hgt) {
        node.hasRect = true;
        node.rect.anchor = {0.5f, 0.5f};
        node.rect.position = {x, y};
        node.rect.size = {w, hgt};
    }
    // The listener holds `counter` by reference, so the counter must outlive the button's last
    // click.
    platform::UiButton& AddButton(platform::SceneNode& parent, const std::string& name, float x, float y, int& counter) {
        platform::SceneNode& node = parent.AddChild(name);
        Place(node, x, y, 200, 80);
        node.AddComponent<platform::UiImage>();
        auto& button = node.AddComponent<platform::UiButton>();
        button.AddListener([&counter] { ++counter; });
        return button;
    }

    int clicks[4] = {0, 0, 0, 0};
    // Every value the slider reports, in order, so a test can also see reports that should not
    // have come.
    std::vector<float> slid;
    // Not owned: the components belong to the scene, and these stay valid only while the engine
    // keeps it.
    platform::UiButton* a = nullptr;
    platform::UiButton* b = nullptr;
    platform::UiButton* c = nullptr;
    platform::UiButton* d = nullptr;
    platform::UiSlider* slider = nullptr;
};

// A finger down and up at a canvas point (the harness's window is the canvas).
void Tap(Harness& h, float x, float y) {
    // SDL gives finger positions as fractions of the window, so (640, 360) is sent as (0.5, 0.5).
    // Both events carry the same finger id, which makes them one touch.
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = 1;
        event.tfinger.x = x / CanvasLayout::kWidth;
        event.tfinger.y = y / CanvasLayout::kHeight;
        h.FrontEnd().HandleEvent(event);
    }
}

// Sends only half a click, so that a case can release somewhere else than it pressed, or use
// another button.
void Press(Harness& h, float x, float y, Uint8 which, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = which;
    event.button.x = static_cast<Sint32>(x);
    event.button.y = static_cast<Sint32>(y);
    h.FrontEnd().HandleEvent(event);
}

// Runs each case on its own harness and scene, so the counts start at zero and nothing has the
// focus yet.
TEST(UiInputTest, PointerAndKeyboardReachTheButtonsAsAPlayerWould) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> act;
        std::array<int, 4> clicks;  // A B C D
    };
    // The points follow from the layout: (241, 321) is one pixel inside A's top-left corner at
    // (240, 320), and x 490 is the middle of the gap between A's right edge at 440 and B's left
    // edge at 540.
    const std::vector<Case> cases = {
        {"a click at a button's centre clicks it", [](Harness& h) { h.Click(340, 360); }, {1, 0, 0, 0}},
        {"a click on a button's edge clicks it", [](Harness& h) { h.Click(241, 321); }, {1, 0, 0, 0}},
        {"a click beside every button clicks none", [](Harness& h) { h.Click(490, 360); }, {0, 0, 0, 0}},
        {"a finger's tap on a button clicks it", [](Harness& h) { Tap(h, 640, 360); }, {0, 1, 0, 0}},
        {"a finger's tap beside every button clicks none", [](Harness& h) { Tap(h, 490, 360); }, {0, 0, 0, 0}},
        {"a button that is not interactable ignores the click", [](Harness& h) { h.Click(940, 360); }, {0, 0, 0, 0}},
        {"a picture over a button shields it", [](Harness& h) { h.Click(640, 560); }, {0, 0, 0, 0}},
        {"a press released off the button is no click",
         [](Harness& h) {
             // Down on A and up on B must count for neither: a click needs both halves on the same
             // button.
             Press(h, 340, 360, SDL_BUTTON_LEFT, true);
             Press(h, 640, 360, SDL_BUTTON_LEFT, false);
         },
         {0, 0, 0, 0}},
        {"the right button clicks nothing",
         [](Harness& h) {
             Press(h, 340, 360, SDL_BUTTON_RIGHT, true);
             Press(h, 340, 360, SDL_BUTTON_RIGHT, false);
         },
         {0, 0, 0, 0}},
        {"Tab, Tab, Enter presses the second reachable button",
         [](Harness& h) {
             // With no focus yet, the first Tab lands on A and the second on B.
             h.Tap(SDLK_TAB);
             h.Tap(SDLK_TAB);
             h.Tap(SDLK_RETURN);
         },
         {0, 1, 0, 0}},
        {"focus skips the unreachable buttons and wraps round",
         [](Harness& h) {
             // Only A and B take a stop, so three Tabs go A, B, A. C is not interactable, D is
             // covered, and the slider is passed over as well.
             for (int i = 0; i < 3; ++i) h.Tap(SDLK_TAB);
             h.Tap(SDLK_SPACE);
         },
         {1, 0, 0, 0}},
        {"Shift+Tab goes backwards from the start", [](Harness& h) {
             // Going backwards with no focus starts at the last reachable button, which is B.
             h.Tap(SDLK_TAB, KMOD_LSHIFT);
             h.Tap(SDLK_RETURN);
         },
         {0, 1, 0, 0}},
        {"an arrow moves the focus toward the next button that way",
         [](Harness& h) {
             h.Tap(SDLK_TAB);
             h.Tap(SDLK_RIGHT);
             h.Tap(SDLK_KP_ENTER);
         },
         {0, 1, 0, 0}},
        {"Enter without a focus presses nothing", [](Harness& h) { h.Tap(SDLK_RETURN); }, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        UiScene ui(h);
        c.act(h);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<int, 4>{ui.clicks[0], ui.clicks[1], ui.clicks[2], ui.clicks[3]}), c.clicks);
        // Checked only where a click was expected; the other cases say nothing about the
        // selection.
        if (c.clicks != std::array<int, 4>{0, 0, 0, 0}) {
            EXPECT_TRUE(h.Engine().SelectedObject() != nullptr);
        }
    }
}

// Opens the pop-up by calling the menu's own method, then presses Enter with no Tab before it, so
// the OK button can only have the focus because the pop-up opened.
TEST(UiInputTest, APopUpTakesTheFocusAsItOpensAndEnterPressesItsButton) {
    Harness h;
    h.AcceptConsent();
    h.Show("Menu");
    h.Frames(1);
    ConsoleLookup lookup(*h.app);
    platform::SceneNode& popUp = lookup.Node("/Menu/PopUpFailed");
    // Fetched while the pop-up is still closed, so the lookup has to find inactive objects too.
    const auto* ok = lookup.Node("/Menu/PopUpFailed/Panel/OkButton").GetComponent<platform::UiButton>();
    ASSERT_FALSE(popUp.ActiveInHierarchy());
    // Not enough cash for a purchase: the menu opens its pop-up over the screen.
    const auto* menu = h.app->Registry().FindComponent("Menu");
    // The method is found by its name as a string, so the spelling must match the registered one
    // exactly. The monostate stands for no argument.
    menu->FindMethod("GoToPopUpFaildScreen")->invoke(*h.app->Registry().LiveComponent(h.Engine(), "Menu"), std::monostate{});
    h.Engine().EndInput();
    h.Frames(1);
    ASSERT_TRUE(popUp.ActiveInHierarchy());
    EXPECT_TRUE(h.FrontEnd().Input().IsFocused(ok));
    h.Tap(SDLK_RETURN);
    h.Frames(1);
    EXPECT_FALSE(popUp.ActiveInHierarchy()) << "Enter pressed its OK";
}

// Presses, drags past the end, releases and moves again, checking the value after each step that
// could change it. The press alone already sets it: (540 - 440) / 400 of 10 is 2.5.
TEST(UiInputTest, DraggingASliderSetsItsValueAlongTheTrack) {
    Harness h;
    UiScene ui(h);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 540;  // a quarter along the 440..840 track
    event.button.y = 160;
    h.FrontEnd().HandleEvent(event);
    EXPECT_FLOAT_EQ(ui.slider->Value(), 2.5f);
    // The last two numbers are the movement since the press at (540, 160). At y 400 the pointer is
    // far below the slider, and the drag still goes on.
    h.MouseMove(940, 400, 400, 240);  // past the end: held at the maximum
    EXPECT_FLOAT_EQ(ui.slider->Value(), 10.0f);
    // The event is reused and still says x 540, a quarter along the track. The value staying at 10
    // shows that a release does not set it.
    event.type = SDL_MOUSEBUTTONUP;
    h.FrontEnd().HandleEvent(event);
    h.MouseMove(440, 160, -500, 0);  // released: no longer dragged
    EXPECT_FLOAT_EQ(ui.slider->Value(), 10.0f);
    // One report for the press and one for the drag; neither the release nor the move after it may
    // add a third.
    EXPECT_EQ(ui.slid, (std::vector<float>{2.5f, 10.0f}));
}

// The key arrives between two frames and must not show until the next one begins, so it is looked
// for on both sides of BeginFrame.
TEST(UiInputTest, EscapeIsTheBackKeyOfTheNextFrame) {
    Harness h;
    UiScene ui(h);
    h.Tap(SDLK_ESCAPE);
    EXPECT_FALSE(h.Engine().GetInput().GetKeyDown(platform::Key::Escape));
    h.Engine().GetInput().BeginFrame();
    EXPECT_TRUE(h.Engine().GetInput().GetKeyDown(platform::Key::Escape));
}

TEST(UiInputTest, TheCanvasKeepsItsShapeInAWindowOfAnotherSize) {
    // 1920 x 1200: scaled by 1.5 to 1920 x 1080, bars of 60 above and below.
    const CanvasLayout layout = CanvasLayout::Fit(1920, 1200);
    // The smaller of 1920 / 1280 = 1.5 and 1200 / 720 = 1.67, so that the whole canvas fits.
    EXPECT_FLOAT_EQ(layout.Scale(), 1.5f);
    EXPECT_EQ(layout.CanvasOnScreen(), (Box{0.0f, 60.0f, 1920.0f, 1080.0f}));
    // The way back takes off the bar before dividing: 960 / 1.5 = 640 and (600 - 60) / 1.5 = 360.
    const platform::Vec2 centre = layout.ToCanvas(960.0f, 600.0f);
    EXPECT_FLOAT_EQ(centre.x, 640.0f);
    EXPECT_FLOAT_EQ(centre.y, 360.0f);

    Harness h;
    UiScene ui(h);
    // Set after the scene is built, so the click is mapped with the new size. A's centre is now at
    // (510, 600) in the window.
    h.FrontEnd().SetOutputSize(1920, 1200);
    h.Click(340.0f * 1.5f, 60.0f + 360.0f * 1.5f);  // A's centre, in window pixels
    EXPECT_EQ(ui.clicks[0], 1);
}

// `rect` prints where the front end lays an object out, so a tap at the middle of what it
// prints is a tap on that object, nested ones too.
TEST(UiInputTest, TheRectQueryIsWhereTheFrontEndLaysTheObjectOut) {
    Harness h;
    UiScene ui(h);
    platform::SceneNode& inner = ui.b->Node().AddChild("Inner");
    UiScene::Place(inner, 10, 20, 40, 30);
    // Has to come after Place, which sets the anchor to the centre. From B's corner at (540, 400)
    // the offset puts Inner's centre at (550, 420), and half its size less gives the (530, 405)
    // expected below.
    inner.rect.anchor = {0.0f, 1.0f};  // B's bottom-left corner
    struct Case {
        const char* address;
        const char* printed;
        int button;  // which of A B C D a tap at the middle clicks, -1 none
    };
    // Inner's middle, at y 420, is below B's bottom edge at 400, so a tap there reaches no button
    // although Inner is B's child.
    const Case cases[] = {
        {"/Canvas", "0 0 1280 720", 1},  // its middle is B's
        {"/Canvas/A", "240 320 200 80", 0},
        {"/Canvas/B", "540 320 200 80", 1},
        {"/Canvas/B/Inner", "530 405 40 30", -1},
        {"/Canvas/Slider", "440 140 400 40", -1},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ScriptConsole console(*h.app, out);
        console.Execute(std::string("rect ") + c.address, 1);
        EXPECT_EQ(out.str(), std::string(c.printed) + "\n") << c.address;
        float x = 0, y = 0, w = 0, hgt = 0;
        // Read from what was printed, not from the expected text, so the tap goes where the
        // console says the object is.
        std::istringstream(out.str()) >> x >> y >> w >> hgt;
        // One scene serves all the cases and its counts add up, so each tap is judged by the
        // difference.
        const std::array<int, 4> before{ui.clicks[0], ui.clicks[1], ui.clicks[2], ui.clicks[3]};
        Tap(h, x + w / 2, y + hgt / 2);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ui.clicks[i] - before[static_cast<std::size_t>(i)], i == c.button ? 1 : 0) << c.address << " button " << i;
        }
    }
}

}  // namespace
}  // namespace windowtest
