#pragma once

#include <string>

// A console line that cannot run: an unknown command, a bad argument, an address that names
// nothing, a button that is inactive or not interactable. A script stops at it with exit code 2,
// the interactive console prints it and goes on.
struct ScriptError {
    std::string message;
};
