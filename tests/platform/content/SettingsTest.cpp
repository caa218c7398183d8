// Numbers in the configuration are read strictly: a text that is not wholly a finite number is
// refused with the file and the key, where strtof read "abc" as 0 and "2.5s" as 2.5.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/Settings.h"

namespace {

// A row's value goes unescaped into the JSON, so a string row carries its own quotes and the
// dotted key "clips.click" reaches into the nested object. A row with an empty `number` expects a
// SettingsError whose text ends in `refusal`.
TEST(SettingsNumbers, ANumberIsWhollyAFiniteFloatOrTheReadNamesTheFileAndTheKey) {
    struct Case {
        const char* value;  // the JSON of the setting "clips.click"
        std::optional<float> number;
        std::string refusal;  // after "config.json: setting \"clips.click\" "
    };
    // Zero and -1 are read because GetNumber puts no lower bound on the value. 1e39 is valid JSON
    // but lies above the largest float, about 3.4e38, so it is refused as not finite. Its message
    // shows 1e+39: the refusal quotes the stored text, not the spelling in the file.
    const std::vector<Case> cases = {
        {"0.15", 0.15f, {}},
        {"120", 120.0f, {}},
        {"-1", -1.0f, {}},
        {"0", 0.0f, {}},
        {"\"2.5\"", 2.5f, {}},  // settings are kept as text: a quoted number reads as one
        {"\"abc\"", std::nullopt, "must be a number, not \"abc\""},
        {"\"2.5s\"", std::nullopt, "must be a number, not \"2.5s\""},
        {"\"\"", std::nullopt, "must be a number, not \"\""},
        {"\" 2\"", std::nullopt, "must be a number, not \" 2\""},
        {"\"nan\"", std::nullopt, "must be a number, not \"nan\""},
        {"\"inf\"", std::nullopt, "must be a number, not \"inf\""},
        {"true", std::nullopt, "must be a number, not \"true\""},
        {"1e39", std::nullopt, "must be a number, not \"1e+39\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto settings =
            platform::Settings::FromJsonText(std::string(R"({"clips": {"click": )") + c.value + "}}", "config.json");
        if (c.number) {
            EXPECT_FLOAT_EQ(settings.GetNumber("clips.click"), *c.number);
            continue;
        }
        // A try block rather than EXPECT_THROW, because the message is compared too. ADD_FAILURE
        // reports a read that returned instead of throwing.
        try {
            (void)settings.GetNumber("clips.click");
            ADD_FAILURE() << "read as a number";
        } catch (const platform::SettingsError& error) {
            // The right side is a std::string, so EXPECT_EQ compares characters. Between two C
            // strings it would compare pointers, hence EXPECT_STREQ in the tests below.
            EXPECT_EQ(error.what(), "config.json: setting \"clips.click\" " + c.refusal);
        }
    }
}

// An absent key has a message of its own, since there is no text to quote after "not".
TEST(SettingsNumbers, AMissingNumberIsRefused) {
    const auto settings = platform::Settings::FromJsonText(R"({"clips": {}})", "config.json");
    try {
        (void)settings.GetNumber("clips.click");
        ADD_FAILURE() << "read as a number";
    } catch (const platform::SettingsError& error) {
        EXPECT_STREQ(error.what(), "config.json: setting \"clips.click\" is missing: it must be a number");
    }
}

TEST(SettingsNumbers, APositiveNumberMustBeGreaterThanZero) {
    struct Case {
        const char* value;
        const char* refusal;  // null: read
    };
    // The "abc" row expects the message without "greater than 0": whether the text is a number is
    // settled before its sign is looked at. Zero itself is refused, so the bound is strict.
    const std::vector<Case> cases = {
        {"0.15", nullptr},
        {"0", "config.json: setting \"clips.click\" must be a number greater than 0, not 0"},
        {"-1", "config.json: setting \"clips.click\" must be a number greater than 0, not -1"},
        {"\"abc\"", "config.json: setting \"clips.click\" must be a number, not \"abc\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto settings =
            platform::Settings::FromJsonText(std::string(R"({"clips": {"click": )") + c.value + "}}", "config.json");
        if (c.refusal == nullptr) {
            // The expected 0.15 is written out because one row alone is readable. A second
            // readable row would need an expected value in Case.
            EXPECT_FLOAT_EQ(settings.GetPositiveNumber("clips.click"), 0.15f);
            continue;
        }
        try {
            (void)settings.GetPositiveNumber("clips.click");
            ADD_FAILURE() << "read as a positive number";
        } catch (const platform::SettingsError& error) {
            EXPECT_STREQ(error.what(), c.refusal);
        }
    }
}

}  // namespace
