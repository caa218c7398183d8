// Replays that go another way and recordings that are refused: an edited input shows at the
// first digest after it, in the parts it changed; other content and a newer format are refused
// with a line that says why.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelScripts.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "play/Recording.h"
#include "play/Replayer.h"
#include "play/ScriptConsole.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Chapter 1's first level won through the console, recorded into `file`.
fs::path RecordFirstLevel(const fs::path& file) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.seed = 5;
    GameApp app(std::move(options));
    {
        Recorder recorder(app, file, "run");
        app.Start();
        std::ostringstream out;
        ScriptConsole console(app, out);
        std::istringstream script(levelscripts::kFirstLevelWon);
        EXPECT_EQ(console.RunScript(script), 0) << out.str();
    }
    return file;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Played {
    std::optional<Replayer::Difference> difference;
    std::string report;
};

Played Replay(const Recording& recording) {
    GameApp app(Replayer::GameFor(recording, FPSGAME_TEST_CONTENT_DIR));
    Replayer replayer(app, recording);
    app.Start();
    replayer.Run();
    return {replayer.FirstDifference(), replayer.Report()};
}

// A recording's lines, edited, replayed.
Played Replay(const std::vector<std::string>& lines) {
    std::stringstream text;
    for (const auto& line : lines) text << line << '\n';
    return Replay(Recording::Parse(text, "edited"));
}

struct Edit {
    const char* what;
    std::string from;  // an input line of the recording, as written there
    std::string to;    // what it becomes ("" drops it)
    std::string part;  // a part of the digest that must differ
};

TEST(Replay, ARecordingEditedByOneInputReportsTheFirstFrameAfterIt) {
    const testsupport::ScratchDir dir("replay");
    const fs::path file = RecordFirstLevel(dir / "edited_level.jsonl");
    const std::vector<std::string> lines = Lines(file);
    const Recording original = Recording::Read(file);
    ASSERT_FALSE(Replay(original).difference.has_value()) << Replay(original).report;

    const Edit edits[] = {
        {"another enemy aimed at", R"("input":"kit aim-at 1")", R"("input":"kit aim-at 2")", "kit"},
        {"the step aside taken the other way", R"("input":"kit hold 0 -1 0 0 0")", R"("input":"kit hold 0 1 0 0 0")",
         "scene /Player"},
        {"a burst never fired", R"("input":"kit hold 0 0 0 0 1")", "", "kit"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        std::vector<std::string> edited = lines;
        const auto it = std::find_if(edited.begin(), edited.end(),
                                     [&](const std::string& line) { return line.find(edit.from) != std::string::npos; });
        ASSERT_NE(it, edited.end());
        const std::uint64_t frame = std::stoull(it->substr(it->find(':') + 1));
        if (edit.to.empty()) {
            edited.erase(it);
        } else {
            it->replace(it->find(edit.from), edit.from.size(), edit.to);
        }
        const Played played = Replay(edited);

        ASSERT_TRUE(played.difference.has_value()) << played.report;
        const std::uint64_t firstDigestAfter = (frame / Recording::kDigestInterval + 1) * Recording::kDigestInterval;
        EXPECT_EQ(played.difference->frame, firstDigestAfter) << played.report;
        const auto& parts = played.difference->parts;
        EXPECT_NE(std::find(parts.begin(), parts.end(), edit.part), parts.end()) << played.report;
        EXPECT_NE(played.report.find("first at frame " + std::to_string(firstDigestAfter)), std::string::npos)
            << played.report;
    }
}

// A digest of the recording edited: the replay stops at that digest and names exactly the part
// edited, whichever side lacks it. One that lost a part once replayed as matched.
TEST(Replay, ARecordingWhoseDigestLostAPartDoesNotReplayAsMatched) {
    const testsupport::ScratchDir dir("replay");
    const std::vector<std::string> lines = Lines(RecordFirstLevel(dir / "digest_level.jsonl"));
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.find(R"("digest":{)") != std::string::npos; });
    ASSERT_NE(first, lines.end());
    const std::uint64_t frame = std::stoull(first->substr(first->find(':') + 1));
    // The `"kit":"<16 hex digits>",` of the first digest.
    const std::size_t kit = first->find(R"("kit":")");
    ASSERT_NE(kit, std::string::npos);
    const std::string kitPart = first->substr(kit, std::string(R"("kit":"")").size() + 16 + 1);
    ASSERT_EQ(kitPart.back(), ',');

    struct DigestEdit {
        const char* what;
        std::string from;  // in the first digest line
        std::string to;
        std::string part;  // the only part named
    };
    const DigestEdit edits[] = {
        {"the recording lost a part", kitPart, "", "kit"},
        {"a part's value changed", kitPart, R"("kit":"0000000000000000",)", "kit"},
        {"a part the game does not have", kitPart, kitPart + R"("scene /Ghost":"0000000000000000",)", "scene /Ghost"},
    };
    for (const DigestEdit& edit : edits) {
        SCOPED_TRACE(edit.what);
        std::vector<std::string> edited = lines;
        std::string& digest = edited[static_cast<std::size_t>(first - lines.begin())];
        digest.replace(digest.find(edit.from), edit.from.size(), edit.to);
        const Played played = Replay(edited);

        ASSERT_TRUE(played.difference.has_value()) << played.report;
        EXPECT_EQ(played.difference->frame, frame) << played.report;
        EXPECT_EQ(played.difference->parts, std::vector<std::string>{edit.part}) << played.report;
        EXPECT_EQ(played.report.find("replay matched"), std::string::npos) << played.report;
    }
}

TEST(Replay, ARecordingOfOtherContentOrANewerFormatIsRefusedSayingWhy) {
    const testsupport::ScratchDir dir("replay");
    const Recording recording = Recording::Read(RecordFirstLevel(dir / "refused_level.jsonl"));

    // The same content with one byte added to its settings.
    const fs::path other = dir / "other_content";
    fs::copy(FPSGAME_TEST_CONTENT_DIR, other, fs::copy_options::recursive);
    {
        std::ofstream config(other / "config.json", std::ios::app);
        config << "\n";
    }
    try {
        Replayer::CheckContent(recording, other);
        ADD_FAILURE() << "a recording of other content was accepted";
    } catch (const Recording::Refused& refused) {
        EXPECT_NE(std::string(refused.what()).find("made with other content (digest " + recording.content),
                  std::string::npos)
            << refused.what();
    }
    EXPECT_NO_THROW(Replayer::CheckContent(recording, FPSGAME_TEST_CONTENT_DIR));

    std::istringstream newer(R"({"recording":"fpsgame","version":2,"seed":1,"content":"0","profile":[]})");
    try {
        (void)Recording::Parse(newer, "newer.jsonl");
        ADD_FAILURE() << "a newer format was read";
    } catch (const Recording::Refused& refused) {
        EXPECT_STREQ(refused.what(), "newer.jsonl:1: made in recording format 2, newer than this game reads (up to 1)");
    }
}

}  // namespace
