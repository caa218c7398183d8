#pragma once

#include <filesystem>

namespace platform {

// Where the profile lives when no --profile is given: $FPSGAME_PROFILE, else
// $XDG_DATA_HOME/fpsgame/profile.db, else $HOME/.local/share/fpsgame/profile.db. Empty variables
// count as unset, and so does a relative XDG_DATA_HOME (the XDG rule). Throws PrefsError
// (Unavailable) when none of them gives a location.
[[nodiscard]] std::filesystem::path DefaultProfilePath();

}  // namespace platform
