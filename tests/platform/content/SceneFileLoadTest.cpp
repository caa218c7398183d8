/*
 * Loads valid scene files from disk and checks what comes out: the tree, its layout and field
 * values, references, merged templates, and the handlers of buttons and sliders. Two JSON texts
 * serve several tests each, so a change to one alters what those tests expect, above all the
 * counts of created probes. The build list is written before Source(), and a scene is built or
 * planned before the engine switches to it. Creation steps run at the switch and not during the
 * build, and Probe::created is how the tests tell the two apart.
 */
#include <algorithm>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"

namespace contenttest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Copies the names in child order, so ElementsAre checks the order as well as the names, and a
// name that occurs twice is listed twice.
std::vector<std::string> ChildNames(const SceneNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.Children()) names.push_back(child->Name());
    return names;
}

// Gets a field's text by way of the registry, starting from the component's own type, and not from
// the C++ member. The component's type and the field's name must both be registered, since the
// lookups are used without a check.
std::string Describe(const platform::ComponentRegistry& registry, const Component& component, const std::string& field) {
    const auto* info = registry.FindComponentOf(component);
    return info->FindField(field)->describe(&component, registry);
}

// Holds five probes once placed: one each on Menu and World, and one from Row in each of Row1,
// Row2 and Row3. Row2 gets its probe through Wide, which is itself built on Row. Row's target
// "Label" is a relative path, so each placed row has to point to its own child. World comes after
// Menu, which makes Menu's references to it point forward in the file.
constexpr const char* kMenuScene = R"({
  "templates": {
    "Row": {
      "name": "Row",
      "rect": {"anchor": [0, 0.5], "pos": [10, 20], "size": [200, 40]},
      "components": {"UiText": {"text": "row", "fontSize": 18}, "Probe": {"target": "Label", "nodes": [".", "Label"]}},
      "children": [{"name": "Label", "components": {"UiText": {"text": "label"}}}]
    },
    "Wide": {"use": "Row", "name": "WideRow", "rect": {"size": [400, 40]}}
  },
  "objects": [
    {
      "name": "Menu",
      "components": {
        "Probe": {
          "hp": -5, "speed": 2.5, "flag": true, "label": "hi", "tint": [1, 0, 0, 0.5], "offset": [1, 2, 3],
          "icon": "star", "kind": "Heavy", "target": "/World/Spawn", "title": "Panel/Title",
          "numbers": [1, 2, 3], "nodes": ["/World", null, "Panel/Title"],
          "levels": [{"name": "L1", "reward": 10, "kind": "Heavy", "spawn": "/World/Spawn"},
                     {"name": "L2", "reward": 20, "kind": 0, "spawn": null}],
          "entry": "Row"
        },
        "UiImage": {"color": {"rgba8": [255, 0, 51, 255]}, "sprite": "bg", "filled": true, "fillAmount": 0.25}
      },
      "children": [
        {"name": "Panel", "active": false, "rect": {"anchor": [1, 1], "pos": [-5, 5], "size": [300, 100]},
         "children": [{"name": "Title", "components": {"UiText": {"text": "Title", "alignment": -1}}}]},
        {"name": "Row1", "use": "Row", "components": {"UiText": {"text": "patched"}}},
        {"name": "Row2", "use": "Wide"},
        {"name": "Row3", "use": "Row", "children": [{"name": "Label"}, {"name": "Extra"}], "components": {"UiText": null}}
      ]
    },
    {
      "name": "World", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": {"Probe": {"target": "/Menu"}},
      "children": [{"name": "Spawn", "position": [5, 0, 5], "active": true}]
    }
  ]
})";

class SceneFileLoadTest : public ContentFixture {};

TEST_F(SceneFileLoadTest, GoodFileBuildsTheTreeWithItsFieldsAndReferences) {
    WriteBuildList({"Menu"});
    WriteScene("Menu", kMenuScene);
    Source();
    // The built scene belongs to the caller and isn't live yet, so it could be dropped here
    // without a creation step having run.
    std::unique_ptr<platform::Scene> scene = engine_.Loader().BuildNow("Menu");
    EXPECT_EQ(Probe::created, 0) << "building runs no creation step";
    // Hands the scene over to the engine. From here on it is reached through ActiveScene() and
    // At(), as the local pointer is empty after the move.
    engine_.SwitchScene(std::move(scene));
    EXPECT_EQ(Probe::created, 5);

    ASSERT_EQ(engine_.ActiveScene()->Roots().size(), 2u);
    EXPECT_EQ(engine_.ActiveScene()->Name(), "Menu");
    SceneNode& menu = At("/Menu");
    SceneNode& world = At("/World");
    EXPECT_THAT(ChildNames(menu), ElementsAre("Panel", "Row1", "Row2", "Row3"));
    EXPECT_FALSE(At("/Menu/Panel").ActiveSelf());
    // Title has no "active" key of its own; it is inactive in the hierarchy because its parent
    // Panel is switched off.
    EXPECT_FALSE(At("/Menu/Panel/Title").ActiveInHierarchy());
    EXPECT_TRUE(At("/World/Spawn").ActiveSelf());

    EXPECT_EQ(world.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(world.rotation, (Vec3{0, 90, 0}));
    EXPECT_EQ(world.localScale, (Vec3{2, 2, 2}));
    // Menu gives no scale in the file, so it must get 1 on each axis and not 0.
    EXPECT_EQ(menu.localScale, (Vec3{1, 1, 1}));
    // World has no "rect" key, and hasRect records that absence, so a missing layout can be told
    // from one made of zeros.
    EXPECT_FALSE(world.hasRect);
    const SceneNode& panel = At("/Menu/Panel");
    EXPECT_TRUE(panel.hasRect);
    // The three pairs are anchor, pos and size, in that order.
    EXPECT_EQ(panel.rect, (platform::RectLayout{{1, 1}, {-5, 5}, {300, 100}}));

    // Components in file order, with their registered names.
    ASSERT_EQ(menu.Components().size(), 2u);
    EXPECT_EQ(menu.Components()[0]->TypeName(), "Probe");
    EXPECT_EQ(menu.Components()[1]->TypeName(), "UiImage");

    const Probe& probe = *menu.GetComponent<Probe>();
    EXPECT_EQ(probe.hp, -5);
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.label, "hi");
    EXPECT_EQ(probe.tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(probe.offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(probe.icon.name, "star");
    EXPECT_EQ(probe.kind, Kind::Heavy);
    EXPECT_THAT(probe.numbers, ElementsAre(1, 2, 3));
    // References forward (to a later root) and backward (to an earlier one), to a component,
    // and relative ones.
    EXPECT_EQ(probe.target.Get(), &At("/World/Spawn"));
    EXPECT_EQ(world.GetComponent<Probe>()->target.Get(), &menu);
    // The path names an object, but the field holds that object's UiText. "Panel/Title" has no
    // leading slash, so it starts at Menu, the object that has the probe.
    EXPECT_EQ(probe.title.Get(), At("/Menu/Panel/Title").GetComponent<platform::UiText>());
    ASSERT_EQ(probe.nodes.size(), 3u);
    EXPECT_EQ(probe.nodes[0].Get(), &world);
    // A null in the list keeps its slot and isn't skipped, which is why there are three nodes and
    // Title stays at index 2.
    EXPECT_TRUE(probe.nodes[1].IsNull());
    EXPECT_EQ(probe.nodes[2].Get(), &At("/Menu/Panel/Title"));
    ASSERT_EQ(probe.levels.size(), 2u);
    EXPECT_EQ(probe.levels[0].name, "L1");
    EXPECT_EQ(probe.levels[0].reward, 10);
    EXPECT_EQ(probe.levels[0].kind, Kind::Heavy);
    EXPECT_EQ(probe.levels[0].spawn.Get(), &At("/World/Spawn"));
    // The file gives this kind as the number 0, while the level before it uses the name "Heavy";
    // both spellings are accepted.
    EXPECT_EQ(probe.levels[1].kind, Kind::Light);
    EXPECT_TRUE(probe.levels[1].spawn.IsNull());
    // Stops the test on a null entry, since the next line follows the pointer.
    ASSERT_NE(probe.entry, nullptr);
    EXPECT_EQ(probe.entry->Name(), "Row");

    const auto& image = *menu.GetComponent<platform::UiImage>();
    EXPECT_EQ(image.color, Color::FromBytes(255, 0, 51, 255));
    EXPECT_EQ(image.sprite, "bg");
    EXPECT_TRUE(image.filled);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    EXPECT_EQ(At("/Menu/Panel/Title").GetComponent<platform::UiText>()->alignment, -1);

    // Fields as text, as the console shows them.
    EXPECT_EQ(Describe(registry_, probe, "tint"), "1.000 0.000 0.000 0.500");
    EXPECT_EQ(Describe(registry_, probe, "target"), "/World/Spawn");
    EXPECT_EQ(Describe(registry_, probe, "kind"), "Heavy");
    EXPECT_EQ(Describe(registry_, probe, "numbers"), "[1, 2, 3]");
    // The third node is written as the relative "Panel/Title" in the file but shown as a full
    // path, so the text comes from the object found and not from the file.
    EXPECT_EQ(Describe(registry_, probe, "nodes"), "[/World, null, /Menu/Panel/Title]");
    EXPECT_EQ(Describe(registry_, probe, "levels"),
              "[{name: L1, reward: 10, kind: Heavy, spawn: /World/Spawn}, {name: L2, reward: 20, kind: Light, spawn: null}]");
    EXPECT_EQ(Describe(registry_, probe, "entry"), "Row");
    const auto* nodesField = registry_.FindComponent("Probe")->FindField("nodes");
    // Passes the probe as its Component base, the same form in which Describe hands a component to
    // a field.
    EXPECT_EQ(nodesField->node(&static_cast<const Component&>(probe), 0), &world);
    // The list has three nodes, so index 7 is past its end and gives null instead of reading
    // beyond it.
    EXPECT_EQ(nodesField->node(&static_cast<const Component&>(probe), 7), nullptr);
}

// The paths start at B, the object with the probe. "../C/D" goes up to A and then down through C
// to D, and "E/.." goes down to E and back up, ending at B again.
TEST_F(SceneFileLoadTest, RelativePathsFollowDotAndDotDot) {
    WriteBuildList({"S"});
    WriteScene("S", R"({"objects": [
      {"name": "A", "children": [
        {"name": "B", "components": {"Probe": {"nodes": [".", "..", "../C/D", "./E", "E/.."]}},
         "children": [{"name": "E"}]},
        {"name": "C", "children": [{"name": "D"}]}]}]})");
    Source();
    Load("S");
    const Probe& probe = *At("/A/B").GetComponent<Probe>();
    ASSERT_EQ(probe.nodes.size(), 5u);
    EXPECT_EQ(probe.nodes[0].Get(), &At("/A/B"));
    EXPECT_EQ(probe.nodes[1].Get(), &At("/A"));
    EXPECT_EQ(probe.nodes[2].Get(), &At("/A/C/D"));
    EXPECT_EQ(probe.nodes[3].Get(), &At("/A/B/E"));
    EXPECT_EQ(probe.nodes[4].Get(), &At("/A/B"));
}

// A placed object is laid over its template: objects are merged key by key, arrays are replaced
// whole, and null removes a key. The checks read the result from the finished tree, once for each
// of the three rows.
TEST_F(SceneFileLoadTest, TemplatesPlacedWithUseAreMergePatched) {
    WriteBuildList({"Menu"});
    WriteScene("Menu", kMenuScene);
    Source();
    Load("Menu");

    // Row1: the template with its text patched, the rest kept, relative refs inside the object.
    SceneNode& row1 = At("/Menu/Row1");
    EXPECT_TRUE(row1.hasRect);
    // Row1 gives no rect, so all three pairs come from the template.
    EXPECT_EQ(row1.rect, (platform::RectLayout{{0, 0.5f}, {10, 20}, {200, 40}}));
    ASSERT_EQ(row1.Components().size(), 2u);
    EXPECT_EQ(row1.Components()[0]->TypeName(), "UiText");
    const auto& text = *row1.GetComponent<platform::UiText>();
    EXPECT_EQ(text.text, "patched");
    EXPECT_FLOAT_EQ(text.fontSize, 18.0f);
    EXPECT_THAT(ChildNames(row1), ElementsAre("Label"));
    EXPECT_EQ(row1.GetComponent<Probe>()->target.Get(), &At("/Menu/Row1/Label"));
    // The template's "." means the placed object itself, here Row1.
    EXPECT_EQ(row1.GetComponent<Probe>()->nodes[0].Get(), &row1);

    // Row2: a template built on another template, its own name winning and its size patched.
    SceneNode& row2 = At("/Menu/Row2");
    // Wide changes only the size, from 200 by 40 to 400 by 40. The anchor and pos still come from
    // Row, two steps away.
    EXPECT_EQ(row2.rect, (platform::RectLayout{{0, 0.5f}, {10, 20}, {400, 40}}));
    EXPECT_EQ(row2.GetComponent<platform::UiText>()->text, "row");
    EXPECT_EQ(row2.GetComponent<Probe>()->target.Get(), &At("/Menu/Row2/Label"));

    // Row3: children replaced whole, a component removed with null.
    SceneNode& row3 = At("/Menu/Row3");
    EXPECT_THAT(ChildNames(row3), ElementsAre("Label", "Extra"));
    // The null took away the UiText only; the probe from the same template is still there, as the
    // next line relies on it.
    EXPECT_EQ(row3.GetComponent<platform::UiText>(), nullptr);
    // Label is now the child from Row3's own list, so the path must have been resolved after the
    // merge.
    EXPECT_EQ(row3.GetComponent<Probe>()->target.Get(), &At("/Menu/Row3/Label"));
}

TEST_F(SceneFileLoadTest, TemplateCopiesAreIndependentAndKeepTheirLayout) {
    WriteBuildList({"Menu"});
    WriteScene("Menu", kMenuScene);
    Source();
    Load("Menu");
    // Loading has already created the scene's five probes, so the copies are counted from here.
    const int createdBefore = Probe::created;
    SceneNode& list = At("/Menu/Panel");
    // Refers to the template without owning it, so it is valid only while something else, here the
    // entry field of Menu's probe, keeps the template alive.
    const auto& prefab = *At("/Menu").GetComponent<Probe>()->entry;

    // The new parent Panel is inactive, and the creation steps of the copies are still expected to
    // run.
    SceneNode& first = engine_.Instantiate(prefab, list);
    SceneNode& second = engine_.Instantiate(prefab, list);
    EXPECT_EQ(Probe::created, createdBefore + 2) << "each copy's creation steps ran";
    // Both copies keep the template's name, so a path can't tell them apart. The test uses the
    // returned references instead.
    EXPECT_THAT(ChildNames(list), ElementsAre("Title", "Row", "Row"));
    EXPECT_EQ(first.Parent(), &list);
    EXPECT_EQ(first.rect, (platform::RectLayout{{0, 0.5f}, {10, 20}, {200, 40}}));
    EXPECT_THAT(ChildNames(first), ElementsAre("Label"));

    Probe& a = *first.GetComponent<Probe>();
    Probe& b = *second.GetComponent<Probe>();
    EXPECT_NE(&a, &b);
    // Each copy's target must be its own Label. If references were copied as they stand, both
    // would point to the same object.
    EXPECT_EQ(a.target.Get(), first.FindChild("Label"));
    EXPECT_EQ(b.target.Get(), second.FindChild("Label"));
    EXPECT_EQ(a.TypeName(), "Probe");
    first.GetComponent<platform::UiText>()->text = "changed";
    EXPECT_EQ(second.GetComponent<platform::UiText>()->text, "row");
    EXPECT_EQ(At("/Menu/Row1").GetComponent<platform::UiText>()->text, "patched");

    // The template outlives its scene: a component may keep it across a scene change.
    std::shared_ptr<const platform::Prefab> kept = At("/Menu").GetComponent<Probe>()->entry;
    // Replaces the scene, so list, first, second, a and b must not be used after this line. The
    // template stays because kept shares its ownership.
    Load("Menu");
    SceneNode& third = engine_.Instantiate(*kept, At("/World"));
    EXPECT_EQ(third.GetComponent<Probe>()->target.Get(), third.FindChild("Label"));
}

// A comes before B, so a handler without a target can be told from one aimed at B by which probe
// records the call. Lonely calls a method of Boss, a known type that no object here has.
constexpr const char* kHandlerScene = R"({"objects": [
  {"name": "A", "components": {"Probe": {}}},
  {"name": "B", "components": {"Probe": {}}},
  {"name": "Button", "components": {"UiButton": {"onClick": [
      "Probe.Ping",
      {"call": "Probe.Add", "arg": 3, "target": "/B"},
      {"call": "Probe.Choose", "arg": "Heavy"},
      {"call": "Probe.Say", "arg": "hello", "target": "/A"},
      {"call": "Probe.Scale", "arg": 0.5}]}}},
  {"name": "Slider", "components": {"UiSlider": {"minValue": 0, "maxValue": 10, "value": 2,
      "onValueChanged": ["Probe.Scale", {"call": "Probe.Scale", "target": "/B"}]}}},
  {"name": "Lonely", "components": {"UiButton": {"onClick": ["Boss.Ping", "Probe.Ping"]}}}
]})";

TEST_F(SceneFileLoadTest, ButtonHandlersBindByNameAtClickTimeOrToTheirTarget) {
    WriteBuildList({"H"});
    WriteScene("H", kHandlerScene);
    Source();
    Load("H");
    auto& button = *At("/Button").GetComponent<platform::UiButton>();
    // The descriptions give type and method only; arguments and targets are left out.
    EXPECT_THAT(button.ListenerDescriptions(),
                ElementsAre("Probe.Ping", "Probe.Add", "Probe.Choose", "Probe.Say", "Probe.Scale"));
    Probe& a = *At("/A").GetComponent<Probe>();
    Probe& b = *At("/B").GetComponent<Probe>();

    ASSERT_TRUE(button.Click());
    EXPECT_EQ(engine_.SelectedObject(), &At("/Button"));
    // The calls come in file order. The three handlers without a target went to A, although B has
    // a live probe too, and "Say" went there by its target.
    EXPECT_THAT(a.calls, ElementsAre("Ping", "Choose Heavy", "Say hello", "Scale 0.5"));
    EXPECT_THAT(b.calls, ElementsAre("Add 3"));

    // By name, the live component is looked up at each click: with A gone, B gets them;
    // the target binding to A finds nobody and says so.
    a.calls.clear();
    b.calls.clear();
    engine_.Destroy(At("/A"));
    engine_.GetLog().Drain();
    ASSERT_TRUE(button.Click());
    // "Say hello" is missing because a handler with a target doesn't fall back to another probe.
    // Those without a target move on to B.
    EXPECT_THAT(b.calls, ElementsAre("Ping", "Add 3", "Choose Heavy", "Scale 0.5"));
    EXPECT_THAT(engine_.GetLog().Drain(), ElementsAre("no live Probe for Probe.Say"));
}

TEST_F(SceneFileLoadTest, AClickWithNoLiveComponentLogsOneLineAndGoesOn) {
    WriteBuildList({"H"});
    WriteScene("H", kHandlerScene);
    Source();
    Load("H");
    engine_.GetLog().Drain();
    At("/A").GetComponent<Probe>()->calls.clear();
    // The click still counts as done, although its first handler finds nobody to call.
    ASSERT_TRUE(At("/Lonely").GetComponent<platform::UiButton>()->Click());
    EXPECT_THAT(engine_.GetLog().Drain(), ElementsAre("no live Boss for Boss.Ping"));
    EXPECT_THAT(At("/A").GetComponent<Probe>()->calls, ElementsAre("Ping")) << "the next handler still ran";
}

TEST_F(SceneFileLoadTest, SliderHandlersGetTheNewValue) {
    WriteBuildList({"H"});
    WriteScene("H", kHandlerScene);
    Source();
    Load("H");
    auto& slider = *At("/Slider").GetComponent<platform::UiSlider>();
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_FLOAT_EQ(slider.maxValue, 10.0f);
    EXPECT_TRUE(At("/A").GetComponent<Probe>()->calls.empty()) << "the loaded value does not notify";
    // Lies within 0..10 and differs from the loaded 2. Both handlers must receive 7.25, A's by
    // type name and B's by target.
    slider.SetValue(7.25f);
    EXPECT_THAT(At("/A").GetComponent<Probe>()->calls, ElementsAre("Scale 7.25"));
    EXPECT_THAT(At("/B").GetComponent<Probe>()->calls, ElementsAre("Scale 7.25"));
}

// Builds 40 roots with 24 cells each, which makes 40 * 25 = 1000 objects with one probe apiece. It
// does so twice: first by advancing a plan by hand, then through the engine's frames.
TEST_F(SceneFileLoadTest, BackgroundPlanBuildsABigSceneInManyBoundedSlices) {
    constexpr int kRoots = 40;
    constexpr int kChildren = 24;
    std::string text = R"({"templates": {"Cell": {"name": "Cell", "components": {"Probe": {"target": "."}}}}, "objects": [)";
    for (int r = 0; r < kRoots; ++r) {
        text += (r > 0 ? "," : "") + std::string(R"({"name": "R)") + std::to_string(r) + R"(", "children": [)";
        // The cells get their name from the template, so the 24 children of a root are all called
        // Cell and are reached by index below.
        for (int c = 0; c < kChildren; ++c) text += (c > 0 ? "," : "") + std::string(R"({"use": "Cell"})");
        text += R"(], "components": {"Probe": {"target": "/R0"}}})";
    }
    text += "]}";
    WriteBuildList({"Small", "Big"});
    WriteScene("Small", R"({"objects": [{"name": "Only"}]})");
    WriteScene("Big", text);
    Source();
    Load("Small");

    std::unique_ptr<platform::ScenePlan> plan = source_->Plan(engine_, "Big");
    std::vector<float> progress;
    while (progress.empty() || progress.back() < 1.0f) {
        progress.push_back(plan->Advance());
        // Ends the test if the plan never reaches 1, where the loop would otherwise run forever.
        ASSERT_LT(progress.size(), 1000u);
    }
    const std::size_t objects = kRoots * (kChildren + 1);
    // 1000 / 64 is 15 in whole numbers, so fewer than 15 slices would mean that some slice built
    // more than 64 objects.
    EXPECT_GE(progress.size(), objects / 64) << "at most 64 objects a slice";
    // Equal neighbours are allowed, but the progress must never go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_EQ(Probe::created, 0) << "a plan runs no creation step";
    EXPECT_EQ(engine_.ActiveScene()->Name(), "Small");
    // Allowed now that the progress has reached 1. The scene is only inspected here and never
    // handed to the engine.
    std::unique_ptr<platform::Scene> big = plan->Take();
    ASSERT_EQ(big->Roots().size(), static_cast<std::size_t>(kRoots));
    EXPECT_EQ(big->Roots()[kRoots - 1]->ChildCount(), static_cast<std::size_t>(kChildren));
    const SceneNode& cell = big->Roots()[7]->Child(3);
    EXPECT_EQ(cell.GetComponent<Probe>()->target.Get(), &cell);
    // R7 refers to R0, so a reference must hold even between objects that were built in different
    // slices.
    EXPECT_EQ(big->Roots()[7]->GetComponent<Probe>()->target.Get(), big->Roots()[0].get());

    // Through the engine: the scene replaces the current one a few frames later.
    auto load = engine_.Loader().LoadSceneAsync("Big");
    int frames = 0;
    // The cap on frames ends the loop if the load never finishes, and the check after it then
    // fails.
    while (!load->IsDone() && frames < 1000) {
        engine_.Frame();
        ++frames;
    }
    EXPECT_TRUE(load->IsDone());
    // Shows that the work was spread over frames and not done in a single one.
    EXPECT_GT(frames, 5);
    EXPECT_EQ(engine_.ActiveScene()->Name(), "Big");
    // Exactly 1000, so each probe of the live scene was created once, and the copy taken from the
    // plan added none.
    EXPECT_EQ(Probe::created, static_cast<int>(objects));
}

}  // namespace
}  // namespace contenttest
