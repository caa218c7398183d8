/*
 * Works out the profile's path from environment variables alone, taking the first that gives a
 * location; it neither creates folders nor looks for the file.
 */
#include "platform/prefs/DefaultProfilePath.h"

#include <cstdlib>
#include <string_view>

#include "platform/prefs/PrefsError.h"

namespace platform {

namespace {

// Folds an unset variable into an empty view. The view points into the environment, so it must be
// used before that changes.
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path DefaultProfilePath() {
    if (const std::string_view explicitPath = Variable("FPSGAME_PROFILE"); !explicitPath.empty()) {
        return std::filesystem::path(explicitPath);
    }
    const std::filesystem::path dataHome(Variable("XDG_DATA_HOME"));
    // An unset variable makes an empty path, which is not absolute, so it falls through to HOME
    // too.
    if (dataHome.is_absolute()) {
        return dataHome / "fpsgame" / "profile.db";
    }
    if (const std::string_view home = Variable("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "fpsgame" / "profile.db";
    }
    throw PrefsError(PrefsError::Kind::Unavailable,
                     "no profile location: set FPSGAME_PROFILE, XDG_DATA_HOME or HOME, or pass "
                     "--profile FILE");
}

}  // namespace platform
