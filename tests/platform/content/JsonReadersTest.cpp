// The quick reader of the game's own JSON against the library's parser it falls back to: what
// the quick one reads must be what the library reads, to the type of every number, and what it
// does not read must come out of ParseJsonText exactly as the library alone would give it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/ReadJsonFile.h"
#include "platform/engine/SceneLoader.h"
#include "support/JsonOutcome.h"

namespace contenttest {
namespace {

using Json = nlohmann::ordered_json;

using testsupport::JsonOutcome;
using testsupport::OutcomeOf;

// Alternative 0 is a parsed document and 1 is an error text. The index check is an ASSERT so that
// a mismatch returns here, before std::get asks one side for an alternative it does not hold; the
// message prints the side that failed.
void ExpectSameOutcome(const JsonOutcome& got, const JsonOutcome& want) {
    ASSERT_EQ(got.index(), want.index()) << (got.index() == 1 ? std::get<1>(got) : std::get<1>(want));
    if (want.index() == 1) {
        EXPECT_EQ(std::get<1>(got), std::get<1>(want));
    } else {
        // The library's own == takes 1 and 1.0 as equal, which would hide a number read as the
        // wrong type.
        EXPECT_TRUE(testsupport::SameJson(std::get<0>(got), std::get<0>(want))) << std::get<0>(got).dump() << " vs " << std::get<0>(want).dump();
    }
}

struct Text {
    const char* what;
    // A std::string and not a character pointer, because one case has a NUL byte inside its text
    // and needs an explicit length.
    std::string text;
    bool quick;  // the quick reader reads it to its end (or refuses it with the document's error)
};

TEST(JsonReaders, EveryTextComesOutAsTheLibraryReadsIt) {
    // A false in the last column does not mean the text is invalid: escapes and UTF-8 text are
    // good JSON that the quick reader leaves to the library. Numbers are tried on both sides of
    // the integer limits: 18446744073709551615 is 2^64 - 1 and is read, one more is left over. A
    // true can also mean an error that the quick reader raises itself. In the text with `,,` the
    // repeated key is refused before the bad commas are reached, and 65 brackets are one more than
    // the limit of 64.
    const std::vector<Text> texts = {
        {"objects, arrays and literals", R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}, "": ""})", true},
        {"every kind of space", " \t\r\n[ \n1 ,\t2\r] \n", true},
        {"an empty object and array", R"([{}, [], {"a": []}])", true},
        {"a lone string", R"("x")", true},
        {"whole numbers", "[0, -0, 7, -7, 123456789]", true},
        {"fractions and exponents", "[0.5, -0.0, 2.0, 1.5e3, 1E-2, 1e+2, 6.02214076e23]", true},
        {"a decimal that needs its last digit rounded", "0.1000000000000000055511151231257827021181583404541015625", true},
        {"more digits than a double holds", "3.14159265358979323846264338327950288", true},
        {"the largest unsigned", "18446744073709551615", true},
        {"the smallest signed", "-9223372036854775808", true},
        {"past the largest unsigned", "18446744073709551616", false},
        {"past the smallest signed", "-9223372036854775809", false},
        {"a double too large", "[1e400]", false},
        {"a double too small to hold", "[1e-400]", false},
        {"an escaped quote", R"(["a\"b"])", false},
        {"an escaped code point", R"(["\u00e9"])", false},
        {"a lone surrogate", R"(["\ud800"])", false},
        {"UTF-8 text", "[\"caf\xc3\xa9\"]", false},
        {"a byte that is not UTF-8", "[\"\xff\"]", false},
        {"a byte order mark", "\xef\xbb\xbf{}", false},
        {"a tab inside a string", "[\"a\tb\"]", false},
        {"a comma before the end of an object", R"({"a": 1,})", false},
        {"a comma before the end of an array", "[1,]", false},
        {"a leading zero", "[01]", false},
        {"a point without digits after", "[1.]", false},
        {"a point without digits before", "[.5]", false},
        {"a minus alone", "[-]", false},
        {"an exponent without digits", "[1e]", false},
        {"a plus sign", "[+1]", false},
        {"a key without its colon", R"({"a" 1})", false},
        {"a key without its value", R"({"a": })", false},
        {"a key that is not a string", "{1: 2}", false},
        {"a cut literal", "[tru]", false},
        {"a literal run on", "[truex]", false},
        {"two values side by side", "[1 2]", false},
        {"a second document", "{} {}", false},
        {"nothing", "", false},
        {"only space", "  \n", false},
        {"an unterminated string", "[\"abc", false},
        {"an unclosed array", "[1, 2", false},
        {"a NUL after the document", std::string("{}\0", 3), false},
        {"a key given twice", R"({"a": 1, "b": {"c": 2, "c": 3}})", true},
        {"a key given twice, then malformed text", R"({"a": 1, "a": 2,,})", true},
        {"nesting one level too deep", std::string(65, '[') + std::string(65, ']'), true},
        {"nesting at the limit", std::string(64, '[') + std::string(64, ']'), true},
    };
    for (const Text& text : texts) {
        SCOPED_TRACE(text.what);
        // The library's result is the yardstick for both comparisons. All readers get the same
        // file name, so that their error texts can be compared whole.
        const JsonOutcome library = OutcomeOf([&] { return platform::detail::ParseJsonWithLibrary(text.text, "T.json"); });
        ExpectSameOutcome(OutcomeOf([&] { return platform::ParseJsonText(text.text, "T.json"); }), library);

        // Has three states: empty when the quick reader left the text to the library, a document
        // when it read it, and an error text when it refused it.
        std::optional<JsonOutcome> quick;
        try {
            if (auto read = platform::detail::ReadPlainJson(text.text, "T.json")) quick = std::move(*read);
        } catch (const platform::SceneLoadError& e) {
            // Kept as the error alternative, so the quick reader's message must match the
            // library's word for word.
            quick = std::string(e.what());
        }
        // An EXPECT and not an ASSERT, so a wrong expectation in one row neither skips the
        // comparison below nor stops the remaining rows.
        EXPECT_EQ(quick.has_value(), text.quick);
        if (quick) ExpectSameOutcome(*quick, library);
    }
}

// The game's own files are what the quick reader is for: it reads every one of them to its end.
TEST(JsonReaders, TheShippedContentIsReadByTheQuickReaderAsTheLibraryReadsIt) {
    // Counted because a folder without JSON files would otherwise pass with nothing compared; the
    // check at the end asks for at least three.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FPSGAME_TEST_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        const std::optional<std::string> text = platform::ReadWholeFile(entry.path());
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(text);
        const std::optional<Json> quick = platform::detail::ReadPlainJson(*text, entry.path().string());
        // Unlike in the table above, being left to the library is a failure here. An error thrown
        // by either reader is not caught, so a malformed file fails the test too.
        ASSERT_TRUE(quick) << "the quick reader left it to the library";
        EXPECT_TRUE(testsupport::SameJson(*quick, platform::detail::ParseJsonWithLibrary(*text, entry.path().string())));
    }
    EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace contenttest
