// The world library is loaded when the first arena is built; a library that cannot be loaded
// is an error that says which file and why, not a crash at the first query.
#include <string>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/world/WorldLibrary.h"

namespace {

using platform::world::library::Load;
using testing::AllOf;
using testing::HasSubstr;

std::string LoadError(const char* path) {
    try {
        (void)Load(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "loaded";
}

TEST(WorldLibrary, ALibraryThatCannotBeLoadedSaysWhichAndWhy) {
    EXPECT_THAT(LoadError("/nonexistent/libfpsgame_world.so"),
                HasSubstr("cannot load the world library: /nonexistent/libfpsgame_world.so"));
    // A shared library, but not the world's: it has no entry point.
    EXPECT_THAT(LoadError("libm.so.6"), HasSubstr("libm.so.6 has no fpsgame_world_library"));
    // A name alone that no folder holds: where it was looked for.
    EXPECT_THAT(LoadError("libfpsgame_nothing.so"),
                AllOf(HasSubstr("cannot load the world library: no libfpsgame_nothing.so in /"),
                      HasSubstr("../lib/fpsgame, "), HasSubstr("the program's run path")));
}

}  // namespace
