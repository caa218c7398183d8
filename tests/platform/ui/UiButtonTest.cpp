/*
 * Clicks a UiButton in a small menu scene and checks what follows: whether the click is accepted,
 * which object is selected, and which handlers run in what order. Handlers append their names to a
 * journal, and failures are read from the log, so a test compares both with an expected sequence.
 * An accepted click moves the selection first and then runs the listeners; a refused one changes
 * neither.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Menu scene: Screen / Button (UiButton, UiImage), and an Other object that was selected before.
struct ButtonWorld : TestWorld {
    ButtonWorld() {
        StartIn("Menu", [this](Engine&, Scene& s) {
            screen = &Root(s, "Screen");
            SceneNode& node = screen->AddChild("Button");
            button = &node.AddComponent<UiButton>();
            image = &node.AddComponent<UiImage>();
            other = &Root(s, "Other");
        });
        // Must follow StartIn, whose callback assigns the pointer. With another object selected
        // beforehand, a click that moves the selection can be told from one that leaves it alone.
        engine.SetSelectedObject(other);
    }
    void Handler(const std::string& name) {
        // The name is captured by value because the handler outlives this call. The second
        // argument is the label under which a failing handler is logged.
        button->AddListener([this, name] { journal.push_back(name); }, "Menu." + name);
    }

    SceneNode* screen = nullptr;
    SceneNode* other = nullptr;
    UiButton* button = nullptr;
    UiImage* image = nullptr;
};

class UiButtonTest : public ::testing::Test, public ButtonWorld {};

TEST_F(UiButtonTest, ClickSelectsTheButtonThenRunsItsHandlersInOrder) {
    button->AddListener([this] {
        // Records the selection as seen from inside a handler. Checking it only after the click
        // could not show that it was set before the handlers ran.
        journal.push_back(engine.SelectedObject() == &button->Node() ? "selected first" : "not selected yet");
    });
    for (const char* name : {"PlayUIButtonSound", "GoToStoreScreen", "UpdateStoreUI"}) Handler(name);
    EXPECT_TRUE(button->Click());
    EXPECT_THAT(journal, ElementsAre("selected first", "PlayUIButtonSound", "GoToStoreScreen", "UpdateStoreUI"));
    EXPECT_EQ(engine.SelectedObject(), &button->Node());
    EXPECT_EQ(button->Image(), image);
    EXPECT_EQ(button->ListenerCount(), 4u);
}

enum class Refusal { NotInteractable, ObjectInactive, ParentInactive, ObjectDestroyed };

TEST(UiButton, ClickIsRefusedWhenTheButtonCannotTakeIt) {
    for (const Refusal why : {Refusal::NotInteractable, Refusal::ObjectInactive, Refusal::ParentInactive,
                              Refusal::ObjectDestroyed}) {
        SCOPED_TRACE(static_cast<int>(why));
        // A new world for each reason, so one refusal cannot hide behind the state left by the one
        // before.
        ButtonWorld w;
        w.Handler("GoToStoreScreen");
        switch (why) {
            case Refusal::NotInteractable: w.button->interactable = false; break;
            case Refusal::ObjectInactive: w.button->Node().SetActive(false); break;
            // The button's own object stays active here, so the click has to take its ancestors
            // into account.
            case Refusal::ParentInactive: w.screen->SetActive(false); break;
            // The button is still used after this, so Destroy has to make it refuse clicks at once
            // while the component itself remains reachable.
            case Refusal::ObjectDestroyed: w.engine.Destroy(*w.screen); break;  // the list was rebuilt
        }
        EXPECT_FALSE(w.button->Click());
        EXPECT_THAT(w.journal, IsEmpty());
        EXPECT_EQ(w.engine.SelectedObject(), w.other);
    }
}

TEST_F(UiButtonTest, ThrowingHandlerIsLoggedOnceAndTheNextHandlerStillRuns) {
    Handler("PlayUIButtonSound");
    button->AddListener([] { throw std::out_of_range("store index 7"); }, "Menu.BuyItem");
    Handler("UpdateHeader");
    // The click counts as accepted even though one handler threw. The log has a single entry with
    // both the listener's label and the exception text.
    EXPECT_TRUE(button->Click());
    EXPECT_THAT(journal, ElementsAre("PlayUIButtonSound", "UpdateHeader"));
    EXPECT_THAT(TakeLog(), ElementsAre(AllOf(HasSubstr("Menu.BuyItem"), HasSubstr("store index 7"))));
}

TEST_F(UiButtonTest, HandlerThatRebuildsTheButtonsListenersLeavesTheRunningClickAlone) {
    // A click works through the listeners as they stood when it began. "Second" therefore still
    // runs after being removed, and "Rebuilt" waits for the next click.
    button->AddListener([this] {
        button->RemoveAllListeners();
        Handler("Rebuilt");
    });
    Handler("Second");
    EXPECT_TRUE(button->Click());
    EXPECT_THAT(TakeJournal(), ElementsAre("Second"));
    EXPECT_TRUE(button->Click());
    EXPECT_THAT(TakeJournal(), ElementsAre("Rebuilt"));
}

TEST_F(UiButtonTest, HandlerThatDestroysTheButtonsScreenIsSafeAndTheSelectionReadsNull) {
    button->AddListener([this] { engine.Destroy(*screen); });
    EXPECT_TRUE(button->Click());
    // The click had selected the button's own node, which its handler then destroyed. The
    // selection must read as null straight away, before EndInput, and stay so after it.
    EXPECT_EQ(engine.SelectedObject(), nullptr);
    engine.EndInput();
    EXPECT_EQ(engine.SelectedObject(), nullptr);
    EXPECT_EQ(engine.Find("Button"), nullptr);
}

}  // namespace
}  // namespace platform::test
