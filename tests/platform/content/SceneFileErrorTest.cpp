/*
 * Feeds broken scene files, bad build lists and over-nested JSON to the loader and checks that
 * each is refused with a SceneLoadError that names the file and, where there is one, the place in
 * it. The scene cases are rows of one table, put together by small text helpers and run in a loop
 * that writes Bad.json, loads it and compares the message. The same loop checks that the active
 * scene and the count of created probes stay as they were. A test that calls Source() writes the
 * build list before it. The depth test needs no files and hands its text straight to the parser.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "platform/content/ReadJsonFile.h"
#include "platform/content/Settings.h"

namespace contenttest {
namespace {

using ::testing::HasSubstr;

// One row of the table: a file's text and the two pieces its error must contain. A place that is a
// JSON pointer ends with ": ", so /objects/1 can't be satisfied by a longer pointer such as
// /objects/1/name. Parse errors give a line and a column instead.
struct BadFile {
    const char* what;
    std::string text;  // "$GOOD" stands for a valid object with a Probe
    std::string place;  // after "Bad.json: "
    // Looked for on its own, anywhere in the error, so a row can give just the telling part of the
    // wording, such as "32-bit range".
    std::string message;
};

// Replaces the five characters of "$GOOD" and searches again from the start until none is left.
// The loop ends because the inserted object doesn't contain the marker itself: its name is "Good",
// without the dollar sign and in other case.
std::string Expand(std::string text) {
    const std::string good = R"({"name": "Good", "components": {"Probe": {"hp": 1}}})";
    for (auto at = text.find("$GOOD"); at != std::string::npos; at = text.find("$GOOD")) text.replace(at, 5, good);
    return text;
}

// Puts the bad object second, after a good one, which is why so many expected pointers begin with
// /objects/1. The good object in front has a Probe, so the probe count would rise if objects were
// created while the file is still being read.
std::string Objects(const std::string& bad) { return R"({"objects": [$GOOD, )" + bad + "]}"; }
// Pastes the fields as raw text between the braces of Probe, so they may also close it early. The
// duplicate component row needs this: "hp": 1}, "Probe": {"hp": 2 comes out as two Probe keys in
// one components object.
std::string ProbeWith(const std::string& fields) {
    return Objects(R"({"name": "A", "components": {"Probe": {)" + fields + "}}}");
}
// Takes the inside of the onClick array, so one string may hold several handlers parted by commas
// and numbered from 0. Object A has a button but no Probe, which makes the target "." a reference
// to an object without the wanted component.
std::string ButtonWith(const std::string& handler) {
    return Objects(R"({"name": "A", "components": {"UiButton": {"onClick": [)" + handler + "]}}}");
}
// Takes the slider's fields whole, since some rows test onValueChanged and another the range:
// minValue 1 and maxValue 2 with value 5 is reported at the value field.
std::string SliderWith(const std::string& fields) {
    return Objects(R"({"name": "A", "components": {"UiSlider": {)" + fields + "}}}");
}
// Defines T but places it nowhere, as the one object in the file is the good one. An error under
// /templates/T therefore shows that a template is checked even when no object uses it.
std::string WithTemplate(const std::string& templ) {
    return R"({"templates": {"T": )" + templ + R"(}, "objects": [$GOOD]})";
}

// The table is a function-local static, built on the first call, so the returned reference stays
// valid while the tests run. Where a row has two mistakes, the first decides the message: the
// handlers "Probe", "Probe.Nope" fail at index 0. In the cycle row A uses B and B uses A, and the
// error is placed at B's use, the one that closes the ring.
const std::vector<BadFile>& BadFiles() {
    static const std::vector<BadFile> cases = {
        {"malformed JSON", "{\"objects\": [\n  $GOOD,\n  {\"name\": \"A\",, }\n]}", "line 3, column 16", "malformed JSON"},
        {"truncated JSON", "{\"objects\": [", "line 1, column 14", "malformed JSON"},
        {"a number too large for a double", "{\"objects\": [\n  {\"name\": \"A\", \"x\": 1e400}]}", "line 2, column 26",
         "malformed JSON: number overflow parsing '1e400'"},
        {"top not an object", "[]", "a scene file is an object", ""},
        {"duplicate key", Objects(R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "name": "D"}]})"),
         "/objects/1/children/1/name: ", "duplicate key \"name\""},
        {"duplicate component", ProbeWith(R"("hp": 1}, "Probe": {"hp": 2)"), "/objects/1/components/Probe: ",
         "duplicate key \"Probe\""},
        {"unknown top-level key", R"({"object": []})", "/object: ", "unknown top-level key"},
        {"templates not an object", R"({"templates": [], "objects": []})", "/templates: ", "expected an object"},
        {"objects not an array", R"({"objects": {}})", "/objects: ", "expected an array"},
        {"object not an object", Objects("3"), "/objects/1: ", "expected an object"},
        {"missing name", Objects(R"({"components": {}})"), "/objects/1: ", "missing \"name\""},
        {"name not text", Objects(R"({"name": 4})"), "/objects/1/name: ", "expected the object's name"},
        {"unknown object key", Objects(R"({"name": "A", "colour": 1})"), "/objects/1/colour: ", "unknown key"},
        {"active not a flag", Objects(R"({"name": "A", "active": 1})"), "/objects/1/active: ", "expected true or false"},
        {"position of two numbers", Objects(R"({"name": "A", "position": [1, 2]})"), "/objects/1/position: ",
         "expected [x, y, z]"},
        {"scale with text", Objects(R"({"name": "A", "scale": [1, "2", 3]})"), "/objects/1/scale/1: ", "expected a number"},
        {"unknown rect key", Objects(R"({"name": "A", "rect": {"anchr": [0, 0]}})"), "/objects/1/rect/anchr: ",
         "unknown key"},
        {"rect pos of three", Objects(R"({"name": "A", "rect": {"pos": [0, 0, 0]}})"), "/objects/1/rect/pos: ",
         "expected [x, y]"},
        {"children not an array", Objects(R"({"name": "A", "children": {}})"), "/objects/1/children: ",
         "expected an array"},
        {"deep child error",
         Objects(R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "children": [{"name": "D", "active": "no"}]}]})"),
         "/objects/1/children/1/children/0/active: ", "expected true or false"},
        {"unknown component type", Objects(R"({"name": "A", "components": {"Nope": {}}})"),
         "/objects/1/components/Nope: ", "unknown component type \"Nope\""},
        {"components not an object", Objects(R"({"name": "A", "components": []})"), "/objects/1/components: ",
         "expected an object"},
        {"component fields not an object", Objects(R"({"name": "A", "components": {"Probe": 3}})"),
         "/objects/1/components/Probe: ", "expected an object of Probe fields"},
        {"unknown field", ProbeWith(R"("hpp": 1)"), "/objects/1/components/Probe/hpp: ", "Probe has no field \"hpp\""},
        {"unknown field with ~ and / in its name", ProbeWith(R"("h~p/x~/": 1)"),
         "/objects/1/components/Probe/h~0p~1x~0~1: ", "Probe has no field \"h~p/x~/\""},
        {"duplicate key with ~ and / in it", ProbeWith(R"("a/~b": 1, "a/~b": 2)"),
         "/objects/1/components/Probe/a~1~0b: ", "duplicate key \"a/~b\""},
        {"int given a fraction", ProbeWith(R"("hp": 2.5)"), "/objects/1/components/Probe/hp: ", "expected a whole number"},
        {"int out of range", ProbeWith(R"("hp": 3000000000)"), "/objects/1/components/Probe/hp: ", "32-bit range"},
        {"int below its range", ProbeWith(R"("hp": -3000000000)"), "/objects/1/components/Probe/hp: ", "32-bit range"},
        {"int given a number as text", ProbeWith(R"("hp": "3")"), "/objects/1/components/Probe/hp: ",
         "expected a whole number, got text"},
        {"int given a fraction written whole", ProbeWith(R"("hp": 3.0)"), "/objects/1/components/Probe/hp: ",
         "expected a whole number"},
        {"float given a number as text", ProbeWith(R"("speed": "2.5")"), "/objects/1/components/Probe/speed: ",
         "expected a number, got text"},
        {"float below its range", ProbeWith(R"("speed": -1e300)"), "/objects/1/components/Probe/speed: ",
         "range of a float"},
        {"position out of the range of a float", Objects(R"({"name": "A", "position": [0, 1e39, 0]})"),
         "/objects/1/position/1: ", "range of a float"},
        {"rect size given text", Objects(R"({"name": "A", "rect": {"size": ["10", 10]}})"), "/objects/1/rect/size: ",
         "two numbers"},
        {"enum number naming no value", ProbeWith(R"("kind": 2)"), "/objects/1/components/Probe/kind: ",
         "2 is not a value of Kind (Light, Heavy)"},
        {"enum given a negative number", ProbeWith(R"("kind": -1)"), "/objects/1/components/Probe/kind: ",
         "-1 is not a value of Kind"},
        {"colour byte given text", ProbeWith(R"("tint": {"rgba8": [0, "9", 0, 0]})"),
         "/objects/1/components/Probe/tint/rgba8/1: ", "expected a whole number"},
        {"record number given text", ProbeWith(R"("levels": [{"reward": "10"}])"),
         "/objects/1/components/Probe/levels/0/reward: ", "expected a whole number"},
        {"float given text", ProbeWith(R"("speed": "fast")"), "/objects/1/components/Probe/speed: ", "expected a number"},
        {"float out of range", ProbeWith(R"("speed": 1e300)"), "/objects/1/components/Probe/speed: ", "range of a float"},
        {"text given a number", ProbeWith(R"("label": 3)"), "/objects/1/components/Probe/label: ", "expected text"},
        {"colour channel above 1", ProbeWith(R"("tint": [2, 0, 0, 1])"), "/objects/1/components/Probe/tint/0: ",
         "outside 0..1"},
        {"colour of three", ProbeWith(R"("tint": [1, 0, 0])"), "/objects/1/components/Probe/tint: ", "four channels"},
        {"colour byte above 255", ProbeWith(R"("tint": {"rgba8": [0, 0, 256, 0]})"),
         "/objects/1/components/Probe/tint/rgba8/2: ", "outside 0..255"},
        {"sprite given a number", ProbeWith(R"("icon": 1)"), "/objects/1/components/Probe/icon: ", "sprite name"},
        {"unknown enum value", ProbeWith(R"("kind": "Huge")"), "/objects/1/components/Probe/kind: ",
         "\"Huge\" is not a value of Kind (Light, Heavy)"},
        {"array given a number", ProbeWith(R"("numbers": 3)"), "/objects/1/components/Probe/numbers: ",
         "expected an array"},
        {"array element of the wrong kind", ProbeWith(R"("numbers": [1, true])"),
         "/objects/1/components/Probe/numbers/1: ", "expected a whole number"},
        {"unknown record field", ProbeWith(R"("levels": [{"name": "x"}, {"nam": "y"}])"),
         "/objects/1/components/Probe/levels/1/nam: ", "Level has no field \"nam\""},
        {"record not an object", ProbeWith(R"("levels": ["L1"])"), "/objects/1/components/Probe/levels/0: ",
         "expected an object of Level fields"},
        {"absolute path naming nothing", ProbeWith(R"("target": "/Good/Nope")"), "/objects/1/components/Probe/target: ",
         "path \"/Good/Nope\" names nothing: no child \"Nope\" under /Good"},
        {"unknown root", ProbeWith(R"("target": "/Nope")"), "/objects/1/components/Probe/target: ",
         "no root object named \"Nope\""},
        {"relative path naming nothing", ProbeWith(R"("nodes": [".", "Child"])"),
         "/objects/1/components/Probe/nodes/1: ", "no child \"Child\" under /A"},
        {"dot-dot above a root", ProbeWith(R"("target": "..")"), "/objects/1/components/Probe/target: ", "goes above /A"},
        {"empty path", ProbeWith(R"("target": "")"), "/objects/1/components/Probe/target: ", "empty object path"},
        {"path of the wrong kind", ProbeWith(R"("target": 3)"), "/objects/1/components/Probe/target: ",
         "expected an object path"},
        {"path in a record naming nothing", ProbeWith(R"("levels": [{"spawn": "/Nowhere"}])"),
         "/objects/1/components/Probe/levels/0/spawn: ", "names nothing"},
        {"widget reference to an object without it", ProbeWith(R"("title": "/Good")"),
         "/objects/1/components/Probe/title: ", "object /Good has no UiText component"},
        {"unknown template in a field", ProbeWith(R"("entry": "Nope")"), "/objects/1/components/Probe/entry: ",
         "unknown template \"Nope\""},
        {"unknown template in use", Objects(R"({"name": "A", "use": "Nope"})"), "/objects/1/use: ",
         "unknown template \"Nope\""},
        {"use not text", Objects(R"({"name": "A", "use": 3})"), "/objects/1/use: ", "expected a template name"},
        {"template not an object", WithTemplate("3"), "/templates/T: ", "a template is an object"},
        {"template cycle", R"({"templates": {"A": {"use": "B"}, "B": {"use": "A", "name": "b"}}, "objects": []})",
         "/templates/B/use: ", "template cycle: A -> B -> A"},
        {"template containing itself", WithTemplate(R"({"name": "T", "children": [{"name": "x", "use": "T"}]})"),
         "/templates/T/children/0/use: ", "template cycle: T -> T"},
        {"template using an unknown one", WithTemplate(R"({"name": "T", "children": [{"use": "U"}]})"),
         "/templates/T/children/0/use: ", "unknown template \"U\""},
        {"bad field in an unused template", WithTemplate(R"({"name": "T", "components": {"Probe": {"hp": "x"}}})"),
         "/templates/T/components/Probe/hp: ", "expected a whole number"},
        {"template without a name", WithTemplate(R"({"components": {}})"), "/templates/T: ", "missing \"name\""},
        {"absolute path in a template", WithTemplate(R"({"name": "T", "components": {"Probe": {"target": "/Good"}}})"),
         "/templates/T/components/Probe/target: ", "a template may refer only to objects inside itself"},
        {"path leaving a template", WithTemplate(R"({"name": "T", "components": {"Probe": {"target": ".."}}})"),
         "/templates/T/components/Probe/target: ", "outside the template"},
        {"handler of an unknown type", ButtonWith(R"("Nope.Ping")"), "/objects/1/components/UiButton/onClick/0: ",
         "unknown component type \"Nope\""},
        {"handler without a method", ButtonWith(R"("Probe", "Probe.Nope")"),
         "/objects/1/components/UiButton/onClick/0: ", "expected \"Type.Method\""},
        {"unknown method", ButtonWith(R"("Probe.Ping", {"call": "Probe.Nope"})"),
         "/objects/1/components/UiButton/onClick/1/call: ", "Probe has no method \"Nope\""},
        {"handlers not an array", Objects(R"({"name": "A", "components": {"UiButton": {"onClick": "Probe.Ping"}}})"),
         "/objects/1/components/UiButton/onClick: ", "expected an array of handlers"},
        {"handler of the wrong kind", ButtonWith("3"), "/objects/1/components/UiButton/onClick/0: ", "a handler is"},
        {"unknown handler key", ButtonWith(R"({"call": "Probe.Ping", "args": 1})"),
         "/objects/1/components/UiButton/onClick/0/args: ", "unknown key"},
        {"number argument missing", ButtonWith(R"("Probe.Add")"), "/objects/1/components/UiButton/onClick/0: ",
         "Probe.Add takes a number"},
        {"whole number argument given a fraction", ButtonWith(R"({"call": "Probe.Add", "arg": 1.5})"),
         "/objects/1/components/UiButton/onClick/0/arg: ", "expected a whole number"},
        {"number argument given text", ButtonWith(R"({"call": "Probe.Scale", "arg": "x"})"),
         "/objects/1/components/UiButton/onClick/0/arg: ", "expected a number"},
        {"argument to a method taking none", ButtonWith(R"({"call": "Probe.Ping", "arg": 1})"),
         "/objects/1/components/UiButton/onClick/0/arg: ", "Probe.Ping takes no argument"},
        {"text argument missing", ButtonWith(R"({"call": "Probe.Say"})"), "/objects/1/components/UiButton/onClick/0: ",
         "Probe.Say takes a text"},
        {"unknown enum argument", ButtonWith(R"({"call": "Probe.Choose", "arg": "Huge"})"),
         "/objects/1/components/UiButton/onClick/0/arg: ", "expected a value of Kind (Light, Heavy)"},
        {"handler target naming nothing", ButtonWith(R"({"call": "Probe.Ping", "target": "/Nope"})"),
         "/objects/1/components/UiButton/onClick/0/target: ", "names nothing"},
        {"handler target without the type", ButtonWith(R"({"call": "Probe.Ping", "target": "."})"),
         "/objects/1/components/UiButton/onClick/0/target: ", "object /A has no Probe component"},
        {"slider handler with an argument", SliderWith(R"("onValueChanged": [{"call": "Probe.Scale", "arg": 1}])"),
         "/objects/1/components/UiSlider/onValueChanged/0/arg: ", "gets the slider's value"},
        {"slider handler not taking a number", SliderWith(R"("onValueChanged": ["Probe.Ping"])"),
         "/objects/1/components/UiSlider/onValueChanged/0: ", "Probe.Ping does not take a float"},
        {"slider handler taking a whole number", SliderWith(R"("onValueChanged": ["Probe.Add"])"),
         "/objects/1/components/UiSlider/onValueChanged/0: ", "Probe.Add does not take a float"},
        {"slider value outside its range", SliderWith(R"("minValue": 1, "maxValue": 2, "value": 5)"),
         "/objects/1/components/UiSlider/value: ", "outside minValue..maxValue"},
        {"fill amount above 1", Objects(R"({"name": "A", "components": {"UiImage": {"fillAmount": 2}}})"),
         "/objects/1/components/UiImage/fillAmount: ", "within 0..1"},
        {"text alignment", Objects(R"({"name": "A", "components": {"UiText": {"alignment": 2}}})"),
         "/objects/1/components/UiText/alignment: ", "-1 (left)"},
    };
    return cases;
}

class SceneFileErrorTest : public ContentFixture {};

// Takes each row through two ways of loading, one that throws to the caller and one that logs, and
// expects an unchanged engine after both. The rows share one engine, so a row that did change
// something would upset the rows after it as well.
TEST_F(SceneFileErrorTest, EveryKindOfBadFileStopsTheLoadWithOneMessageAndChangesNothing) {
    // Bad is on the list but has no file yet when Source() runs. The loop writes it later, so the
    // list alone has to be enough to make the source.
    WriteBuildList({"Start", "Bad"});
    // The single Probe in Start gives the counter a known value of 1, and a probe created from a
    // bad file would raise it.
    WriteScene("Start", R"({"objects": [{"name": "Keep", "components": {"Probe": {}}}]})");
    Source();
    Load("Start");
    // Used below for comparing addresses only: what counts is that the same scene object is still
    // active, not one with the same name.
    const platform::Scene* before = engine_.ActiveScene();
    // Stops the test if it fails, because the checks in the loop compare with this 1 and would
    // mean nothing without it.
    ASSERT_EQ(Probe::created, 1);
    const std::string file = (dir_ / "scenes" / "Bad.json").string();

    for (const BadFile& bad : BadFiles()) {
        // Names the row in the output of a failed check; the expectations are shared, so their
        // line alone would not tell which file went wrong.
        SCOPED_TRACE(bad.what);
        // Each row overwrites the same Bad.json, so the file has to be read anew at each load.
        // Content kept from an earlier row would give that row's message here.
        WriteScene("Bad", Expand(bad.text));
        // Starts empty for each row, so a file that loads without an error fails the text checks
        // below instead of slipping through.
        std::string message;
        try {
            // BuildNow is evaluated first, as the argument, so when it throws SwitchScene is not
            // entered and the running scene is left alone.
            engine_.SwitchScene(engine_.Loader().BuildNow("Bad"));
        } catch (const platform::SceneLoadError& e) {
            message = e.what();
        }
        // Joined into one string so that the place must follow the full path at once. For an int
        // given text, the error has to contain the path of Bad.json and then ":
        // /objects/1/components/Probe/hp: ".
        EXPECT_THAT(message, HasSubstr(file + ": " + bad.place));
        EXPECT_THAT(message, HasSubstr(bad.message));
        // Some of the files have line breaks in them, and an error that quoted their text as it
        // stands would spread over several lines.
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(engine_.ActiveScene(), before);
        EXPECT_EQ(Probe::created, 1) << "no object of a bad file was created";

        // The way the game loads: the failure is logged and the scene stays.
        engine_.GetLog().Drain();
        // Here the caller gets no exception: the error must be in the log after one Frame, and a
        // throw from either call would fail the test. The log is drained beforehand so that the
        // match can't come from an earlier row with the same wording.
        engine_.Loader().LoadScene("Bad");
        engine_.Frame();
        EXPECT_THAT(engine_.GetLog().Drain(), ::testing::Contains(HasSubstr(bad.message)));
        EXPECT_EQ(engine_.ActiveScene(), before);
        EXPECT_EQ(Probe::created, 1);
    }
}

// Checks a plan after its first error: advancing again throws again instead of making progress,
// and taking the scene is refused with a logic_error. A caller thus can't get a half-built scene
// out of a failed plan.
TEST_F(SceneFileErrorTest, AFailedPlanStaysFailed) {
    WriteBuildList({"Bad"});
    WriteScene("Bad", Expand(ProbeWith(R"("hp": "x")")));
    Source();
    // Called outside the throw checks, so planning itself must succeed although "hp" is given
    // text; the error first comes out of Advance.
    auto plan = source_->Plan(engine_, "Bad");
    // Advance returns the progress as a share, with 1 for done, so the loop needs no body. The
    // lambda lets one check cover the whole run, since the test doesn't fix which slice throws.
    auto run = [&] {
        while (plan->Advance() < 1.0f) {
        }
    };
    EXPECT_THROW(run(), platform::SceneLoadError);
    EXPECT_THROW(plan->Advance(), platform::SceneLoadError);
    EXPECT_THROW((void)plan->Take(), std::logic_error);
}

// One bad build.json and the words its error must contain. Unlike BadFile it has no separate
// place: where there is a pointer, it is written as part of the message.
struct BadList {
    const char* what;
    const char* text;  // null: no build list at all; kFolder: a folder in its place
    std::string message;
};
// Told apart by its address, not by its characters. The table has to use this very constant:
// another literal with the same text need not share the address, and would then be written into
// the file as text.
constexpr const char* kFolder = "<folder>";

// These errors come out of the source's constructor, before a scene is planned. The index in a
// pointer is that of the offending entry: for ["A", "A"] it is /scenes/1, the second mention. The
// malformed text has 15 characters, so its error is at column 16, one past the end.
TEST_F(SceneFileErrorTest, BadBuildListsNameTheFile) {
    const std::vector<BadList> cases = {
        {"missing", nullptr, "cannot read the build list"},
        {"a folder", kFolder, "cannot read the build list"},
        {"malformed", "{\"scenes\": [\"A\"", "line 1, column 16"},
        {"not an object", "[\"A\"]", "the build list is an object"},
        {"unknown key", R"({"scenes": ["A"], "extra": 1})", "/extra: unknown key"},
        {"scenes not an array", R"({"scenes": "A"})", "/scenes: expected the scene names"},
        {"empty", R"({"scenes": []})", "/scenes: lists no scene"},
        {"name not text", R"({"scenes": ["A", 2]})", "/scenes/1: expected a scene name"},
        {"listed twice", R"({"scenes": ["A", "A"]})", "/scenes/1: scene \"A\" is listed twice"},
    };
    const std::string file = (dir_ / "build.json").string();
    for (const BadList& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Clears what the previous row left, be it a file or the empty folder, which remove
        // deletes as well. With nothing there it returns false and doesn't throw, so the first row
        // and the one after "missing" need no special case.
        std::filesystem::remove(dir_ / "build.json");
        // Has to come before the null check below, because kFolder isn't null either and would be
        // written out as the file's text.
        if (bad.text == kFolder) {
            std::filesystem::create_directory(dir_ / "build.json");
        } else if (bad.text != nullptr) {
            WriteFile("build.json", bad.text);
        }
        std::string message;
        try {
            // Made directly and not through Source(), as only the constructor's error matters. If
            // it succeeds, the object is gone at the end of the block and the empty message fails
            // the checks.
            platform::SceneFileSource source(dir_.Path(), registry_);
        } catch (const platform::SceneLoadError& e) {
            message = e.what();
        }
        // Applies to the missing file and the folder too, so the path must be named even when
        // nothing could be read from it.
        EXPECT_THAT(message, HasSubstr(file + ": "));
        EXPECT_THAT(message, HasSubstr(bad.message));
    }
}

// Covers two different refusals: Elsewhere isn't on the list at all, while Gone is on it but has
// no scene file.
TEST_F(SceneFileErrorTest, PlanRefusesScenesOutsideTheListAndMissingFiles) {
    WriteBuildList({"Start", "Gone"});
    WriteScene("Start", R"({"objects": []})");
    // Must succeed although Gone.json doesn't exist, because a scene's file is looked for when the
    // scene is planned and not when the list is read.
    Source();
    EXPECT_EQ(source_->BuildList(), (std::vector<std::string>{"Start", "Gone"}));
    try {
        (void)source_->Plan(engine_, "Elsewhere");
        // Reached only if Plan returns normally. A try block is used in place of EXPECT_THROW
        // because the text of the error is checked as well.
        ADD_FAILURE() << "planned a scene outside the build list";
    } catch (const platform::SceneLoadError& e) {
        // Compares the whole text, unlike the other checks in this test, so a change of wording
        // has to be made here too.
        EXPECT_EQ(std::string(e.what()),
                  "no scene named Elsewhere in the build list (" + (dir_ / "build.json").string() + ")");
    }
    try {
        (void)source_->Plan(engine_, "Gone");
        ADD_FAILURE() << "planned a scene without a file";
    } catch (const platform::SceneLoadError& e) {
        EXPECT_THAT(std::string(e.what()), HasSubstr((dir_ / "scenes" / "Gone.json").string()));
        EXPECT_THAT(std::string(e.what()), HasSubstr("missing"));
    }
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

// Nesting deep enough to overflow the stack of whatever reads the values afterwards (a copy, a
// merge) is refused at the parse, with the place, at any depth; up to the limit a file reads.
TEST(JsonDepthTest, NestingBeyondTheLimitIsRefusedWhereItStartsAndTheLimitItselfReads) {
    // A depth of 2 gives "[[]]". The brackets are balanced, so the depth is the only thing left to
    // refuse.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    };
    // Tests the edge itself: the limit is inclusive, so 64 arrays inside one another still read
    // and the 65th is the first one refused.
    EXPECT_TRUE(platform::ParseJsonText(nested(platform::kMaxJsonDepth), "Deep.json").is_array());
    // One depth is a single step past the limit and the other far past it. Both must give the same
    // message, so the error has to name the first array too many, whatever lies further in.
    for (const int depth : {platform::kMaxJsonDepth + 1, 100'000}) {
        SCOPED_TRACE(depth);
        try {
            (void)platform::ParseJsonText(nested(depth), "Deep.json");
            ADD_FAILURE() << "read";
        } catch (const platform::SceneLoadError& e) {
            std::string pointer;
            // The outermost array has the empty pointer and each one inside it adds "/0", so the
            // 65th array, the first refused, is found at 64 times "/0".
            for (int i = 0; i < platform::kMaxJsonDepth; ++i) pointer += "/0";
            // The 64 is written out here while the depths come from kMaxJsonDepth, so this text
            // has to change together with the constant.
            EXPECT_EQ(std::string(e.what()), "Deep.json: " + pointer + ": nested deeper than 64 objects and arrays");
        }
    }
    // Objects count as arrays do, and the settings file is read the same way.
    std::string objects;
    // Counting from 0 up to and including the limit opens 65 objects, one too many. The line below
    // puts a 1 in the innermost and closes them with the same number of braces.
    for (int i = 0; i <= platform::kMaxJsonDepth; ++i) objects += R"({"a": )";
    objects += "1" + std::string(static_cast<std::size_t>(platform::kMaxJsonDepth) + 1, '}');
    EXPECT_THROW((void)platform::Settings::FromJsonText(objects, "config.json"), platform::SceneLoadError);
}

}  // namespace
}  // namespace contenttest
