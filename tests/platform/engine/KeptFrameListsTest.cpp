// The frame's lists are kept from frame to frame and each object's active-in-hierarchy state is
// kept up to date: every kind of change to the tree must reach them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace platform::test {
namespace {

// Whether the object and all its parents are active, walking up as the definition says.
bool WalkedActiveInHierarchy(const SceneNode& node) {
    // The walk starts at the object itself, so its own flag counts, and ends at a root, whose
    // parent is null. It reads only the own flags and never the kept state, which makes it an
    // independent answer to compare that state with.
    for (const SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        if (!n->ActiveSelf()) return false;
    }
    return true;
}

// Puts a parent before its children and appends without clearing, so one list can gather several
// roots in turn.
void AllNodes(SceneNode& node, std::vector<SceneNode*>& out) {
    out.push_back(&node);
    for (const auto& child : node.Children()) AllNodes(*child, out);
}

// A fixed-seed generator: every run makes the same changes.
class Lcg {
public:
    std::uint32_t Next(std::uint32_t below) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
        // every platform.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly (the lowest just alternates), so they
        // are dropped before the remainder is taken. The result is 0 to below - 1, and below must
        // not be zero.
        return (state_ >> 8) % below;
    }

private:
    std::uint32_t state_ = 20240611u;
};

// Makes random changes and after each one compares the kept state of the objects with a fresh walk
// up the parents. The tree starts with 21 objects: three roots, each with three children that have
// one child each.
TEST_F(EngineTest, ActiveInHierarchyFollowsEveryChangeOfTheObjectOrAnAncestor) {
    constexpr int kRoots = 3;
    constexpr int kChanges = 400;
    std::vector<SceneNode*> roots;
    StartIn("Level", [&](Engine&, Scene& s) {
        for (int r = 0; r < kRoots; ++r) {
            SceneNode& root = Root(s, "R" + std::to_string(r));
            roots.push_back(&root);
            for (int c = 0; c < 3; ++c) root.AddChild("C" + std::to_string(c)).AddChild("G");
        }
    });
    const CodePrefab copy("Copy", [](SceneNode& root) {
        // The copy's root is inactive while Inside is active itself, so a copy brings in an object
        // whose own flag and hierarchy state differ.
        root.SetActive(false);
        root.AddChild("Inside");
    });
    Lcg random;
    for (int change = 0; change < kChanges; ++change) {
        // Gathered again each round because copies add objects. The list is taken before the
        // change, so a new copy is checked from the following round on.
        std::vector<SceneNode*> nodes;
        for (SceneNode* root : roots) AllNodes(*root, nodes);
        for (const auto& root : engine.PersistentRoots()) AllNodes(*root, nodes);
        SceneNode& node = *nodes[random.Next(static_cast<std::uint32_t>(nodes.size()))];
        SceneNode& other = *nodes[random.Next(static_cast<std::uint32_t>(nodes.size()))];
        std::string what;
        // Two of the four values flip a flag, so about half the changes are flips and a quarter
        // each are moves and copies.
        switch (random.Next(4)) {
            case 0:
            case 1:
                what = "flip " + node.Name();
                node.SetActive(!node.ActiveSelf());
                break;
            case 2: {
                what = "move " + node.Name() + " under " + other.Name();
                bool underItself = false;
                // Looks for node among other and its ancestors. Moving an object under itself or
                // its own descendant is a misuse that throws, so such a pair is passed over.
                for (const SceneNode* n = &other; n != nullptr; n = n->Parent()) underItself = underItself || n == &node;
                // Roots stay where they are: a root moved under another would be reached twice by
                // the gathering above.
                if (node.Parent() != nullptr && !underItself) node.SetParent(other);
                break;
            }
            default:
                what = "copy under " + other.Name();
                engine.Instantiate(copy, other);
                break;
        }
        // Checks the whole list and not just the changed object, since a flip or move must reach
        // everything below it and leave the rest alone. The assertion stops at the first mismatch,
        // before later changes can hide its cause.
        for (SceneNode* n : nodes) {
            ASSERT_EQ(n->ActiveInHierarchy(), WalkedActiveInHierarchy(*n)) << "after change " << change << ": " << what
                                                                           << ", at " << n->Name();
        }
    }
}

// A change made between two frames, and who gets the next frame's calls after it.
struct TreeChange {
    const char* name;
    std::function<void(Engine&, SceneNode& shown, SceneNode& hidden, TestWorld&)> make;
    // Holds the lines the change itself writes at once, such as a creation step, followed by those
    // of the frame.
    Lines nextFrame;
};

TEST(KeptFrameLists, EveryKindOfChangeBetweenFramesIsSeenByTheNextFrame) {
    // Start steps come before the updates of the whole frame, and updates follow tree order with
    // persistent objects first: that is why kid precedes shown once it is made persistent.
    // Activating Hidden gives start lines but no create lines, as its creation steps ran while it
    // was inactive.
    const TreeChange changes[] = {
        {"nothing", [](Engine&, SceneNode&, SceneNode&, TestWorld&) {}, {"shown.update", "kid.update"}},
        {"deactivated", [](Engine&, SceneNode& shown, SceneNode&, TestWorld&) { shown.SetActive(false); }, {}},
        {"child deactivated", [](Engine&, SceneNode& shown, SceneNode&, TestWorld&) { shown.Child(0).SetActive(false); },
         {"shown.update"}},
        {"activated", [](Engine&, SceneNode&, SceneNode& hidden, TestWorld&) { hidden.SetActive(true); },
         {"hidden.start", "hiddenKid.start", "shown.update", "kid.update", "hidden.update", "hiddenKid.update"}},
        {"moved under an inactive object",
         [](Engine&, SceneNode& shown, SceneNode& hidden, TestWorld&) { shown.Child(0).SetParent(hidden); },
         {"shown.update"}},
        {"moved out from under an inactive object",
         [](Engine&, SceneNode& shown, SceneNode& hidden, TestWorld&) { hidden.Child(0).SetParent(shown); },
         {"hiddenKid.start", "shown.update", "kid.update", "hiddenKid.update"}},
        {"destroyed", [](Engine& e, SceneNode& shown, SceneNode&, TestWorld&) { e.Destroy(shown.Child(0)); },
         {"shown.update"}},
        {"made persistent", [](Engine& e, SceneNode& shown, SceneNode&, TestWorld&) { e.MakePersistent(shown.Child(0)); },
         {"kid.update", "shown.update"}},
        {"component added",
         [](Engine& e, SceneNode& shown, SceneNode&, TestWorld& w) {
             w.AddProbe(shown, "late");
             // Runs the creation step of the component just added. The expected lines hold no
             // second shown.create, so components already created must be left out.
             e.RunCreationSteps(shown);
         },
         {"late.create", "late.start", "shown.update", "late.update", "kid.update"}},
        {"copy made",
         [](Engine& e, SceneNode& shown, SceneNode&, TestWorld& w) {
             // The prefab and its reference to the world need to live only for the Instantiate
             // call, which builds the copy before it returns.
             const CodePrefab copy("Copy", [&w](SceneNode& root) { w.AddProbe(root, "copy"); });
             e.Instantiate(copy, shown);
         },
         {"copy.create", "copy.start", "shown.update", "kid.update", "copy.update"}},
    };
    for (const TreeChange& change : changes) {
        SCOPED_TRACE(change.name);
        // A new world for each case keeps one change from affecting the next.
        TestWorld w;
        SceneNode* shown = nullptr;
        SceneNode* hidden = nullptr;
        w.StartIn("Level", [&](Engine&, Scene& s) {
            shown = &w.Root(s, "Shown");
            w.AddProbe(*shown, "shown");
            w.AddProbe(shown->AddChild("Kid"), "kid");
            hidden = &w.Root(s, "Hidden");
            hidden->SetActive(false);
            w.AddProbe(*hidden, "hidden");
            w.AddProbe(hidden->AddChild("HiddenKid"), "hiddenKid");
        });
        // Uses up the start steps of the active objects and lets the lists be reused once, so a
        // start line after the change can come only from the change.
        w.Frames(2);
        w.TakeJournal();
        change.make(w.engine, *shown, *hidden, w);
        w.Frames(1);
        EXPECT_EQ(w.TakeJournal(), change.nextFrame);
    }
}

// A change made by an earlier every-frame step, and whether the later object still gets its
// step in that same frame.
struct ChangeInAStep {
    const char* name;
    std::function<void(Engine&, SceneNode& later, SceneNode& hidden)> make;
    // 3 means the object missed nothing. 1 means it was stepped in the first frame only, because
    // the change came before its turn in the second.
    int laterUpdates;  // over three frames, the change made in the second
};

TEST(KeptFrameLists, AnObjectAnEarlierStepDeactivatesOrDestroysGetsNoStepInThatFrame) {
    const ChangeInAStep changes[] = {
        {"nothing", [](Engine&, SceneNode&, SceneNode&) {}, 3},
        {"destroyed", [](Engine& e, SceneNode& later, SceneNode&) { e.Destroy(later); }, 1},
        {"deactivated", [](Engine&, SceneNode& later, SceneNode&) { later.SetActive(false); }, 1},
        {"its parent deactivated", [](Engine&, SceneNode& later, SceneNode&) { later.Parent()->SetActive(false); }, 1},
        {"moved under an inactive object", [](Engine&, SceneNode& later, SceneNode& hidden) { later.SetParent(hidden); },
         1},
        {"a sibling added", [](Engine&, SceneNode& later, SceneNode&) { later.Parent()->AddChild("Sibling"); }, 3},
    };
    for (const ChangeInAStep& change : changes) {
        SCOPED_TRACE(change.name);
        TestWorld w;
        Probe* later = nullptr;
        int frame = 0;
        w.StartIn("Level", [&](Engine& e, Scene& s) {
            SceneNode* hidden = &w.Root(s, "Hidden");
            hidden->SetActive(false);
            // Root Earlier is added before Parent, so its step runs first in the frame. The hidden
            // pointer is captured by value because this local is gone when the step runs, while
            // later and frame are read through references at that time.
            w.AddProbe(w.Root(s, "Earlier"), "earlier").onUpdate = [&, hidden](Probe&, float) {
                if (frame == 2) change.make(e, later->Node(), *hidden);
            };
            later = &w.AddProbe(w.Root(s, "Parent").AddChild("Later"), "later");
        });
        // The loop counts with the outer variable because the step above reads it to pick the
        // second frame.
        for (frame = 1; frame <= 3; ++frame) w.engine.Frame();
        int updates = 0;
        // Each matching line adds one. The journal is not emptied during the case, so it covers
        // all three frames.
        for (const std::string& line : w.journal) updates += line == "later.update";
        EXPECT_EQ(updates, change.laterUpdates);
    }
}

}  // namespace
}  // namespace platform::test
