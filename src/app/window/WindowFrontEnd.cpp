#include "app/window/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "play/GameApp.h"
#include "app/window/LevelRig.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRig.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/StaticKey.h"
#include "play/Recorder.h"

namespace {
std::filesystem::path RequireFont(const AssetFolders& assets) {
    if (!assets.font) throw std::runtime_error("no TrueType font found (install fonts-dejavu-core or set FPSGAME_FONT)");
    return *assets.font;
}
// The window's own crosshair, for levels whose HUD has none: arm length and gap, canvas pixels.
constexpr float kCrossArm = 10.0f;
constexpr float kCrossGap = 4.0f;
}  // namespace

WindowFrontEnd::WindowFrontEnd(GameApp& app, SDL_Renderer& renderer, const AssetFolders& assets)
    : app_(app),
      renderer_(renderer),
      fonts_(RequireFont(assets)),
      sprites_(renderer, assets.sprites),
      painter_(renderer, fonts_, sprites_),
      input_(app.GetEngine()),
      controls_(app.GetEngine()),
      view_(renderer),
      ads_(app.Ads()) {}

void WindowFrontEnd::SetOutputSize(int width, int height) { layout_ = CanvasLayout::Fit(width, height); }

bool WindowFrontEnd::MouseCaptured() const { return !pointerFreed_ && !ads_.Covering() && controls_.Playing(); }

bool WindowFrontEnd::IsLevelKey(int keycode) {
    switch (keycode) {
        case SDLK_w: case SDLK_a: case SDLK_s: case SDLK_d: case SDLK_r: case SDLK_1: case SDLK_2: case SDLK_g:
            return true;
        default: return false;
    }
}

void WindowFrontEnd::HandleEvent(const SDL_Event& event) {
    const bool covered = ads_.Covering();
    if (ads_.HandleEvent(event, layout_)) {
        // An advert closed, or a banner's page opened: the player's advert outcome.
        Recorder* recorder = Recorder::Of(app_.GetEngine());
        if (recorder != nullptr && covered != ads_.Covering()) recorder->Input(covered ? "ads close" : "ads click");
        controls_.ReleaseAll();
        return;
    }
    const bool playing = controls_.Playing();
    const bool isKey = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    if (isKey && event.key.keysym.sym == SDLK_LALT) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && playing) {
            pointerFreed_ = !pointerFreed_;
            input_.Reset();
            controls_.ReleaseMouse();
        }
        return;
    }
    if (isKey && IsLevelKey(event.key.keysym.sym)) {
        // A key let go must always reach the controls, or a walk would never stop.
        if (playing || event.type == SDL_KEYUP) controls_.HandleEvent(event);
        return;
    }
    const bool pointer = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    if (pointer && MouseCaptured()) {
        controls_.HandleEvent(event);
        return;
    }
    const bool taken = input_.HandleEvent(event, layout_);
    if (!taken && playing && pointerFreed_ && event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        pointerFreed_ = false;
        input_.Reset();
    }
}

void WindowFrontEnd::Step(double measuredSeconds) {
    const double step = std::clamp(measuredSeconds, 0.0, kMaxFrameSeconds);
    platform::Engine& engine = app_.GetEngine();
    if (!controls_.Playing()) pointerFreed_ = false;
    controls_.Update();
    engine.Frame(step);
    controls_.AfterFrame(step);
}

void WindowFrontEnd::Draw() {
    SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
    SDL_RenderClear(&renderer_);
    platform::Engine& engine = app_.GetEngine();
    const auto rig = LevelRig::Find(engine);
    if (rig) {
        // The settings screen's graphics choice: low draws the view at half resolution.
        const bool low = engine.Prefs().GetInt(StaticKey::GraphicHighLow, StaticKey::SettingFirstRunValue) == 0;
        view_.Draw(engine, *rig, layout_.CanvasOnScreen(), low, controls_.MuzzleFlash());
    }
    painter_.Draw(engine, layout_, &input_);
    if (rig && controls_.Playing() && (rig->playerPart == nullptr || !rig->playerPart->crosshairObj)) DrawCrosshair();
    ads_.Draw(painter_, layout_);
}

void WindowFrontEnd::DrawCrosshair() {
    const float cx = CanvasLayout::kWidth / 2.0f;
    const float cy = CanvasLayout::kHeight / 2.0f;
    const platform::Color white{1.0f, 1.0f, 1.0f, 0.9f};
    const float t = 2.0f;
    painter_.FillBox(layout_.ToScreen({cx - kCrossGap - kCrossArm, cy - t / 2, kCrossArm, t}), white);
    painter_.FillBox(layout_.ToScreen({cx + kCrossGap, cy - t / 2, kCrossArm, t}), white);
    painter_.FillBox(layout_.ToScreen({cx - t / 2, cy - kCrossGap - kCrossArm, t, kCrossArm}), white);
    painter_.FillBox(layout_.ToScreen({cx - t / 2, cy + kCrossGap, t, kCrossArm}), white);
}
