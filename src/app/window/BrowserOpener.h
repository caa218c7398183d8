#pragma once

#include <string>

// Opens an address in the desktop's browser: `xdg-open` started with the address as its one
// argument (no shell, so nothing in the address is interpreted), its exit collected in the
// background. Only web addresses arrive here: AppServices filters them first.
class BrowserOpener {
public:
    // Returns whether the opener started.
    static bool Open(const std::string& url);
};
