// The clip lengths of config.json are read strictly when the game starts: "abc" used to be read
// as 0 and the game started, while -1 was refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/GameApp.h"
#include "support/ContentFolder.h"

namespace {

TEST(ConfiguredClipLength, AClipLengthThatIsNotANumberAboveZeroStopsTheStartNamingTheFileAndKey) {
    struct Case {
        const char* length;   // JSON
        const char* refusal;  // after "<config.json>: setting \"clips.click\" "; null: the game starts
    };
    const std::vector<Case> cases = {
        {"0.15", nullptr},
        {"\"abc\"", "must be a number, not \"abc\""},
        {"\"0.15s\"", "must be a number, not \"0.15s\""},
        {"0", "must be a number greater than 0, not 0"},
        {"-1", "must be a number greater than 0, not -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        testsupport::ContentFolder content;
        content.WriteBuildList({"Splash"});
        content.WriteScene("Splash", R"({"objects": []})");
        content.WriteConfig(std::string(R"({"clips": {"click": )") + c.length + "}}");
        GameApp::Options options;
        options.freshProfile = true;
        options.contentDir = content.Path();
        try {
            GameApp app(std::move(options));
            EXPECT_EQ(c.refusal, nullptr) << "the game started";
        } catch (const std::runtime_error& error) {
            ASSERT_NE(c.refusal, nullptr) << error.what();
            EXPECT_EQ(error.what(), (content.Path() / "config.json").string() + ": setting \"clips.click\" " + c.refusal);
        }
    }
}

}  // namespace
