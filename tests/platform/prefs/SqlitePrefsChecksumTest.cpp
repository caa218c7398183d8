// SQLite checks the structure of its pages, not the values in them: a flipped bit inside a
// stored row must read as a damaged profile, never as another value or a missing key.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <variant>

#include "TestFiles.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/ScratchDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Snapshot;
using testing::WriteBytes;

struct StoredRow {
    const char* name;
    const char* key;
    std::variant<int, float> value;
    // Makes GoogleTest print the row's name in place of its raw bytes.
    friend void PrintTo(const StoredRow& row, std::ostream* out) { *out << row.name; }
};

class FlippedBit : public ::testing::TestWithParam<StoredRow> {};

// Where the one row's cell lies in the file: its payload size, its record header (the header
// size and four column types, one byte each for a row this small), the key and what follows.
struct Cell {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The search starts at 100 to skip SQLite's database header. An empty Cell, with begin equal to
// end, means that the key was missing, occurred twice or did not follow the expected record
// header; the caller's ASSERT_LT catches it.
Cell FindCell(const std::string& file, const std::string& key) {
    const std::size_t at = file.find(key, 100);
    if (at == std::string::npos || file.find(key, at + 1) != std::string::npos) return {};
    constexpr std::size_t kBeforeKey = 6;
    // The byte five before the key is the record header's size: itself plus four type bytes makes
    // 5.
    if (at < kBeforeKey || file[at - 5] != 5) return {};
    const std::size_t begin = at - kBeforeKey;
    const auto payload = static_cast<unsigned char>(file[begin]);
    // The extra 1 is the size byte, which the payload size does not count. With the key at 4000
    // and a payload of 20, the cell runs from 3994 up to, but not including, 4015.
    return {begin, begin + 1 + payload};
}

// Writes one row through the store, then tries every single-bit change of its cell. Each must make
// Open throw a Damaged error that names the path, with the file's bytes left as they were.
TEST_P(FlippedBit, AnywhereInTheRowIsADamagedProfileLeftAsFound) {
    const StoredRow& row = GetParam();
    testsupport::ScratchDir dir("prefs");
    const fs::path path = dir / "profile.db";
    {
        // The inner scope closes the store, so its row has to be in the main file before the bytes
        // are read below; no Commit is called here.
        auto store = SqlitePrefsStore::Open(path);
        if (const int* i = std::get_if<int>(&row.value)) {
            store->SetInt(row.key, *i);
        } else {
            store->SetFloat(row.key, std::get<float>(row.value));
        }
    }
    const std::string good = ReadBytes(path);
    const Cell cell = FindCell(good, row.key);
    ASSERT_LT(cell.begin, cell.end) << "the row's cell was not found once in the file";

    int flips = 0;
    for (std::size_t byte = cell.begin; byte < cell.end; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE(::testing::Message() << "byte " << byte - cell.begin << " of the cell, bit " << bit);
            // Starting from the good bytes each time keeps the damage to exactly one bit.
            std::string bad = good;
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            WriteBytes(path, bad);
            try {
                auto store = SqlitePrefsStore::Open(path);
                ADD_FAILURE() << "opened; the key reads "
                              << (store->Peek(row.key) ? "something" : "absent");
            } catch (const PrefsError& error) {
                EXPECT_EQ(error.GetKind(), PrefsError::Kind::Damaged) << error.what();
                EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
            }
            EXPECT_EQ(ReadBytes(path), bad) << "the damaged file was changed";
            // A log or other side file left by this open could be picked up with the next damaged
            // copy, so everything but the profile is removed.
            for (const auto& entry : fs::directory_iterator(dir.Path())) {
                if (entry.path() != path) fs::remove(entry.path());
            }
            ++flips;
        }
    }
    // Shows that the loops covered the whole cell: 21 bytes would give 168 flips.
    EXPECT_EQ(flips, 8 * static_cast<int>(cell.end - cell.begin));
}

INSTANTIATE_TEST_SUITE_P(
    OneStoredRow, FlippedBit,
    ::testing::Values(StoredRow{"int", "Marker", 1234567890}, StoredRow{"small_int", "Cash", 500},
                      StoredRow{"float", "ShotAccuracy", 0.37f}),
    [](const auto& info) { return std::string(info.param.name); });

// A profile of the first format, made as that version of the game made it.
void WriteFirstFormatProfile(const fs::path& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Kind 0 marks an int and kind 1 a float; the table has no checksum column.
    const char* sql =
        "PRAGMA application_id = 1179669319; PRAGMA user_version = 1; PRAGMA journal_mode = WAL;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (0, 1)), "
        "value NOT NULL) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('Cash', 0, 500), ('Medal', 0, -3), ('ShotAccuracy', 1, 0.25);";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closing the last connection moves the write-ahead log into the main file, so the profile is
    // complete on its own.
    sqlite3_close(db);
}

TEST(FirstFormatProfile, GainsItsChecksumsSilentlyAndKeepsEveryValue) {
    testsupport::ScratchDir dir("prefs");
    const fs::path path = dir / "profile.db";
    WriteFirstFormatProfile(path);
    std::vector<std::string> log;
    SqlitePrefsStore::Options options;
    options.log = [&log](std::string_view line) { log.emplace_back(line); };
    // The first pass meets the old format and the second what the first left behind; both must
    // read the same values and log nothing.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "the first open" : "the next open");
        auto store = SqlitePrefsStore::Open(path, options);
        EXPECT_EQ(store->GetInt("Cash"), 500);
        EXPECT_EQ(store->GetInt("Medal"), -3);
        EXPECT_EQ(store->GetFloat("ShotAccuracy"), 0.25f);
        EXPECT_FALSE(store->HasPendingWrites());
    }
    EXPECT_TRUE(log.empty()) << log.front();

    // The rows it carried are checked from now on.
    std::string bytes = ReadBytes(path);
    const std::size_t at = bytes.find("Medal", 100);
    ASSERT_NE(at, std::string::npos);
    // "MEdal" has the same length and still sorts between Cash and ShotAccuracy, so the page stays
    // well formed and the checksum has to reveal the change.
    bytes[at + 1] = 'E';
    WriteBytes(path, bytes);
    EXPECT_THROW((void)SqlitePrefsStore::Open(path), PrefsError);
}

}  // namespace
}  // namespace platform
