// The content check as a start pays it once the content is remembered (the status of every file
// the game reads taken, the cache's entry read), beside the check itself (every scene of the
// build read and bound), in the same run: what the cache saves each start, and what it still
// costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Baseline.h"
#include "platform/content/SceneFileSource.h"
#include "play/ContentCheck.h"
#include "play/GameApp.h"
#include "support/ScratchDir.h"

namespace {

void BM_ContentCheckRemembered(benchmark::State& state) {
    const testsupport::ScratchDir cache("content-check-bench");
    ::setenv("FPSGAME_CACHE", cache.Path().c_str(), 1);
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = FPSGAME_CROWD_CONTENT_DIR;
    GameApp app(std::move(options));  // checks the content, and remembers it
    platform::SceneFileSource files(FPSGAME_CROWD_CONTENT_DIR, app.Registry());
    bench::AgainstBaseline(
        state, 1, [&] { ContentCheck::Run(app.GetEngine(), files, FPSGAME_CROWD_CONTENT_DIR); },
        [&] {
            for (const std::string& scene : files.BuildList()) files.CheckReadable(app.GetEngine(), scene);
        });
    state.SetLabel("baseline: the check itself");
}
BENCHMARK(BM_ContentCheckRemembered)->Iterations(200);

}  // namespace
