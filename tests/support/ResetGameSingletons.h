#pragma once

namespace testsupport {

// Clears the registered instance of every game singleton, so each test starts with none.
// A subsystem that adds a singleton adds its ResetInstance() call to this function.
void ResetGameSingletons();

}  // namespace testsupport
