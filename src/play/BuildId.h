#pragma once

#include <string_view>

// The build of the game's code this program is: 16 hexadecimal digits of a SHA-256 over every
// source file under src/ (by its path and bytes), the top CMakeLists.txt and the compiler's name
// and version, made at build time (BuildId.cmake). Two programs built from the same sources with
// the same compiler share it, whatever their build type or sanitizers, so a tester's release
// build and a developer's debug build of one commit replay each other's recordings; any change
// to the code makes another. A recording names the build that made it.
[[nodiscard]] std::string_view BuildId();
