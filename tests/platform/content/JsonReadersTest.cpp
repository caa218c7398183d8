// The JSON the game reads: simdjson parses it, and a text simdjson refuses is parsed again by
// nlohmann's parser, which words the refusal. Every text must come out of ParseJsonText as
// nlohmann's parser alone gives it (the same document to the type of every number, or the same
// message), and as the table says; the texts the game writes must be simdjson's to read.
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

// Compares which alternative each outcome holds before looking inside: index 0 is the document,
// index 1 the refusal's message. ASSERT_EQ leaves only this helper when it fails, which keeps the
// std::get calls below from throwing on the wrong alternative, while the caller goes on to its
// next check.
void ExpectSameOutcome(const JsonOutcome& got, const JsonOutcome& want) {
    // The indices differ when this message is built, so exactly one side holds a refusal, and the
    // conditional picks that one to print. The streamed text is evaluated only on failure; with
    // two documents std::get<1> would throw.
    ASSERT_EQ(got.index(), want.index()) << (got.index() == 1 ? std::get<1>(got) : std::get<1>(want));
    if (want.index() == 1) {
        EXPECT_EQ(std::get<1>(got), std::get<1>(want));
    } else {
        // nlohmann's == calls numbers of different types equal, so SameJson is used to hold the
        // two to the type of every number. The dumps in the failure text do not show that type: a
        // signed and an unsigned zero both print as 0, so two equal-looking dumps here point to a
        // number's type.
        EXPECT_TRUE(testsupport::SameJson(std::get<0>(got), std::get<0>(want))) << std::get<0>(got).dump() << " vs " << std::get<0>(want).dump();
    }
}

// What a text must come out as: a document, written as its compact dump, or a refusal, written
// as the start of its message after the file's name.
struct Want {
    // Chooses how `text` is read: true for a whole dump to match exactly, false for the start of a
    // message.
    bool read;
    std::string text;
};
Want Reads(std::string dump) { return {true, std::move(dump)}; }
// The message is matched as a prefix, so a row may stop early, as "/a: duplicate key \"a\"" does
// before the advice that follows it in the full message.
Want Refused(std::string message) { return {false, std::move(message)}; }

// Which parser gives the answer: simdjson (a document, or the document's own refusal: a key
// given twice, nesting too deep), or nlohmann's parser after simdjson refused the text.
enum class By { Simdjson, Library };

// One row of the table. `want` and `by` vary independently: a key given twice is a refusal that
// simdjson's path gives itself, while 18446744073709551616 is read, but only by the library.
struct Text {
    const char* what;
    // A std::string and not a char pointer, because a row may hold a NUL byte: the text "{}\0" is
    // built with its length of 3, which a pointer would cut to 2.
    std::string text;
    Want want;
    By by;
};

// Checks an outcome against the table. The dump comparison is weaker than SameJson, since "[-0]"
// and "[0]" both dump as [0]; the types of numbers are held by ExpectSameOutcome, so a row needs
// both checks.
void ExpectWanted(const JsonOutcome& got, const Want& want) {
    if (want.read) {
        ASSERT_EQ(got.index(), 0U) << std::get<1>(got);
        EXPECT_EQ(std::get<0>(got).dump(), want.text);
    } else {
        ASSERT_EQ(got.index(), 1U) << std::get<0>(got).dump();
        // 8 is the length of "T.json: ", the file name every text is parsed under here; another
        // name needs another number. substr clamps its count, so a message shorter than the wanted
        // start compares unequal and does not throw.
        EXPECT_EQ(std::get<1>(got).substr(0, 8 + want.text.size()), "T.json: " + want.text);
    }
}

// Follows the place in a refusal for broken syntax. The row for 1e400 spells out its message in
// full, because a number overflow is worded differently after "malformed JSON: ".
const std::string kSyntax = "malformed JSON: syntax error while parsing ";

// Reads each text three ways: by the library alone as the reference, by ParseJsonText as the game
// does, and by simdjson's path alone. The reference catches the two parsers drifting apart, and
// the table catches both changing together.
TEST(JsonReaders, EveryTextComesOutAsTheLibraryReadsItAndAsTheTableSays) {
    using enum By;
    // Places count from 1 and name where the parser gave up, which can be one past the end: "  \n"
    // has 3 bytes and is refused at byte 4. Bytes run through the whole text while columns restart
    // after a line break: the x in the three-line row is byte 20, and the second break is byte 12,
    // so its column is 8. The first fault in the text wins: a repeated key before ",," is reported
    // as a duplicate, and ",," before the repeated key as a syntax error. The characters "-0"
    // inside a string also send a text to the library, but -0.0 and -0e1 do not.
    const std::vector<Text> texts = {
        {"objects, arrays and literals", R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}, "": ""})",
         Reads(R"({"a":1,"b":[true,false,null],"c":{"d":"e"},"":""})"), Simdjson},
        {"every kind of space", " \t\r\n[ \n1 ,\t2\r] \n", Reads("[1,2]"), Simdjson},
        {"an empty object and array", R"([{}, [], {"a": []}])", Reads(R"([{},[],{"a":[]}])"), Simdjson},
        {"a lone string", R"("x")", Reads(R"("x")"), Simdjson},
        {"whole numbers", "[0, 7, -7, 123456789]", Reads("[0,7,-7,123456789]"), Simdjson},
        // nlohmann types -0 as signed, 0 as unsigned; simdjson's tree cannot tell them apart.
        {"minus zero", "[-0]", Reads("[0]"), Library},
        {"minus zero inside a string", R"(["a-0", 0])", Reads(R"(["a-0",0])"), Library},
        {"minus zero with a fraction or an exponent", "[-0.0, -0e1, 0]", Reads("[-0.0,-0.0,0]"), Simdjson},
        {"fractions and exponents", "[0.5, 2.0, 1.5e3, 1E-2, 1e+2, 6.02214076e23]",
         Reads("[0.5,2.0,1500.0,0.01,100.0,6.02214076e+23]"), Simdjson},
        {"a decimal that needs its last digit rounded", "0.1000000000000000055511151231257827021181583404541015625",
         Reads("0.1"), Simdjson},
        {"more digits than a double holds", "3.14159265358979323846264338327950288", Reads("3.141592653589793"), Simdjson},
        {"the largest double", "1.7976931348623157e308", Reads("1.7976931348623157e+308"), Simdjson},
        {"the smallest double", "4.9e-324", Reads("5e-324"), Simdjson},
        {"the largest unsigned", "18446744073709551615", Reads("18446744073709551615"), Simdjson},
        {"the largest signed", "9223372036854775807", Reads("9223372036854775807"), Simdjson},
        {"the smallest signed", "-9223372036854775808", Reads("-9223372036854775808"), Simdjson},
        {"past the largest unsigned", "18446744073709551616", Reads("1.8446744073709552e+19"), Library},
        {"past the smallest signed", "-9223372036854775809", Reads("-9.223372036854776e+18"), Library},
        {"a double too large", "[1e400]",
         Refused("line 1, column 6 (byte 6): malformed JSON: number overflow parsing '1e400'"), Library},
        {"a double too small to hold", "[1e-400]", Reads("[0.0]"), Simdjson},
        {"an escaped quote", R"(["a\"b"])", Reads(R"(["a\"b"])"), Simdjson},
        {"every short escape", R"(["\" \\ \/ \b \f \n \r \t"])", Reads(R"(["\" \\ / \b \f \n \r \t"])"), Simdjson},
        {"an escaped code point", R"(["\u00e9"])", Reads("[\"\xc3\xa9\"]"), Simdjson},
        {"an escaped NUL", R"(["a\u0000b"])", Reads(R"(["a\u0000b"])"), Simdjson},
        {"a surrogate pair", R"(["\ud83d\ude00"])", Reads("[\"\xf0\x9f\x98\x80\"]"), Simdjson},
        {"a lone high surrogate", R"(["\ud800"])",
         Refused("line 1, column 9 (byte 9): " + kSyntax + "value - invalid string: surrogate U+D800..U+DBFF must be followed"),
         Library},
        {"a lone low surrogate", R"(["\udc00"])",
         Refused("line 1, column 8 (byte 8): " + kSyntax + "value - invalid string: surrogate U+DC00..U+DFFF must follow"),
         Library},
        {"a high surrogate before a letter", R"(["\ud800x"])",
         Refused("line 1, column 9 (byte 9): " + kSyntax + "value - invalid string: surrogate U+D800..U+DBFF must be followed"),
         Library},
        {"an unknown escape", R"(["\x"])",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "value - invalid string: forbidden character after backslash"),
         Library},
        {"a short code point", R"(["\u12"])",
         Refused("line 1, column 7 (byte 7): " + kSyntax + "value - invalid string: '\\u' must be followed by 4 hex digits"),
         Library},
        {"UTF-8 text", "[\"caf\xc3\xa9\"]", Reads("[\"caf\xc3\xa9\"]"), Simdjson},
        {"UTF-8 in a key", "{\"caf\xc3\xa9\": 1}", Reads("{\"caf\xc3\xa9\":1}"), Simdjson},
        {"a four-byte character", "[\"\xf0\x9f\x98\x80\"]", Reads("[\"\xf0\x9f\x98\x80\"]"), Simdjson},
        {"the byte 0x7f", "[\"\x7f\"]", Reads("[\"\x7f\"]"), Simdjson},
        {"a byte that is never UTF-8", "[\"\xff\"]",
         Refused("line 1, column 3 (byte 3): " + kSyntax + "value - invalid string: ill-formed UTF-8 byte"), Library},
        {"a byte order mark", "\xef\xbb\xbf{}", Reads("{}"), Library},
        {"a tab inside a string", "[\"a\tb\"]",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "value - invalid string: control character U+0009 (HT)"), Library},
        {"a line break inside a string", "[\"a\nb\"]",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "value - invalid string: control character U+000A (LF)"), Library},
        {"a comma before the end of an object", R"({"a": 1,})",
         Refused("line 1, column 9 (byte 9): " + kSyntax + "object key - unexpected '}'"), Library},
        {"a comma before the end of an array", "[1,]",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "value - unexpected ']'"), Library},
        {"a leading zero", "[01]", Refused("line 1, column 3 (byte 3): " + kSyntax + "array - unexpected number literal"),
         Library},
        {"a point without digits after", "[1.]",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "value - invalid number; expected digit after '.'"), Library},
        {"a point without digits before", "[.5]", Refused("line 1, column 2 (byte 2): " + kSyntax + "value - invalid literal"),
         Library},
        {"a minus alone", "[-]",
         Refused("line 1, column 3 (byte 3): " + kSyntax + "value - invalid number; expected digit after '-'"), Library},
        {"an exponent without digits", "[1e]",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "value - invalid number; expected '+', '-', or digit after exponent"),
         Library},
        {"a plus sign", "[+1]", Refused("line 1, column 2 (byte 2): " + kSyntax + "value - invalid literal"), Library},
        {"a key without its colon", R"({"a" 1})",
         Refused("line 1, column 6 (byte 6): " + kSyntax + "object separator - unexpected number literal; expected ':'"),
         Library},
        {"a key without its value", R"({"a": })", Refused("line 1, column 7 (byte 7): " + kSyntax + "value - unexpected '}'"),
         Library},
        {"a key that is not a string", "{1: 2}",
         Refused("line 1, column 2 (byte 2): " + kSyntax + "object key - unexpected number literal"), Library},
        {"a cut literal", "[tru]", Refused("line 1, column 5 (byte 5): " + kSyntax + "value - invalid literal"), Library},
        {"a literal run on", "[truex]", Refused("line 1, column 6 (byte 6): " + kSyntax + "array - invalid literal"), Library},
        {"a literal in capitals", "[True]", Refused("line 1, column 2 (byte 2): " + kSyntax + "value - invalid literal"),
         Library},
        {"two values side by side", "[1 2]",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "array - unexpected number literal"), Library},
        {"a second document", "{} {}",
         Refused("line 1, column 4 (byte 4): " + kSyntax + "value - unexpected '{'; expected end of input"), Library},
        {"nothing", "", Refused("line 1, column 1 (byte 1): " + kSyntax + "value - unexpected end of input"), Library},
        {"only space", "  \n", Refused("line 2, column 1 (byte 4): " + kSyntax + "value - unexpected end of input"), Library},
        {"an unterminated string", "[\"abc",
         Refused("line 1, column 6 (byte 6): " + kSyntax + "value - invalid string: missing closing quote"), Library},
        {"an unclosed array", "[1, 2",
         Refused("line 1, column 6 (byte 6): " + kSyntax + "array - unexpected end of input; expected ']'"), Library},
        {"a close without an open", "]", Refused("line 1, column 1 (byte 1): " + kSyntax + "value - unexpected ']'"), Library},
        {"mismatched closes", "[1}", Refused("line 1, column 3 (byte 3): " + kSyntax + "array - unexpected '}'"), Library},
        {"a NUL after the document", std::string("{}\0", 3), Reads("{}"), Library},
        {"a comment", "[1] // one", Refused("line 1, column 5 (byte 5): " + kSyntax + "value - invalid literal"), Library},
        {"an error after a line break", "{\n  \"a\": 1,\n  \"b\": x\n}",
         Refused("line 3, column 8 (byte 20): " + kSyntax + "value - invalid literal"), Library},
        {"a key given twice", R"({"a": 1, "b": {"c": 2, "c": 3}})",
         Refused("/b/c: duplicate key \"c\" (give each key once per object)"), Simdjson},
        {"keys alike but for an escape", R"({"a": 1, "\u0061": 2})", Refused("/a: duplicate key \"a\""), Simdjson},
        {"a key given twice, then malformed text", R"({"a": 1, "a": 2,,})", Refused("/a: duplicate key \"a\""), Library},
        {"malformed text, then a key given twice", R"({"a": [1,,], "a": 2})",
         Refused("line 1, column 10 (byte 10): " + kSyntax + "value - unexpected ','"), Library},
        {"the same key in two objects", R"([{"a": 1}, {"a": 2}])", Reads(R"([{"a":1},{"a":2}])"), Simdjson},
        {"nesting at the limit", std::string(64, '[') + std::string(64, ']'),
         Reads(std::string(64, '[') + std::string(64, ']')), Simdjson},
        {"nesting one level too deep", std::string(65, '[') + std::string(65, ']'),
         Refused("/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"
                 "/0/0/0/0/0/0/0/0/0/0: nested deeper than 64 objects and arrays"),
         Simdjson},
        {"nesting deeper than simdjson goes", std::string(2000, '[') + std::string(2000, ']'),
         Refused("/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"
                 "/0/0/0/0/0/0/0/0/0/0: nested deeper than 64 objects and arrays"),
         Library},
    };
    for (const Text& text : texts) {
        // The helpers fail at the same source lines for every row, so this label is what tells
        // which row failed.
        SCOPED_TRACE(text.what);
        // Both calls get the same name, because the name is part of a refusal's message and whole
        // messages are compared next.
        const JsonOutcome library = OutcomeOf([&] { return platform::detail::ParseJsonWithLibrary(text.text, "T.json"); });
        const JsonOutcome read = OutcomeOf([&] { return platform::ParseJsonText(text.text, "T.json"); });
        ExpectSameOutcome(read, library);
        ExpectWanted(read, text.want);

        // Stays empty when simdjson leaves the text to the library. A document and a refusal of
        // simdjson's path's own both fill it, so has_value() below means that simdjson gave the
        // answer, not that the text was accepted.
        std::optional<JsonOutcome> simdjson;
        try {
            if (auto document = platform::detail::ReadWithSimdjson(text.text, "T.json")) simdjson = std::move(*document);
        } catch (const platform::SceneLoadError& e) {
            // The explicit std::string matches the message alternative exactly; a bare char
            // pointer could convert to a JSON string as well as to a message.
            simdjson = std::string(e.what());
        }
        // ParseJsonText gives the same result whichever parser answers, so a text that started
        // falling through to the library would pass the checks above. This one pins the route.
        EXPECT_EQ(simdjson.has_value(), text.by == Simdjson);
        if (simdjson) ExpectSameOutcome(*simdjson, library);
    }
}

// Bytes that are not UTF-8, in a string or a key, stop the read at the string with the place,
// never reach the game as text. The byte 0x80, the first that is not ASCII, was once let through.
TEST(JsonReaders, AnIllFormedByte0x80OrAnyOtherInsideAStringIsNotAccepted) {
    struct Bad {
        const char* what;
        std::string text;
        // The place is the byte where the sequence stops being valid, not always the one it starts
        // at. 0xc0 can never begin a character, so it is named itself at byte 3; 0xc3 can, so the
        // fault is the closing quote after it, at byte 4. Columns count bytes as well: after the
        // two bytes of a whole character at 3 and 4, the stray 0x80 is column 5.
        std::string place;  // after "T.json: "
    };
    const std::vector<Bad> texts = {
        {"the byte 0x80 in a string", "[\"\x80\"]", "line 1, column 3 (byte 3)"},
        {"the byte 0x80 after ASCII", "[\"ab\x80\"]", "line 1, column 5 (byte 5)"},
        {"the byte 0x80 in a key", "{\"\x80\": 1}", "line 1, column 3 (byte 3)"},
        {"a continuation byte after a whole character", "[\"\xc3\xa9\x80\"]", "line 1, column 5 (byte 5)"},
        {"a character cut short", "[\"\xc3\"]", "line 1, column 4 (byte 4)"},
        {"an overlong slash", "[\"\xc0\xaf\"]", "line 1, column 3 (byte 3)"},
        {"a surrogate written as UTF-8", "[\"\xed\xa0\x80\"]", "line 1, column 4 (byte 4)"},
        {"past the last code point", "[\"\xf4\x90\x80\x80\"]", "line 1, column 4 (byte 4)"},
    };
    for (const Bad& bad : texts) {
        SCOPED_TRACE(bad.what);
        // Only a SceneLoadError counts as the refusal. An exception of another type leaves the
        // loop and fails the test, with the remaining rows not run.
        try {
            const Json read = platform::ParseJsonText(bad.text, "T.json");
            // By default dump() throws on text that is not UTF-8, which is just what a wrongly
            // accepted document would hold. The replace handler lets the failure be printed, and
            // ADD_FAILURE lets the next rows run.
            ADD_FAILURE() << "accepted as " << read.dump(-1, ' ', false, Json::error_handler_t::replace);
        } catch (const platform::SceneLoadError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.substr(0, 8 + bad.place.size()), "T.json: " + bad.place) << message;
            // Searched for anywhere in the message, since the words between the place and this
            // reason depend on where the string stood, as a key or as a value.
            EXPECT_NE(message.find("invalid string: ill-formed UTF-8 byte"), std::string::npos) << message;
        }
    }
}

// The game's own files are what simdjson is there for: it reads every one of them to its end.
TEST(JsonReaders, TheShippedContentIsReadBySimdjsonAsTheLibraryReadsIt) {
    // Counts the files compared, so that a content directory with no JSON in it cannot pass by
    // checking nothing.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FPSGAME_TEST_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        // The assertions in this loop sit in the test body itself, so the first file that cannot
        // be read, or that simdjson leaves, ends the whole test.
        const std::optional<std::string> text = platform::ReadWholeFile(entry.path());
        ASSERT_TRUE(text);
        // Calls simdjson's path directly, with no fallback. A shipped file that holds an integer
        // -0 or starts with a byte order mark would still load through ParseJsonText, yet it fails
        // here, because the table gives such texts to the library. A repeated key fails the test
        // too, by throwing.
        const std::optional<Json> read = platform::detail::ReadWithSimdjson(*text, entry.path().string());
        ASSERT_TRUE(read) << "simdjson left it to the library";
        EXPECT_TRUE(testsupport::SameJson(*read, platform::detail::ParseJsonWithLibrary(*text, entry.path().string())));
    }
    // A lower bound, so added content needs no change here, while a wrong or mostly empty
    // directory still shows.
    EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace contenttest
