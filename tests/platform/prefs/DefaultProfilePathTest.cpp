/*
 * Checks which path DefaultProfilePath returns for given values of three environment variables,
 * and that it throws when none of them is set. The tests change the real environment of the
 * process, so each one creates a guard first; the guard captures the old values and writes them
 * back when the test's scope ends, whether or not an expectation failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/prefs/DefaultProfilePath.h"
#include "platform/prefs/PrefsError.h"

namespace platform {
namespace {

constexpr const char* kVariables[] = {"FPSGAME_PROFILE", "XDG_DATA_HOME", "HOME"};

// Sets the three variables for one case and puts the process's own values back afterwards.
class ProfileEnvironment {
public:
    ProfileEnvironment() {
        for (const char* name : kVariables) {
            // Copied into a string because a later setenv may invalidate the pointer; nullopt
            // keeps an unset variable apart from an empty one.
            const char* value = std::getenv(name);
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~ProfileEnvironment() {
        // saved_ was filled in the order of kVariables, so one index serves both.
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            Set(kVariables[i], saved_[i]);
        }
    }
    ProfileEnvironment(const ProfileEnvironment&) = delete;
    ProfileEnvironment& operator=(const ProfileEnvironment&) = delete;

    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST(DefaultProfilePathTest, FollowsTheVariablesInOrder) {
    using Value = std::optional<std::string>;
    // An empty first variable counts as unset, while a relative one is taken as it stands. An
    // empty or relative XDG_DATA_HOME, such as "data", is passed over in favour of HOME.
    const struct {
        Value profile, dataHome, home;
        const char* expected;
    } cases[] = {
        {"/games/me.db", "/data", "/home/me", "/games/me.db"},
        {"relative.db", std::nullopt, std::nullopt, "relative.db"},
        {"", "/data", "/home/me", "/data/fpsgame/profile.db"},
        {std::nullopt, "/data", "/home/me", "/data/fpsgame/profile.db"},
        {std::nullopt, "", "/home/me", "/home/me/.local/share/fpsgame/profile.db"},
        {std::nullopt, "data", "/home/me", "/home/me/.local/share/fpsgame/profile.db"},
        {std::nullopt, std::nullopt, "/home/me", "/home/me/.local/share/fpsgame/profile.db"},
    };
    ProfileEnvironment environment;
    for (const auto& c : cases) {
        ProfileEnvironment::Set("FPSGAME_PROFILE", c.profile);
        ProfileEnvironment::Set("XDG_DATA_HOME", c.dataHome);
        ProfileEnvironment::Set("HOME", c.home);
        EXPECT_EQ(DefaultProfilePath().string(), c.expected);
    }
}

TEST(DefaultProfilePathTest, NoLocationAtAllIsAnError) {
    ProfileEnvironment environment;
    for (const char* name : kVariables) {
        ProfileEnvironment::Set(name, std::nullopt);
    }
    EXPECT_THROW(static_cast<void>(DefaultProfilePath()), PrefsError);
}

}  // namespace
}  // namespace platform
