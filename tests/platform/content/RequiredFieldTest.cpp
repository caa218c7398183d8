// Required designer fields: a reference, or an array of them, that refers to nothing is
// reported once the scene is built, before its creation steps, naming the object and the
// field, and for a scene file the file and the JSON pointer.
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "platform/content/RequiredFields.h"
#include "platform/engine/Scene.h"

namespace contenttest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// A component with three required references of each kind and one left optional; its creation
// step writes a line, to show where the reports fall.
class Door : public Component {
public:
    Ref<SceneNode> frame;
    Ref<platform::UiText> sign;
    std::vector<Ref<SceneNode>> hinges;
    Ref<SceneNode> bell;  // optional

protected:
    void OnCreate() override { GetEngine().GetLog().Write("Door created"); }
};

class RequiredFieldTest : public ContentFixture {
protected:
    // The base constructor has run by now, so registry_ already holds the widget and test types,
    // and Door is added to them.
    RequiredFieldTest() {
        registry_.Component<Door>("Door")
            .RequiredField("frame", &Door::frame)
            .RequiredField("sign", &Door::sign)
            .RequiredField("hinges", &Door::hinges)
            .Field("bell", &Door::bell);
    }
};

TEST_F(RequiredFieldTest, OnlyTheFieldsMarkedRequiredAreRequired) {
    const platform::ComponentTypeInfo* door = registry_.FindComponent("Door");
    ASSERT_NE(door, nullptr);
    for (const char* field : {"frame", "sign", "hinges"}) EXPECT_TRUE(door->FindField(field)->Required()) << field;
    EXPECT_FALSE(door->FindField("bell")->Required());
}

TEST_F(RequiredFieldTest, EmptyOnesOfASceneFileAreReportedWithFileAndPointerBeforeTheCreationSteps) {
    WriteBuildList({"Yard"});
    // Shed fills all three required fields and gives no report. Gate shows three ways to be empty:
    // frame is null, sign is left out altogether, and hinges has a null at index 1 between two
    // good elements. Neither sets bell, which must stay unreported.
    WriteScene("Yard", R"({"objects": [
        {"name": "Shed", "components": {"Door": {"frame": ".", "sign": "Sign", "hinges": ["."]}},
         "children": [{"name": "Sign", "components": {"UiText": {}}}]},
        {"name": "Gate", "components": {"Door": {"frame": null, "hinges": [".", null, "."]}}}
    ]})");
    Source();
    Load("Yard");
    // The reports carry the full path of the scratch folder, so the expected text is built from
    // dir_ instead of being written out.
    const std::string file = (dir_ / "scenes" / "Yard.json").string();
    // The order is part of the test. Gate is the second object, hence /objects/1, and its reports
    // follow the order in which the fields were registered. The pointer for sign names the place
    // where the missing key would be. Both creation lines come last, which shows that the whole
    // scene is checked before any Door is created.
    EXPECT_THAT(engine_.GetLog().Drain(),
                ElementsAre(file + ": /objects/1/components/Door/frame: Door on /Gate: required field frame refers to nothing",
                            file + ": /objects/1/components/Door/sign: Door on /Gate: required field sign refers to nothing",
                            file + ": /objects/1/components/Door/hinges/1: Door on /Gate: required field hinges[1] refers "
                                   "to nothing",
                            "Door created", "Door created"));
}

TEST_F(RequiredFieldTest, EmptyOnesOfASceneBuiltByCodeAreReportedWithTheObjectsPath) {
    struct Case {
        const char* name;
        bool frame;
        // Its size is also the length of the array, so an empty list leaves hinges with no
        // elements at all.
        std::vector<bool> hinges;  // set or not, one per element
        Lines report;
    };
    // An empty array is reported once under the plain field name, whereas unset elements are
    // reported one by one with their index: false, true, false gives hinges[0] and hinges[2].
    const std::vector<Case> cases = {
        {"all set", true, {true}, {}},
        {"no frame", false, {true, true}, {"Door on /Yard/Gate: required field frame refers to nothing"}},
        {"an empty array", true, {}, {"Door on /Yard/Gate: required field hinges refers to nothing"}},
        {"two elements unset", true, {false, true, false},
         {"Door on /Yard/Gate: required field hinges[0] refers to nothing",
          "Door on /Yard/Gate: required field hinges[2] refers to nothing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, checked by a direct call and never made the engine's scene.
        // Having no file behind it, it is reported by object path alone.
        platform::Scene scene("Code");
        SceneNode& gate = scene.AddRoot(engine_, "Yard").AddChild("Gate");
        Door& door = gate.AddComponent<Door>();
        // Set in every case, so that sign never adds a line to the expected reports.
        door.sign = &gate.AddComponent<platform::UiText>();
        if (c.frame) door.frame = &gate;
        for (const bool set : c.hinges) door.hinges.emplace_back(set ? &gate : nullptr);
        EXPECT_EQ(platform::MissingRequiredFields(registry_, scene), c.report);
    }
}

TEST_F(RequiredFieldTest, AFieldWhoseTargetIsGoneRefersToNothing) {
    platform::Scene scene("Code");
    SceneNode& gate = scene.AddRoot(engine_, "Gate");
    Door& door = gate.AddComponent<Door>();
    door.sign = &gate.AddComponent<platform::UiText>();
    door.hinges.emplace_back(&gate);
    // A child of its own, so that destroying it leaves the Door and its other targets in place.
    SceneNode& frame = gate.AddChild("Frame");
    door.frame = &frame;
    // Shows that nothing was missing beforehand, so the report below can only come from the
    // destruction.
    EXPECT_THAT(platform::MissingRequiredFields(registry_, scene), IsEmpty());
    // The Ref in the door is not reset by hand; a destroyed target must count as nothing right
    // after this call, without a frame being run in between.
    engine_.Destroy(frame);
    EXPECT_THAT(platform::MissingRequiredFields(registry_, scene),
                ElementsAre("Door on /Gate: required field frame refers to nothing"));
}

}  // namespace
}  // namespace contenttest
