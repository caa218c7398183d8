// Every screen of every shipped scene, drawn offscreen: it draws without an SDL failure, its
// visible texts fit their rectangles at their font sizes, its visible buttons lie on the
// canvas, and a mouse click at a reachable button's centre, fed through the window's event
// handling, runs the button. Scenes and screens are whatever the content holds.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "app/window/CanvasLayout.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace windowtest {
namespace {

// Room given to a rectangle's edge for float layout (half a pixel).
constexpr float kEdgeSlack = 0.5f;

// One state to draw: a scene, and for the menu one of its screens.
struct ScreenCase {
    std::string scene;
    std::string screenField;  // a Menu field naming a screen; empty: the scene as it loads
};

std::vector<std::string> BuildList() {
    Harness h;
    return h.Engine().Loader().BuildList();
}

// The Menu's screens: its fields whose name ends in "Screen" and that name an object.
std::vector<std::string> MenuScreenFields(Harness& h) {
    std::vector<std::string> fields;
    const auto* type = h.app->Registry().FindComponent("Menu");
    platform::Component* menu = type != nullptr ? h.app->Registry().LiveComponent(h.Engine(), "Menu") : nullptr;
    if (menu == nullptr) return fields;
    for (const auto& field : type->fields) {
        const bool screen = field.name.size() > 6 &&
                            (field.name.ends_with("Screen") || field.name.ends_with("screen"));
        if (screen && field.node && field.node(menu, std::nullopt) != nullptr) fields.push_back(field.name);
    }
    return fields;
}

// Brings the case's state up: the scene, consent accepted so the scene's own screens are
// reachable, and for a menu screen, that screen alone of the menu's screens shown.
void Establish(Harness& h, const ScreenCase& c) {
    h.AcceptConsent();
    h.Show(c.scene);
    if (c.screenField.empty()) return;
    const auto* type = h.app->Registry().FindComponent("Menu");
    platform::Component* menu = h.app->Registry().LiveComponent(h.Engine(), "Menu");
    ASSERT_NE(menu, nullptr);
    for (const auto& field : MenuScreenFields(h)) {
        type->FindField(field)->node(menu, std::nullopt)->SetActive(field == c.screenField);
    }
    h.Engine().EndInput();
}

std::vector<ScreenCase> AllCases() {
    std::vector<ScreenCase> cases;
    for (const auto& scene : BuildList()) {
        cases.push_back({scene, {}});
        Harness h;
        h.AcceptConsent();
        h.Show(scene);
        for (const auto& field : MenuScreenFields(h)) cases.push_back({scene, field});
    }
    return cases;
}

std::string Describe(const ScreenCase& c) { return c.screenField.empty() ? c.scene : c.scene + " / " + c.screenField; }

TEST(SceneScreensTest, EveryScreenDrawsWithTextsInsideAndButtonsOnTheCanvas) {
    const auto cases = AllCases();
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c));
        Harness h;
        Establish(h, c);
        h.shot->Render();
        EXPECT_TRUE(h.FrontEnd().Painter().Problems().empty())
            << fmt::format("{}", fmt::join(h.FrontEnd().Painter().Problems(), "\n"));

        std::vector<std::string> tooBig;
        std::vector<std::string> offCanvas;
        CanvasLayout::VisitVisible(h.Engine(), [&](const platform::SceneNode& node, const Box& box) {
            if (const auto* text = node.GetComponent<platform::UiText>(); text != nullptr && !text->text.empty()) {
                const int pixels = static_cast<int>(std::lround(text->fontSize));
                const auto fit = h.FrontEnd().Fonts().Fit(text->text, pixels, box.w, box.h);
                if (!fit.fits) {
                    tooBig.push_back(fmt::format("{} \"{}\" at {} px needs {}x{} in {}x{}", PathOf(node), text->text, pixels,
                                                 fit.width, fit.height, box.w, box.h));
                }
            }
            if (node.GetComponent<platform::UiButton>() != nullptr) {
                const bool inside = box.x >= -kEdgeSlack && box.y >= -kEdgeSlack &&
                                    box.x + box.w <= CanvasLayout::kWidth + kEdgeSlack &&
                                    box.y + box.h <= CanvasLayout::kHeight + kEdgeSlack;
                if (!inside) offCanvas.push_back(fmt::format("{} at {},{} {}x{}", PathOf(node), box.x, box.y, box.w, box.h));
            }
        });
        EXPECT_TRUE(tooBig.empty()) << "texts that overflow their rectangle:\n" << fmt::format("{}", fmt::join(tooBig, "\n"));
        EXPECT_TRUE(offCanvas.empty()) << "buttons off the canvas:\n" << fmt::format("{}", fmt::join(offCanvas, "\n"));
    }
}

TEST(SceneScreensTest, AClickAtEachReachableButtonsCentreRunsIt) {
    for (const auto& c : AllCases()) {
        // The game's singletons are process-wide: only one game may be alive at a time.
        std::size_t count = 0;
        {
            Harness probe;
            Establish(probe, c);
            count = probe.FrontEnd().Input().ReachableButtons().size();
        }
        // Each button gets a fresh game, so what one click does cannot hide the next button.
        for (std::size_t i = 0; i < count; ++i) {
            Harness h;
            Establish(h, c);
            const auto buttons = h.FrontEnd().Input().ReachableButtons();
            ASSERT_EQ(buttons.size(), count) << Describe(c);
            platform::UiButton* button = buttons[i];
            const std::string path = PathOf(button->Node());
            SCOPED_TRACE(Describe(c) + ": " + path);
            // Every other button, should the click reach it, only says so: no handler of its own
            // can then take this button away, or select it, and pass for this button's.
            std::string other;
            for (platform::UiButton* another : buttons) {
                if (another == button) continue;
                another->RemoveAllListeners();
                another->AddListener([&other, name = PathOf(another->Node())] { other = name; }, "other probe");
            }
            bool ran = false;
            button->AddListener([&ran] { ran = true; }, "probe");
            const platform::Ref<platform::UiButton> alive(button);
            h.Engine().SetSelectedObject(nullptr);
            // In a level being played the mouse aims the gun; Left Alt frees it for the HUD.
            if (h.FrontEnd().MouseCaptured()) h.Tap(SDLK_LALT);
            const Box box = CanvasLayout::BoxOf(button->Node());
            h.Click(box.CentreX(), box.CentreY());
            EXPECT_EQ(other, "") << "the click ran another button";
            // A handler may take its own button away (a list rebuilt around it), which ends the
            // button's later handlers, the probe among them: then its own handler ran, as no
            // other can have.
            EXPECT_TRUE(ran || !alive) << "the click did not run this button's handlers";
        }
    }
}

}  // namespace
}  // namespace windowtest
