// Every screen of every shipped scene, drawn offscreen: it draws without a GL or font failure
// and with every sprite it names, its visible texts fit their rectangles at their font sizes,
// its visible buttons lie on the canvas, no two visible controls overlap, no text runs over
// another or over a control, the banner covers none of them (nor, in a level, do the touch
// controls), and a mouse click at a reachable button's centre, fed through the window's event
// handling, runs the button. Scenes and screens are whatever the content holds.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "app/window/CanvasLayout.h"
#include "app/window/LevelRig.h"
#include "app/window/TouchControls.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "profile/StaticKey.h"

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

// Of the menu's screens, `screenField`'s alone shown.
void ShowOnlyMenuScreen(Harness& h, const std::string& screenField) {
    const auto* type = h.app->Registry().FindComponent("Menu");
    platform::Component* menu = h.app->Registry().LiveComponent(h.Engine(), "Menu");
    ASSERT_NE(menu, nullptr);
    for (const auto& field : MenuScreenFields(h)) {
        type->FindField(field)->node(menu, std::nullopt)->SetActive(field == screenField);
    }
    h.Engine().EndInput();
}

// Brings the case's state up: the scene, consent accepted so the scene's own screens are
// reachable, and for a menu screen, that screen alone of the menu's screens shown.
void Establish(Harness& h, const ScreenCase& c) {
    h.AcceptConsent();
    h.Show(c.scene);
    if (!c.screenField.empty()) ShowOnlyMenuScreen(h, c.screenField);
}

// As Establish, but a menu screen is opened by the menu's own handler for it where it has one
// (GoToSettingScreen for settingScreen), so what the screen shows is what its handler sets up.
void EstablishAsTheMenuDoes(Harness& h, const ScreenCase& c) {
    h.AcceptConsent();
    h.Show(c.scene);
    if (c.screenField.empty()) return;
    const auto* type = h.app->Registry().FindComponent("Menu");
    platform::Component* menu = h.app->Registry().LiveComponent(h.Engine(), "Menu");
    ASSERT_NE(menu, nullptr);
    std::string method = "GoTo" + c.screenField;
    method[4] = static_cast<char>(std::toupper(static_cast<unsigned char>(method[4])));
    if (const auto* handler = type->FindMethod(method)) {
        handler->invoke(*menu, std::monostate{});
        h.Engine().EndInput();
        return;
    }
    ShowOnlyMenuScreen(h, c.screenField);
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
        EXPECT_TRUE(h.FrontEnd().Sprites().Missing().empty())
            << "sprites without a picture, drawn as blocks: " << fmt::format("{}", fmt::join(h.FrontEnd().Sprites().Missing(), ", "));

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

// Boxes that share more than this much width and height overlap.
constexpr float kOverlapSlack = 0.5f;

bool Overlap(const Box& a, const Box& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kOverlapSlack && h > kOverlapSlack;
}
std::string Describe(const Box& b) { return fmt::format("{},{} {}x{}", b.x, b.y, b.w, b.h); }

// Where a visible text's letters fall: its measured lines placed in its rectangle as the
// renderer places them (centred upright, by its alignment across).
Box InkOf(Harness& h, const platform::UiText& text, const Box& box) {
    const auto fit = h.FrontEnd().Fonts().Fit(text.text, static_cast<int>(std::lround(text.fontSize)), box.w, box.h);
    const float w = static_cast<float>(fit.width);
    const float x = text.alignment < 0 ? box.x : text.alignment > 0 ? box.x + box.w - w : box.CentreX() - w / 2.0f;
    const float hgt = static_cast<float>(fit.height);
    return {x, box.CentreY() - hgt / 2.0f, w, hgt};
}

// The nearest button or slider on this object or above it.
const platform::SceneNode* ControlOf(const platform::SceneNode& node) {
    for (const platform::SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        if (n->GetComponent<platform::UiButton>() != nullptr || n->GetComponent<platform::UiSlider>() != nullptr) return n;
    }
    return nullptr;
}

TEST(SceneScreensTest, NoTwoVisibleControlsOverlapTextsRunOverNoneAndTheBannerCoversNothing) {
    int withTouch = 0;
    for (const auto& c : AllCases()) {
        Harness h;
        // A quest's reward waits, so the menu's header shows its pill.
        h.Engine().Prefs().SetInt(StaticKey::QuestCompletedKey(0), 1);
        EstablishAsTheMenuDoes(h, c);
        // The banner the menu asks for stays up in every scene after it.
        const auto* ads = h.app->Registry().FindComponent("AdsManager");
        if (platform::Component* manager = h.app->Registry().LiveComponent(h.Engine(), "AdsManager"); ads != nullptr && manager != nullptr) {
            ads->FindMethod("ShowBanner")->invoke(*manager, std::monostate{});
            h.Engine().EndInput();
        }
        h.Frames(90);  // the banner comes on screen
        for (const bool touchSeen : {false, true}) {
            SCOPED_TRACE(Describe(c) + (touchSeen ? " (touch controls shown)" : ""));
            const auto rig = LevelRig::Find(h.Engine());
            if (touchSeen && !(rig && h.FrontEnd().Controls().Playing())) continue;
            if (touchSeen) {
                h.FrontEnd().Touch().MarkSeen();
                ++withTouch;
            }
            struct Piece {
                std::string name;
                Box box;
                const platform::SceneNode* control;  // the control it belongs to, if any
                const platform::SceneNode* node;
                std::size_t order;                   // drawing order
            };
            struct Picture {
                Box box;
                const platform::SceneNode* node;
                std::size_t order;
            };
            std::vector<Piece> controls;
            std::vector<Piece> inks;
            std::vector<Picture> pictures;
            std::size_t order = 0;
            CanvasLayout::VisitVisible(h.Engine(), [&](const platform::SceneNode& node, const Box& box) {
                ++order;
                if (node.GetComponent<platform::UiImage>() != nullptr) pictures.push_back({box, &node, order});
                if (node.GetComponent<platform::UiButton>() != nullptr || node.GetComponent<platform::UiSlider>() != nullptr) {
                    controls.push_back({PathOf(node), box, &node, &node, order});
                }
                if (const auto* text = node.GetComponent<platform::UiText>(); text != nullptr && !text->text.empty()) {
                    inks.push_back({PathOf(node) + " \"" + text->text + "\"", InkOf(h, *text, box), ControlOf(node), &node, order});
                }
            });
            // What a pop-up's panel is drawn over is hidden: left out.
            const auto within = [](const platform::SceneNode* node, const platform::SceneNode* root) {
                for (const platform::SceneNode* n = node; n != nullptr; n = n->Parent()) {
                    if (n == root) return true;
                }
                return false;
            };
            const auto hidden = [&](const Piece& piece) {
                return std::any_of(pictures.begin(), pictures.end(), [&](const Picture& p) {
                    const platform::SceneNode* own = piece.control != nullptr ? piece.control : piece.node;
                    return p.order > piece.order && !within(p.node, own) &&
                           p.box.Contains(piece.box.CentreX(), piece.box.CentreY());
                });
            };
            std::erase_if(controls, hidden);
            std::erase_if(inks, hidden);
            if (touchSeen) {
                for (const Box& box : TouchControls::ControlBoxes()) controls.push_back({"touch control", box, nullptr, nullptr, order});
            }
            std::vector<std::string> faults;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    if (Overlap(controls[i].box, controls[j].box)) {
                        faults.push_back(fmt::format("{} and {} overlap", controls[i].name, controls[j].name));
                    }
                }
            }
            for (std::size_t i = 0; i < inks.size(); ++i) {
                for (std::size_t j = i + 1; j < inks.size(); ++j) {
                    if (Overlap(inks[i].box, inks[j].box)) faults.push_back(fmt::format("{} runs over {}", inks[i].name, inks[j].name));
                }
                for (const Piece& control : controls) {
                    if (control.control != inks[i].control && Overlap(inks[i].box, control.box)) {
                        faults.push_back(fmt::format("{} runs over {}", inks[i].name, control.name));
                    }
                }
            }
            Box banner;
            if (!h.FrontEnd().Ads().BannerBox(banner)) {
                ADD_FAILURE() << "no banner to check the screen against";
            } else {
                for (const auto& pieces : {controls, inks}) {
                    for (const Piece& piece : pieces) {
                        if (Overlap(banner, piece.box)) {
                            faults.push_back(fmt::format("the banner at {} covers {} at {}", Describe(banner), piece.name, Describe(piece.box)));
                        }
                    }
                }
            }
            EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
        }
    }
    EXPECT_GE(withTouch, 3) << "every chapter's level was checked with its touch controls";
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
