/*
 * Routes SDL events to whichever of the adverts, pause key, level controls and UI should have
 * them, steps the engine, and draws the frame in layers. Fingers that are not touch controls are
 * rewritten as mouse events and sent through the same routing. Each step applies the held
 * controls, runs one engine frame, then looks for pop-ups. Events and drawing share one canvas
 * layout, refitted when the output size changes, so a press lands where its picture was drawn.
 */
#include "app/window/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ads/AdsManager.h"
#include "app/window/CombatFeedback.h"
#include "app/window/GlDevice.h"
#include "app/window/GlPass.h"
#include "app/window/LevelRig.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "platform/kit/FpsRig.h"
#include "platform/prefs/PrefsStore.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "profile/StaticKey.h"

namespace {
// Runs inside the constructor's initialiser list, so a missing font throws before the load-failure
// listener is installed and there is nothing to unhook.
std::filesystem::path RequireFont(const AssetFolders& assets) {
    if (!assets.font) throw std::runtime_error("no TrueType font found (install fonts-dejavu-core or set FPSGAME_FONT)");
    return *assets.font;
}
// The window's own crosshair, for levels whose HUD has none: arm length and gap, canvas pixels.
constexpr float kCrossArm = 10.0f;
constexpr float kCrossGap = 4.0f;
}  // namespace

// Members are built in the order the header declares them: the painter keeps references to the
// canvas, fonts and sprites, and the touch controls are handed the level controls, so those must
// come first. The listener keeps only the text before the first ": " of a failure line, or the
// whole line when there is none.
WindowFrontEnd::WindowFrontEnd(GameApp& app, const GlDevice& device, const AssetFolders& assets)
    : app_(app),
      device_(device),
      fonts_(RequireFont(assets)),
      sprites_(device.Gl(), assets.sprites),
      canvas_(device),
      painter_(device, canvas_, fonts_, sprites_),
      input_(app.GetEngine()),
      controls_(app.GetEngine()),
      touch_(controls_),
      view_(device),
      ads_(app.Ads()) {
    // A scene that could not be loaded sends the player back to the menu (or ends the game);
    // the window says so in a line, the file and the fault are in the log.
    app_.SetLoadFailureListener([this](const std::string& line) { ShowNotice(line.substr(0, line.find(": ")), kNoticeSeconds); });
}

// The listener captured this object, and the app is only referenced, so it could otherwise call
// into a destroyed front end.
WindowFrontEnd::~WindowFrontEnd() { app_.SetLoadFailureListener(nullptr); }

// A size of zero is raised to 1, so the layout is never fitted to an empty output.
void WindowFrontEnd::SetOutputSize(int width, int height) {
    outputW_ = std::max(width, 1);
    outputH_ = std::max(height, 1);
    layout_ = CanvasLayout::Fit(outputW_, outputH_);
}

// Worked out afresh at each call, so an advert opening or play stopping ends the capture without
// anything having to reset it.
bool WindowFrontEnd::MouseCaptured() const {
    return !pointerFreed_ && !touchMode_ && !ads_.Covering() && controls_.Playing();
}

bool WindowFrontEnd::IsLevelKey(int keycode) {
    switch (keycode) {
        case SDLK_w: case SDLK_a: case SDLK_s: case SDLK_d: case SDLK_r: case SDLK_1: case SDLK_2: case SDLK_g:
            return true;
        default: return false;
    }
}

// Key repeats are refused, or holding Escape would flip between pause and resume. Pause is tried
// first, and resume only when no reachable button pauses. If neither is found the key is not
// consumed, and Escape goes on to the UI as its back key.
bool WindowFrontEnd::PauseKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    if ((key != SDLK_ESCAPE && key != SDLK_p) || !LevelRig::Find(app_.GetEngine())) return false;
    if (input_.PressButtonBoundTo(kPauseHandler)) {
        controls_.ReleaseAll();
        return true;
    }
    return input_.PressButtonBoundTo(kResumeHandler);
}

void WindowFrontEnd::PreferTouch() {
    touchMode_ = true;
    touch_.MarkSeen();
}

// Unlike the pause key this never tries resume, so hiding a game that is already paused leaves it
// paused.
bool WindowFrontEnd::PauseForHiding() {
    if (!LevelRig::Find(app_.GetEngine()) || !input_.PressButtonBoundTo(kPauseHandler)) return false;
    controls_.ReleaseAll();
    touch_.ReleaseAll();
    return true;
}

void WindowFrontEnd::HandleFinger(const SDL_Event& event) {
    touchMode_ = true;
    touch_.MarkSeen();
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // SDL gives finger positions as shares of the window from 0 to 1: 0.5 on an output 1280 wide
    // is pixel 640.
    const float x = finger.x * static_cast<float>(outputW_);
    const float y = finger.y * static_cast<float>(outputH_);
    const platform::Vec2 at = layout_.ToCanvas(x, y);
    // A finger the touch controls took on its way down stays theirs until it lifts, even if it
    // slides over a button.
    if (touch_.Holds(finger.fingerId)) {
        if (event.type == SDL_FINGERMOTION) touch_.Move(finger.fingerId, at);
        if (event.type == SDL_FINGERUP) touch_.Up(finger.fingerId);
        return;
    }
    // Where the UI has a button (or an advert or banner is there) the finger taps it as a
    // mouse would; in a level being played the rest of the screen is the touch controls.
    Box banner;
    const bool onAdvert = ads_.Covering() || (ads_.BannerBox(banner) && banner.Contains(at.x, at.y));
    // While one finger is tapping the UI, a second one starts no touch control either: it falls
    // through to the check below and is dropped.
    if (event.type == SDL_FINGERDOWN && !uiFingerDown_ && !onAdvert && controls_.Playing() && !input_.HitTest(at.x, at.y).button) {
        touch_.Down(finger.fingerId, at);
        return;
    }
    SDL_Event mouse{};
    if (event.type == SDL_FINGERDOWN) {
        if (uiFingerDown_) return;  // one finger taps the UI at a time
        uiFingerDown_ = true;
        uiFinger_ = finger.fingerId;
        mouse.type = SDL_MOUSEBUTTONDOWN;
    } else if (!uiFingerDown_ || finger.fingerId != uiFinger_) {
        return;
    } else if (event.type == SDL_FINGERMOTION) {
        mouse.type = SDL_MOUSEMOTION;
    } else {
        uiFingerDown_ = false;
        mouse.type = SDL_MOUSEBUTTONUP;
    }
    if (mouse.type == SDL_MOUSEMOTION) {
        // This mark tells HandleEvent that the event came from a finger. Without it touch mode
        // would be switched off, and the tap could go to the captured mouse instead of the UI.
        mouse.motion.which = SDL_TOUCH_MOUSEID;
        mouse.motion.x = static_cast<Sint32>(x);
        mouse.motion.y = static_cast<Sint32>(y);
        mouse.motion.xrel = static_cast<Sint32>(finger.dx * static_cast<float>(outputW_));
        mouse.motion.yrel = static_cast<Sint32>(finger.dy * static_cast<float>(outputH_));
    } else {
        mouse.button.which = SDL_TOUCH_MOUSEID;
        mouse.button.button = SDL_BUTTON_LEFT;
        mouse.button.x = static_cast<Sint32>(x);
        mouse.button.y = static_cast<Sint32>(y);
    }
    HandleEvent(mouse);
}

void WindowFrontEnd::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
        HandleFinger(event);
        return;
    }
    // The mouse itself, not a finger passed on as one: the mouse is back.
    if ((event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID) ||
        ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.which != SDL_TOUCH_MOUSEID)) {
        touchMode_ = false;
    }
    // Noted before the adverts see the event, since handling it may open or close one. Covered
    // before and not after is recorded as a close, the reverse as a click, and no change records
    // nothing.
    const bool covered = ads_.Covering();
    if (ads_.HandleEvent(event, layout_)) {
        // An advert closed, or a banner's page opened: the player's advert outcome.
        Recorder* recorder = Recorder::Of(app_.GetEngine());
        if (recorder != nullptr && covered != ads_.Covering()) recorder->Input(covered ? "ads close" : "ads click");
        // The adverts may have swallowed the release of a held key or finger, so everything held
        // is let go here.
        controls_.ReleaseAll();
        touch_.ReleaseAll();
        return;
    }
    if (PauseKey(event)) return;
    const bool playing = controls_.Playing();
    const bool isKey = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    // Left Alt is consumed on press and release alike, in or out of play, so it never reaches the
    // UI.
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
    // The click that takes the pointer back is not passed to the controls, so it does not also
    // fire.
    if (!taken && playing && pointerFreed_ && event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        pointerFreed_ = false;
        input_.Reset();
    }
}

void WindowFrontEnd::Step(double measuredSeconds) {
    // A stall of 0.25 s is stepped as 0.1 s, and a measured 0 as one microsecond.
    const double step = std::clamp(measuredSeconds, kMinFrameSeconds, kMaxFrameSeconds);
    platform::Engine& engine = app_.GetEngine();
    if (!controls_.Playing()) {
        pointerFreed_ = false;
        touch_.ReleaseAll();
    }
    // The order matters: held controls must act before the frame that uses them, and pop-ups are
    // looked for once that frame has changed the scene.
    controls_.Update();
    engine.Frame(step);
    // Counts down by the clamped step, so a long stall takes at most 0.1 s off a notice.
    noticeSeconds_ = std::max(0.0, noticeSeconds_ - step);
    controls_.AfterFrame(step);
    input_.FollowPopUps(!controls_.Playing());
}

void WindowFrontEnd::ShowNotice(std::string text, double seconds) {
    notice_ = std::move(text);
    noticeSeconds_ = seconds;
}

// A timed notice hides the unsaved-progress line, which appears once the time runs out if the last
// commit still failed.
std::string WindowFrontEnd::NoticeText() const {
    if (noticeSeconds_ > 0.0) return notice_;
    if (!app_.GetEngine().LastCommitSucceeded()) return kUnsavedNotice;
    return {};
}

void WindowFrontEnd::DrawNotice() {
    const std::string text = NoticeText();
    if (text.empty()) return;
    // A strip across the upper middle of the canvas, clear of the HUD's top line and of the
    // edges a banner takes.
    constexpr Box kNoticeBox{190.0f, 140.0f, 900.0f, 52.0f};
    constexpr float kNoticePixels = 26.0f;
    const Box box = layout_.ToScreen(kNoticeBox);
    painter_.FillBox(box, platform::Color{0.08f, 0.08f, 0.1f, 0.85f});
    // The text grows with the canvas: at a scale of 1.5 its 26 pixels become 39.
    painter_.DrawText(text, box, static_cast<int>(std::lround(kNoticePixels * layout_.Scale())),
                      platform::Color{1.0f, 0.45f, 0.35f, 1.0f}, 0);
}

void WindowFrontEnd::Draw() {
    const GlApi& gl = device_.Gl();
    // Covers the whole output in black, because the level view below fills only the canvas's
    // rectangle.
    GlPass{output_, 0, 0, outputW_, outputH_, platform::Color{0.0f, 0.0f, 0.0f, 1.0f}, false}.Begin(gl);
    platform::Engine& engine = app_.GetEngine();
    const auto rig = LevelRig::Find(engine);
    if (rig) {
        // The settings screen's graphics choice: low draws the view at half resolution.
        const bool low = engine.Prefs().GetInt(StaticKey::GraphicHighLow, StaticKey::SettingFirstRunValue) == 0;
        const Box canvas = layout_.CanvasOnScreen();
        const int x = static_cast<int>(std::lround(canvas.x));
        const int w = static_cast<int>(std::lround(canvas.w));
        const int h = static_cast<int>(std::lround(canvas.h));
        // With an output 800 high and a canvas 720 high starting at row 40, y is 800 - 40 - 720 =
        // 40.
        const int y = outputH_ - static_cast<int>(std::lround(canvas.y)) - h;  // GL counts rows from the bottom
        view_.Draw(engine, *rig, output_, x, y, w, h, low ? FirstPersonView::Quality::Low : FirstPersonView::Quality::High,
                   controls_.MuzzleFlash());
    }
    canvas_.Begin(output_, outputW_, outputH_);
    // The HUD's hit marker shows at a hit, drawn with the fight's feedback.
    const platform::SceneNode* marker = rig && rig->playerPart != nullptr ? rig->playerPart->hitmarkerObj.Get() : nullptr;
    painter_.Draw(engine, layout_, &input_, marker);
    const bool playing = rig && controls_.Playing();
    if (rig) CombatFeedback::Draw(engine, *rig, playing, canvas_, painter_, layout_);
    // Playing implies a rig here, so the rig can be dereferenced without another check.
    if (playing && (rig->playerPart == nullptr || !rig->playerPart->crosshairObj)) DrawCrosshair();
    if (playing) touch_.Draw(canvas_, painter_, layout_);
    ads_.Draw(painter_, layout_, VideoGrant());
    // Comes after the adverts so that the notice stays readable over them.
    DrawNotice();
    canvas_.Flush();
    // Errors are collected after the flush, so those raised by the 2-D drawing are included.
    if (std::string errors = device_.TakeErrors(); !errors.empty()) painter_.Problems().push_back(std::move(errors));
}

std::string WindowFrontEnd::VideoGrant() const {
    const AdsManager* ads = AdsManager::instance(app_.GetEngine());
    return ads != nullptr ? AdOverlay::GrantOf(*ads) : std::string{};
}

std::vector<std::string> WindowFrontEnd::AdvertLines() const { return ads_.Lines(VideoGrant()); }

// Four bars around the canvas centre: the left one runs from 14 to 4 pixels left of it, the right
// one mirrors it, and half the thickness is subtracted to centre each bar on its axis.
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
