/*
 * Tests what the component registry answers: which live component stands for a type, how types,
 * fields, methods and enumerations are looked up, and how a method called by name treats its
 * argument. Most tests use the types that the fixture registers, with scenes built in code where
 * they need live objects. The last one fills a registry of its own and goes through a scene file
 * and a button click. Probe's list of calls is the evidence that an argument was converted and
 * reached its method.
 */
#include <limits>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "platform/ui/UiButton.h"

namespace contenttest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using platform::MethodArg;

class ComponentRegistryTest : public ContentFixture {
protected:
    // Two roots with a Boss each, built in code.
    void MakeTwoBosses() {
        auto scene = std::make_unique<platform::Scene>("Code");
        first_ = &scene->AddRoot(engine_, "First").AddComponent<Boss>();
        second_ = &scene->AddRoot(engine_, "Second").AddComponent<Boss>();
        // Moving the unique_ptr hands over ownership but leaves the scene at its address, so the
        // two pointers taken above still point at its components.
        engine_.SwitchScene(std::move(scene));
    }
    Boss* first_ = nullptr;
    Boss* second_ = nullptr;
};

TEST_F(ComponentRegistryTest, LiveComponentIsTheRegisteredInstanceElseTheFirstFound) {
    EXPECT_EQ(registry_.LiveComponent(engine_, "Boss"), nullptr) << "none lives";
    MakeTwoBosses();
    EXPECT_EQ(registry_.LiveComponent(engine_, "Boss"), first_);
    // Registering the second boss tells the two rules apart: a plain search would still answer
    // with first_.
    Boss::registered = second_;
    EXPECT_EQ(registry_.LiveComponent(engine_, "Boss"), second_);
    EXPECT_EQ(registry_.LiveComponent(engine_, "Nope"), nullptr);
}

TEST_F(ComponentRegistryTest, LooksUpTypesFieldsMethodsAndEnumerations) {
    MakeTwoBosses();
    const auto* boss = registry_.FindComponent("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(registry_.FindComponentOf(*first_), boss);
    EXPECT_NE(registry_.FindComponent("Probe")->FindField("levels"), nullptr);
    // `calls` is a public member of Probe but was never registered, so the lookup knows nothing of
    // it.
    EXPECT_EQ(registry_.FindComponent("Probe")->FindField("calls"), nullptr);
    EXPECT_EQ(registry_.FindComponent("Probe")->FindMethod("Add")->arg, platform::ArgKind::Number);
    EXPECT_EQ(registry_.FindComponent("Probe")->FindMethod("Choose")->enumName, "Kind");
    EXPECT_EQ(registry_.FindRecord(typeid(Level))->FindField("spawn")->name, "spawn");
    const auto* kind = registry_.FindEnumByName("Kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind, registry_.FindEnum(typeid(Kind)));
    EXPECT_EQ(kind->ValueOf("Heavy"), 1);
    // The two directions differ for unknown input: a name without a value gives nullopt, while a
    // value without a name gives its digits, as 7 does below.
    EXPECT_EQ(kind->ValueOf("Huge"), std::nullopt);
    EXPECT_EQ(kind->NameOf(0), "Light");
    EXPECT_EQ(kind->NameOf(7), "7");
    // The fixture has already registered Boss under this name, and a second registration is
    // refused.
    EXPECT_THROW(registry_.Component<Boss>("Boss"), std::logic_error);
}

TEST_F(ComponentRegistryTest, MethodsCalledByNameCheckTheirArgument) {
    auto scene = std::make_unique<platform::Scene>("Code");
    Probe& probe = scene->AddRoot(engine_, "P").AddComponent<Probe>();
    const auto& type = *registry_.FindComponent("Probe");
    // The method must be one that Probe registers, because the result of the lookup is
    // dereferenced directly.
    auto call = [&](const std::string& method, const MethodArg& arg) { type.FindMethod(method)->invoke(probe, arg); };

    call("Ping", {});
    call("Add", 4.0);
    call("Add", std::string("-2"));  // the console passes numbers as text
    call("Scale", 0.25);
    call("Say", std::string("hi"));
    call("Choose", std::string("Heavy"));
    EXPECT_THAT(probe.calls, ElementsAre("Ping", "Add 4", "Add -2", "Scale 0.25", "Say hi", "Choose Heavy"));

    struct Bad {
        const char* method;
        MethodArg arg;
        const char* message;
    };
    // Each message is only a part of the expected error text. Empty braces stand for no argument.
    // For Add, 2.5 has a fraction and 1e10 is beyond a 32-bit int, whose maximum is about 2.1e9;
    // for Scale, 1e300 is beyond the largest float, about 3.4e38.
    const std::vector<Bad> bad = {
        {"Ping", 1.0, "Probe.Ping takes no argument"},
        {"Add", {}, "Probe.Add takes a number, not no argument"},
        {"Add", 2.5, "Probe.Add takes a whole number"},
        {"Add", 1e10, "Probe.Add takes a whole number"},
        {"Add", std::string("12abc"), "Probe.Add takes a number, not the text \"12abc\""},
        {"Scale", 1e300, "Probe.Scale takes a number in the range of a float"},
        {"Scale", std::numeric_limits<double>::quiet_NaN(), "Probe.Scale takes a number"},
        {"Say", 3.0, "Probe.Say takes a text"},
        {"Choose", std::string("Huge"), "Probe.Choose takes a value of Kind (Light, Heavy)"},
        {"Choose", 1.0, "Probe.Choose takes a value of Kind"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.method);
        try {
            call(b.method, b.arg);
            // Reached only if the call returned normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted a bad argument";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(std::string(e.what()), HasSubstr(b.message));
        }
    }
    EXPECT_EQ(probe.calls.size(), 6u) << "no bad call reached the method";
}

TEST_F(ComponentRegistryTest, EnumerationArgumentsDoNotDependOnTheRegistrationOrder) {
    platform::ComponentRegistry late;
    platform::RegisterWidgetTypes(late);
    // Choose is registered while this registry does not yet know Kind, so the names of the
    // enumeration have to be found later than this line for the click below to work.
    late.Component<Probe>("Probe").Method("Choose", &Probe::Choose);
    late.Enum<Kind>("Kind", {{"Light", Kind::Light}, {"Heavy", Kind::Heavy}});
    WriteBuildList({"S"});
    WriteScene("S", R"({"objects": [{"name": "P", "components": {"Probe": {},
        "UiButton": {"onClick": [{"call": "Probe.Choose", "arg": "Heavy"}]}}}]})");
    // This source reads the fixture's folder but is bound to `late`; the fixture's own Source()
    // would use registry_, where Kind was registered before Probe.
    platform::SceneFileSource source(dir_.Path(), late);
    engine_.Loader().SetSource(&source);
    Load("S");
    ASSERT_TRUE(At("/P").GetComponent<platform::UiButton>()->Click());
    EXPECT_THAT(At("/P").GetComponent<Probe>()->calls, ElementsAre("Choose Heavy"));
}

}  // namespace
}  // namespace contenttest
