/*
 * Wires an engine's loader to the content folder through the game's registered types, then builds
 * scenes by name.
 */
#include "support/ShippedScenes.h"

#include "play/GameRegistry.h"

namespace testsupport {

ShippedScenes::ShippedScenes() {
    engine.SetStopOnProgrammerError(true);
    RegisterGameTypes(registry);
    source = std::make_unique<platform::SceneFileSource>(ContentDir(), registry);
    // The loader gets a bare pointer; `source` is declared before `engine`, so it outlives the
    // engine.
    engine.Loader().SetSource(source.get());
}

const std::filesystem::path& ShippedScenes::ContentDir() {
    static const std::filesystem::path dir = FPSGAME_TEST_CONTENT_DIR;
    return dir;
}

std::unique_ptr<platform::Scene> ShippedScenes::Build(const std::string& name) { return engine.Loader().BuildNow(name); }

}  // namespace testsupport
