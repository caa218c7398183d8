// A recording's content digest covers what the game reads, and nothing else: a file the game
// never opens must not make a recording "made with other content".
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "play/ContentDigest.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Append mode creates a file that is missing and adds to the end of one that is there, so one
// helper serves both new files and edits. An empty text still leaves an empty file, as the
// `.DS_Store` case needs.
void Append(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::app | std::ios::binary) << text;
}

struct ContentEdit {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing; they get the
    // content folder as their argument.
    void (*edit)(const fs::path& content);
    bool changesTheDigest;
    friend void PrintTo(const ContentEdit& c, std::ostream* out) { *out << c.name; }
};

const ContentEdit kEdits[] = {
    {"AnEmptyDsStoreIsNotContent", [](const fs::path& c) { Append(c / ".DS_Store", ""); }, false},
    {"AReadmeEditIsNotContent", [](const fs::path& c) { Append(c / "README.md", "\nA note.\n"); }, false},
    {"AnEditorsBackupIsNotContent", [](const fs::path& c) { Append(c / "scenes/Menu.json~", "{}"); }, false},
    {"ASceneTheBuildDoesNotListIsNotContent", [](const fs::path& c) { Append(c / "scenes/Draft.json", "{}"); }, false},
    {"ANoteAmongTheSpritesIsNotContent", [](const fs::path& c) { Append(c / "sprites/notes.txt", "x"); }, false},
    {"AByteOfASceneIsContent",
     [](const fs::path& c) {
         // Opening for both reading and writing keeps the file's bytes, where writing alone would
         // empty it. Only byte 0 is overwritten and the size stays the same, so a digest of sizes
         // alone would miss this edit.
         std::fstream scene(c / "scenes/Chapter2.json", std::ios::in | std::ios::out | std::ios::binary);
         scene.seekp(0);
         scene.put('[');
     },
     true},
    {"TheConfigIsContent", [](const fs::path& c) { Append(c / "config.json", "\n"); }, true},
    {"TheBuildListIsContent", [](const fs::path& c) { Append(c / "build.json", " "); }, true},
    {"ASpriteThatReplacesAGeneratedOneIsContent", [](const fs::path& c) { Append(c / "sprites/ui/Panel.9.png", "png"); }, true},
    {"ASoundThatReplacesAGeneratedOneIsContent", [](const fs::path& c) { Append(c / "sounds/Click.wav", "wav"); }, true},
};

class ContentDigestAfter : public testing::TestWithParam<ContentEdit> {};

TEST_P(ContentDigestAfter, ChangesOnlyWithWhatTheGameReads) {
    const testsupport::ScratchDir dir("content-digest");
    fs::copy(FPSGAME_TEST_CONTENT_DIR, dir.Path(), fs::copy_options::recursive);
    const std::string before = ContentDigest(dir.Path());
    GetParam().edit(dir.Path());
    // Two booleans are compared, so a row fails both when an edit outside the content moves the
    // digest and when an edit of the content leaves it as it was.
    EXPECT_EQ(ContentDigest(dir.Path()) != before, GetParam().changesTheDigest);
}

// The row's name becomes part of the test's name, where GoogleTest allows no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Edits, ContentDigestAfter, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentDigest, AFileTheGameReadsThatIsMissingIsNamed) {
    const testsupport::ScratchDir dir("content-digest");
    fs::copy(FPSGAME_TEST_CONTENT_DIR, dir.Path(), fs::copy_options::recursive);
    fs::remove(dir / "scenes/Menu.json");
    try {
        (void)ContentDigest(dir.Path());
        ADD_FAILURE() << "a digest without the menu's scene";
    } catch (const std::runtime_error& error) {
        // The message must hold the full path, not just the file's name.
        EXPECT_NE(std::string(error.what()).find((dir / "scenes/Menu.json").string()), std::string::npos) << error.what();
    }
}

}  // namespace
