# Run at build time (cmake -P) with ROOT, the project's folder, COMPILER, the compiler's name and
# version, and OUT, the source to write. Writes OUT defining BuildId() (see BuildId.h): the first
# 16 hex digits of a SHA-256 over the compiler, the top CMakeLists.txt and every source file
# under src/, each by its path inside ROOT and its own SHA-256, in path order. OUT is rewritten
# only when the id changes, so a build whose code is unchanged compiles nothing again.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.cmake" "${ROOT}/src/*CMakeLists.txt")
list(SORT files)
set(text "${COMPILER}\n")
foreach(file CMakeLists.txt ${files})
  file(SHA256 "${ROOT}/${file}" hash)
  string(APPEND text "${file} ${hash}\n")
endforeach()
string(SHA256 id "${text}")
string(SUBSTRING "${id}" 0 16 id)
set(source "// Written by src/play/BuildId.cmake at build time.\n#include \"play/BuildId.h\"\n\nstd::string_view BuildId() { return \"${id}\"; }\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL source)
  file(WRITE "${OUT}" "${source}")
endif()
