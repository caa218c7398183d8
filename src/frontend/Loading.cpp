/*
 * Chains two routines on this component: a wait in game time, then the menu's background load with
 * its progress image and no label.
 */
#include "frontend/Loading.h"

#include "frontend/LoadAsynchronously.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {
constexpr const char* kMenuSceneName = "Menu";
}  // namespace

void Loading::OnStart() { StartRoutine(LoadScene(kMenuSceneName)); }

platform::TimedRoutine Loading::LoadScene([[maybe_unused]] std::string sceneName) {
    co_await platform::WaitSeconds{kWaitSeconds};
    StartRoutine(LoadAsynchronously(GetEngine(), kMenuSceneName, loadingTopImage, nullptr));
}
