// Replays that go another way and recordings that are refused: an edited input shows at the
// first digest after it (at the first frame after it, every frame compared), in the parts it
// changed; a recording cut, edited out of shape, of another build, of other content or in
// another format, and a file that is no recording, are refused with a line that says why.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "LevelScripts.h"
#include "play/BuildId.h"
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
    // A fresh profile and a fixed seed make every call record the same level from the same start.
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = FPSGAME_TEST_CONTENT_DIR;
    options.seed = 5;
    GameApp app(std::move(options));
    {
        // The recorder is made before Start, so that it is there from the game's first frame. The
        // inner block destroys it while the game it was given still exists, and before the caller
        // reads the file.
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
    // Empty when the replay agreed with the recording throughout.
    std::optional<Replayer::Difference> difference;
    std::string report;
};

// The game is built from the recording itself, and the replayer is attached before Start, the same
// order in which the recorder was attached.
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

// The lines of one recording of the first level, made once for the tests that edit it.
const std::vector<std::string>& FirstLevelLines() {
    static const testsupport::ScratchDir dir("replay-lines");
    static const std::vector<std::string> lines = Lines(RecordFirstLevel(dir / "first_level.jsonl"));
    return lines;
}

std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return text;
}

// Why reading the text was refused; "" when it was read.
std::string Refusal(const std::string& text) {
    std::istringstream in(text);
    try {
        (void)Recording::Parse(in, "edited");
    } catch (const Recording::Refused& refused) {
        return refused.what();
    }
    return "";
}

std::uint64_t FrameOf(const std::string& line) { return std::stoull(line.substr(line.find(':') + 1)); }

// The first line holding `what`.
std::size_t Find(const std::vector<std::string>& lines, const std::string& what) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(what) != std::string::npos; });
    EXPECT_NE(it, lines.end()) << what;
    return static_cast<std::size_t>(it - lines.begin());
}

// Replay said "matched" for a recording it had checked nothing of: one cut at a line boundary
// (a header alone, the digests gone with the end) played what was left and agreed.
TEST(Replay, ARecordingCutAtAnyLineIsRefusedAsCut) {
    const std::vector<std::string>& lines = FirstLevelLines();
    std::uint64_t frames = 0;
    for (std::size_t kept = 1; kept < lines.size(); ++kept) {
        SCOPED_TRACE(kept);
        const std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(kept));
        const std::string& last = cut.back();
        if (last.find(R"("hash")") != std::string::npos || last.find(R"("digest")") != std::string::npos) frames = FrameOf(last);
        EXPECT_EQ(Refusal(Text(cut)),
                  fmt::format("edited: the recording ends at frame {} without its end: it was cut", frames));
    }
    EXPECT_EQ(Refusal(Text(lines)), "");
}

// Each edit that makes a recording one the recorder never wrote is refused as the file is read,
// with one line naming the line and what is wrong. Before, frames of -1 (read as 2^64 - 1),
// 2^63 or 1e18, a step of 1e300 or a step 10^9 frames after the end ran for ever; version 0,
// -1, 1.5, 1e10 and a seed of 1.5 were taken; lines after the end were played and never checked.
TEST(Replay, ARecordingEditedOutOfShapeIsRefusedWithOneLineSayingWhy) {
    const std::vector<std::string>& lines = FirstLevelLines();
    using Lines = std::vector<std::string>;
    const std::size_t firstInput = Find(lines, R"("input")");
    const std::size_t firstHash = Find(lines, R"("hash")");
    const std::size_t firstDigest = Find(lines, R"({"frame":60,"digest")");
    const std::uint64_t end = FrameOf(lines.back());
    const auto header = [](const char* from, const char* to) {
        return [=](Lines& l) { l[0].replace(l[0].find(from), std::string_view(from).size(), to); };
    };
    const auto line = [](std::size_t at, std::string text) { return [=](Lines& l) { l[at] = text; }; };
    const auto append = [](std::string text) { return [=](Lines& l) { l.push_back(text); }; };
    struct Case {
        const char* what;
        std::function<void(Lines&)> edit;
        std::string why;  // the refusal, after "edited:N: "
    };
    const Case cases[] = {
        {"version 0", header(R"("version":2)", R"("version":0)"), "the format version must be a whole number from 1, got 0"},
        {"version -1", header(R"("version":2)", R"("version":-1)"), "the format version must be a whole number from 1, got -1"},
        {"version 1.5", header(R"("version":2)", R"("version":1.5)"), "the format version must be a whole number from 1, got 1.5"},
        {"version 1e10", header(R"("version":2)", R"("version":1e10)"),
         "the format version must be a whole number from 1, got 10000000000.0"},
        {"version 1", header(R"("version":2)", R"("version":1)"),
         "made in recording format 1, which this game no longer replays (it reads 2): record it again"},
        {"a seed of 1.5", header(R"("seed":5)", R"("seed":1.5)"),
         "the seed must be a whole number from 0 to 18446744073709551615, got 1.5"},
        {"a seed of -1", header(R"("seed":5)", R"("seed":-1)"),
         "the seed must be a whole number from 0 to 18446744073709551615, got -1"},
        {"no build", header(R"("build":)", R"("built":)"), "no \"build\""},
        {"a profile int of 1.5", header(R"("profile":[])", R"("profile":[["Cash","int",1.5]])"),
         "the profile row Cash must hold a whole number in the 32-bit range, got 1.5"},
        {"a profile int past 32 bits", header(R"("profile":[])", R"("profile":[["Cash","int",2147483648]])"),
         "the profile row Cash must hold a whole number in the 32-bit range, got 2147483648"},
        {"a profile float of text", header(R"("profile":[])", R"("profile":[["Aim","float","fast"]])"),
         "the profile row Aim must hold a finite float, got \"fast\""},
        {"a frame of -1", line(firstInput, R"({"frame":-1,"input":"kit reload"})"),
         "the frame must be a whole number from 0 to 4294967295, got -1"},
        {"a frame of 2^63", line(firstInput, R"({"frame":9223372036854775808,"input":"kit reload"})"),
         "the frame must be a whole number from 0 to 4294967295, got 9223372036854775808"},
        {"a frame of 1e18", line(firstInput, R"({"frame":1e18,"input":"kit reload"})"),
         "the frame must be a whole number from 0 to 4294967295, got 1e+18"},
        {"a step of 1e300", line(firstInput, R"({"frame":0,"step":1e300})"),
         "a step must be more than 0 and at most 1 s, got 1e+300"},
        {"a step of 0", line(firstInput, R"({"frame":0,"step":0})"), "a step must be more than 0 and at most 1 s, got 0"},
        {"a step of -0.5", line(firstInput, R"({"frame":0,"step":-0.5})"),
         "a step must be more than 0 and at most 1 s, got -0.5"},
        {"a step of text", line(firstInput, R"({"frame":0,"step":"fast"})"),
         "a step must be more than 0 and at most 1 s, got \"fast\""},
        {"a step of NaN", line(firstInput, R"({"frame":0,"step":NaN})"), "not a line of JSON"},
        {"an input ahead of its frame", line(firstInput, R"({"frame":7,"input":"kit reload"})"),
         "a line at frame 7 where 0 frames have run: the recording's lines were lost or moved"},
        {"an input that runs frames", line(firstInput, R"({"frame":0,"input":"frames 1000000"})"),
         "`frames 1000000` is not an input command: a recording holds inputs only"},
        {"an input of no command", line(firstInput, R"({"frame":0,"input":"jump"})"),
         "`jump` is not an input command: a recording holds inputs only"},
        {"a frame's line lost", [=](Lines& l) { l.erase(l.begin() + static_cast<std::ptrdiff_t>(firstHash)); },
         "a line at frame 1 where 0 frames have run: the recording's lines were lost or moved"},
        {"the digests taken out", [](Lines& l) { std::erase_if(l, [](const std::string& x) { return x.find(R"("digest")") != std::string::npos; }); },
         "frames 60 to 60 left no line: the recording's lines were lost"},
        {"a frame twice", [=](Lines& l) { l.insert(l.begin() + static_cast<std::ptrdiff_t>(firstHash), l[firstHash]); },
         "frame 1 comes again after frame 1"},
        {"a hash where the digest is due", line(firstDigest, R"({"frame":60,"hash":"0123456789abcdef"})"),
         "frame 60 holds a hash where its digest is due"},
        {"a hash of 15 digits", line(firstHash, R"({"frame":1,"hash":"0123456789abcde"})"),
         "a frame's hash must be 16 lower-case hexadecimal digits"},
        {"a line of two kinds", line(firstInput, R"({"frame":0,"input":"kit reload","step":0.1})"),
         "a line must hold one of step, input, hash or digest"},
        {"the end without its digest", [=](Lines& l) { l.back() = fmt::format(R"({{"frame":{},"end":true}})", end); },
         "an end without its digest"},
        {"the end's digest emptied", [=](Lines& l) { l.back() = fmt::format(R"({{"frame":{},"end":true,"digest":{{}}}})", end); },
         "a digest of no part, which compares nothing"},
        {"not JSON", line(firstInput, "frame 0: kit reload"), "not a line of JSON"},
        {"an input after the end", append(fmt::format(R"({{"frame":{},"input":"kit reload"}})", end)),
         "a line after the end of the recording"},
        {"a step 10^9 frames after the end", append(fmt::format(R"({{"frame":{},"step":0.1}})", end + 1000000000)),
         "a line after the end of the recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines edited = lines;
        c.edit(edited);
        const std::string refusal = Refusal(Text(edited));
        EXPECT_TRUE(refusal.starts_with("edited:")) << refusal;
        EXPECT_NE(refusal.find(": " + c.why), std::string::npos) << refusal << "\n want: " << c.why;
        EXPECT_EQ(refusal.find('\n'), std::string::npos) << "one line";
    }
}

// A file that is not a recording is refused as what it is, at once: a device such as /dev/zero
// was read as one endless line, and a folder as an empty recording.
TEST(Replay, AFolderADeviceOrALineWithoutEndIsRefusedAtOnce) {
    const testsupport::ScratchDir dir("replay");
    const auto refusal = [](const fs::path& path) {
        try {
            (void)Recording::Read(path);
        } catch (const Recording::Refused& refused) {
            return std::string(refused.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal(dir.Path()), dir.Path().string() + ": a folder, not a recording");
    EXPECT_EQ(refusal("/dev/zero"), "/dev/zero: a device, not a recording");
    EXPECT_EQ(refusal(dir / "none.jsonl"), (dir / "none.jsonl").string() + ": cannot read the recording: No such file or directory");

    // A stream that never ends its first line, as a pipe from a device would be.
    struct Endless : std::streambuf {
        int_type underflow() override {
            setg(block, block, block + sizeof block);
            return 'x';
        }
        char block[4096] = {};
    } endless;
    std::fill(std::begin(endless.block), std::end(endless.block), 'x');
    std::istream in(&endless);
    try {
        (void)Recording::Parse(in, "endless");
        ADD_FAILURE() << "an endless line was read";
    } catch (const Recording::Refused& refused) {
        EXPECT_EQ(std::string(refused.what()), fmt::format("endless:1: a line longer than {} bytes", Recording::kMaxLineBytes));
    }
}

// A recording names the build that made it; another build's is refused, unless asked for,
// and then the report says whose it was.
TEST(Replay, ARecordingOfAnotherBuildIsRefusedUnlessAnyBuildIsAsked) {
    std::vector<std::string> lines = FirstLevelLines();
    std::istringstream ours(Text(lines));
    const Recording recording = Recording::Parse(ours, "ours");
    EXPECT_EQ(recording.build, BuildId());
    EXPECT_NO_THROW(Replayer::CheckBuild(recording, false));

    lines[0].replace(lines[0].find(recording.build), recording.build.size(), "0123456789abcdef");
    std::istringstream theirs(Text(lines));
    const Recording other = Recording::Parse(theirs, "theirs");
    try {
        Replayer::CheckBuild(other, false);
        ADD_FAILURE() << "another build's recording was taken";
    } catch (const Recording::Refused& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  fmt::format("the recording was made by another build of the game (0123456789abcdef; this is {}), which "
                              "may play its inputs otherwise; --any-build plays it all the same",
                              BuildId()));
    }
    EXPECT_NO_THROW(Replayer::CheckBuild(other, true));
    const Played played = Replay(other);
    EXPECT_FALSE(played.difference.has_value()) << played.report;
    EXPECT_NE(played.report.find(fmt::format("(the recording was made by build 0123456789abcdef; this is {})", BuildId())),
              std::string::npos)
        << played.report;
}

// One change to a recording, and the digest part it has to show up in.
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

// With every frame compared, an edited input is named at the first frame after it, and the
// parts at the next digest, where the replay stops.
TEST(Replay, EveryFrameComparedNamesTheFirstFrameThatDiffers) {
    std::vector<std::string> lines = FirstLevelLines();
    const std::size_t at = Find(lines, R"("input":"kit aim-at 1")");
    const std::uint64_t frame = FrameOf(lines[at]);
    lines[at].replace(lines[at].find("kit aim-at 1"), 12, "kit aim-at 2");
    std::istringstream text(Text(lines));
    const Recording recording = Recording::Parse(text, "edited");
    for (const bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame);
        GameApp app(Replayer::GameFor(recording, FPSGAME_TEST_CONTENT_DIR));
        Replayer replayer(app, recording, Replayer::Options{everyFrame});
        app.Start();
        replayer.Run();
        ASSERT_TRUE(replayer.FirstDifference().has_value()) << replayer.Report();
        const Replayer::Difference& difference = *replayer.FirstDifference();
        const std::uint64_t nextDigest = (frame / Recording::kDigestInterval + 1) * Recording::kDigestInterval;
        EXPECT_EQ(difference.frame, everyFrame ? frame + 1 : nextDigest) << replayer.Report();
        EXPECT_EQ(difference.digestFrame, nextDigest);
        EXPECT_NE(std::find(difference.parts.begin(), difference.parts.end(), "kit"), difference.parts.end());
        if (everyFrame) {
            EXPECT_EQ(replayer.Report(),
                      fmt::format("replay differs from the recording first at frame {} (each frame compared, the {} before "
                                  "it agree); at frame {} in {}",
                                  frame + 1, frame, nextDigest, fmt::join(difference.parts, ", ")));
        }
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

    const int newerVersion = Recording::kFormatVersion + 1;
    std::istringstream newer(fmt::format(R"({{"recording":"fpsgame","version":{},"seed":1,"content":"0","profile":[]}})",
                                         newerVersion));
    try {
        (void)Recording::Parse(newer, "newer.jsonl");
        ADD_FAILURE() << "a newer format was read";
    } catch (const Recording::Refused& refused) {
        EXPECT_EQ(std::string(refused.what()), fmt::format("newer.jsonl:1: made in recording format {}, newer than this "
                                                           "game reads (up to {})",
                                                           newerVersion, Recording::kFormatVersion));
    }
}

}  // namespace
