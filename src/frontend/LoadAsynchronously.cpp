#include "frontend/LoadAsynchronously.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

platform::TimedRoutine LoadAsynchronously(platform::Engine& engine, std::string sceneName,
                                          platform::Ref<platform::UiImage> progress,
                                          platform::Ref<platform::UiText> label) {
    // Asked for here, when the owner starts the routine, not at its first resumption.
    return ShowLoadProgress(engine.Loader().LoadSceneAsync(sceneName), std::move(progress), std::move(label));
}

platform::TimedRoutine ShowLoadProgress(std::shared_ptr<const platform::AsyncSceneLoad> load,
                                        platform::Ref<platform::UiImage> progress,
                                        platform::Ref<platform::UiText> label) {
    // A load that failed never finishes: the game has been told and sends the player elsewhere.
    while (!load->IsDone() && !load->Failed()) {
        const float shown = ShownProgress(load->Progress());
        // A widget gone (or never set) is skipped: the load itself must still go through.
        if (platform::UiImage* image = progress.Get()) image->SetFillAmount(shown);
        if (platform::UiText* text = label.Get()) text->text = PercentLabel(shown);
        co_await platform::NextFrame{};
    }
}

float ShownProgress(float rawProgress) {
    if (std::isnan(rawProgress)) return 0.0f;
    return std::clamp(rawProgress / kLoadedRawProgress, 0.0f, 1.0f);
}

int ShownPercent(float shownProgress) {
    // Kept within 0..1 so that the conversion to int is always defined.
    const float fill = std::isnan(shownProgress) ? 0.0f : std::clamp(shownProgress, 0.0f, 1.0f);
    // Single precision on purpose: the label truncates the very fill the bar shows.
    const float percent = fill * 100.0f;
    const int truncated = static_cast<int>(percent);
    return truncated >= 1 ? truncated - 1 : 0;
}

std::string PercentLabel(float shownProgress) { return platform::FormatInt(ShownPercent(shownProgress)) + " %"; }
