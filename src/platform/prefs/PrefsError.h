#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Why a profile could not be opened. The message always names the profile's path.
class PrefsError : public std::runtime_error {
public:
    enum class Kind {
        InUse,        // another instance holds the profile; nothing was changed
        Damaged,      // not one of our profiles, or corrupt; left as found, a copy set aside
        Unavailable,  // the file system refused (permissions, I/O error, no location)
    };

    PrefsError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    [[nodiscard]] Kind GetKind() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace platform
