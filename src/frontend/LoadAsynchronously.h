#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TimedRoutine.h"

namespace platform {
class Engine;
class UiImage;
class UiText;
}  // namespace platform

// The one loading-screen routine behind every background scene load (the "Loading" scene,
// the menu's play button, a level going back to the menu or reloading itself). The owner
// shows its loading screen first and starts the routine with StartRoutine, passing its own
// widgets; the routine never shows or hides a screen. It ends when the load is done or when
// its owner goes with the old scene, whichever comes first.

// Raw progress at which the scene's data is loaded; the loader reaches 1 only as the new scene
// takes over, so the bar is full from here on.
inline constexpr float kLoadedRawProgress = 0.9f;

// Asks for `sceneName` in the background, as the single scene, at once; then every frame, until
// the load is done, fills `progress` and, when given, writes the percentage into `label`.
[[nodiscard]] platform::TimedRoutine LoadAsynchronously(platform::Engine& engine, std::string sceneName,
                                                        platform::Ref<platform::UiImage> progress,
                                                        platform::Ref<platform::UiText> label);

// The routine's loop on a load already asked for: a load that is done at the first check
// writes nothing.
[[nodiscard]] platform::TimedRoutine ShowLoadProgress(std::shared_ptr<const platform::AsyncSceneLoad> load,
                                                      platform::Ref<platform::UiImage> progress,
                                                      platform::Ref<platform::UiText> label);

// The fill shown for a raw progress: raw ÷ 0.9 within 0..1 (NaN counts as 0).
[[nodiscard]] float ShownProgress(float rawProgress);
// The number the label shows for a fill: the fill in percent truncated, less one when at least
// 1, so that the label runs from 0 to 99 and never claims 100 before the switch.
[[nodiscard]] int ShownPercent(float shownProgress);
// "49 %"
[[nodiscard]] std::string PercentLabel(float shownProgress);
