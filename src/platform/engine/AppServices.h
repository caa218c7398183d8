#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the application offers the game beyond scenes: its identifier, opening an address in
// the browser, and quitting.
class AppServices {
public:
    [[nodiscard]] const std::string& ApplicationIdentifier() const { return applicationId_; }
    void SetApplicationIdentifier(std::string id) { applicationId_ = std::move(id); }

    // Only http and https addresses are opened; anything else is refused with a log line by
    // the caller-supplied opener's wrapper (see OpenURL). Headless, addresses are only recorded.
    // Returns whether the address was accepted.
    bool OpenURL(std::string_view url);
    // Addresses accepted since the previous call.
    std::vector<std::string> DrainOpened();
    // The desktop front end installs the real browser opener.
    void SetOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
    void SetRefusalLog(std::function<void(std::string_view)> log) { refusalLog_ = std::move(log); }

    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    [[nodiscard]] static bool IsWebAddress(std::string_view url);

private:
    std::string applicationId_;
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> opener_;
    std::function<void(std::string_view)> refusalLog_;
    bool quitRequested_ = false;
};

}  // namespace platform
