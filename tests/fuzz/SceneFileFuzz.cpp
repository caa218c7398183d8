// libFuzzer target: any bytes as a scene file, built with every game type registered, as the
// game builds a scene it loads (every field read, every path resolved, every arena checked).
// A file may be refused with a SceneLoadError; nothing else may happen to it: no crash, no
// other exception, no sanitizer report, no endless work.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "play/GameRegistry.h"
#include "support/ScratchDir.h"

namespace {

struct Fixture {
    Fixture() {
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Fuzz"]})";
        RegisterGameTypes(registry);
        source = std::make_unique<platform::SceneFileSource>(dir.Path(), registry);
        engine.Loader().SetSource(source.get());
    }

    testsupport::ScratchDir dir{"fuzz"};
    platform::ComponentRegistry registry;
    platform::MemoryPrefsStore prefs;
    platform::Engine engine{prefs, 1};
    std::unique_ptr<platform::SceneFileSource> source;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    {
        std::ofstream out(fixture.dir / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const std::unique_ptr<platform::Scene> scene = fixture.engine.Loader().BuildNow("Fuzz");
    } catch (const platform::SceneLoadError&) {
        // A refused file: what the game does with a bad one.
    }
    return 0;
}
