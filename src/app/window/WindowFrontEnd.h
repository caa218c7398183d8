#pragma once

#include <cstdint>
#include <memory>

#include "app/window/AdOverlay.h"
#include "app/window/AssetFolders.h"
#include "app/window/Canvas2D.h"
#include "app/window/CanvasLayout.h"
#include "app/window/FirstPersonView.h"
#include "app/window/FontLibrary.h"
#include "app/window/GlApi.h"
#include "app/window/LevelControls.h"
#include "app/window/SpriteLibrary.h"
#include "app/window/TouchControls.h"
#include "app/window/UiInput.h"
#include "app/window/UiRenderer.h"

class GameApp;
class GlDevice;
union SDL_Event;

// The game in a window, without the window: it turns SDL events into the game's inputs,
// steps the engine by the measured frame time, and draws a frame with GL into a framebuffer
// (a window's, or a picture of its own for screenshots and tests), the level's 3-D view under
// the UI in the same context, the fight's feedback over it.
//
// Input routing: an advert on screen takes everything. In a level, Escape or P presses the
// pause button (its own handler pauses), and on the pause screen its resume button. In a level
// being played the mouse is captured (look and fire) while the keyboard still reaches the UI's
// focus and the back key; Left Alt frees the pointer for the HUD's buttons, a click on open
// ground takes it back. Fingers tap the UI where it has a button and are the touch controls
// elsewhere in a level being played; once a finger is seen the mouse is not captured until the
// mouse itself moves again. Otherwise the pointer and keys go to the UI.
class WindowFrontEnd {
public:
    // Longest frame time handed to the engine: a stall (a drag of the window, a debugger)
    // must not leap the game ahead.
    static constexpr double kMaxFrameSeconds = 0.1;
    // Shortest: a frame always passes some time, as a recording's steps must (two frames read
    // off the clock at the same tick would otherwise make one of none).
    static constexpr double kMinFrameSeconds = 1e-6;
    // The handlers of the level's pause and resume buttons, which Escape and P press.
    static constexpr const char* kPauseHandler = "GameController.PauseGame";
    static constexpr const char* kResumeHandler = "GameController.ResumeGame";

    // Draws with `device`, whose context must be current whenever this is used. Throws
    // std::runtime_error when no font can be found or opened.
    WindowFrontEnd(GameApp& app, const GlDevice& device, const AssetFolders& assets);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // The framebuffer frames are drawn into (0: the window's) and its size in pixels.
    void SetOutputSize(int width, int height);
    void SetOutputFramebuffer(GLuint framebuffer) { output_ = framebuffer; }
    void HandleEvent(const SDL_Event& event);
    // The held controls act, then one engine frame of the measured time (clamped).
    void Step(double measuredSeconds);
    void Draw();

    // The mouse is the level's look and trigger (relative mouse mode).
    [[nodiscard]] bool MouseCaptured() const;
    // A device whose pointer is a finger (a phone): the touch controls show from the start,
    // and the mouse is not captured until it moves.
    void PreferTouch();
    // The game went out of sight (a hidden browser tab): in a level, its pause button is
    // pressed, its own handler pausing, as the player's finger would. Returns whether it was.
    bool PauseForHiding();

    [[nodiscard]] const CanvasLayout& Layout() const { return layout_; }
    [[nodiscard]] UiInput& Input() { return input_; }
    [[nodiscard]] UiRenderer& Painter() { return painter_; }
    [[nodiscard]] FontLibrary& Fonts() { return fonts_; }
    [[nodiscard]] const SpriteLibrary& Sprites() const { return sprites_; }
    [[nodiscard]] LevelControls& Controls() { return controls_; }
    [[nodiscard]] TouchControls& Touch() { return touch_; }
    [[nodiscard]] AdOverlay& Ads() { return ads_; }
    [[nodiscard]] const FirstPersonView& View() const { return view_; }
    // A line for the player over everything else for `seconds` (a level that could not be
    // loaded), replacing the one showing.
    void ShowNotice(std::string text, double seconds);
    // The line showing now: the notice, or while the profile's writes are refused "progress could
    // not be saved" (the engine tries again every frame); empty for none.
    [[nodiscard]] std::string NoticeText() const;
    static constexpr const char* kUnsavedNotice = "progress could not be saved";
    static constexpr double kNoticeSeconds = 6.0;

    // The texts the full-screen advert shows now (empty without one), its reward as the game
    // grants it.
    [[nodiscard]] std::vector<std::string> AdvertLines() const;

private:
    [[nodiscard]] static bool IsLevelKey(int keycode);
    // Escape or P in a level: the pause or resume button pressed. Returns whether one was.
    bool PauseKey(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void DrawCrosshair();
    void DrawNotice();
    // What the rewarded video on screen will earn, as AdOverlay says it.
    [[nodiscard]] std::string VideoGrant() const;

    GameApp& app_;
    const GlDevice& device_;
    GLuint output_ = 0;
    int outputW_ = 1280;
    int outputH_ = 720;
    FontLibrary fonts_;
    SpriteLibrary sprites_;
    Canvas2D canvas_;
    UiRenderer painter_;
    UiInput input_;
    LevelControls controls_;
    TouchControls touch_;
    FirstPersonView view_;
    AdOverlay ads_;
    CanvasLayout layout_ = CanvasLayout::Fit(1280, 720);
    std::string notice_;
    double noticeSeconds_ = 0.0;
    bool pointerFreed_ = false;
    bool touchMode_ = false;        // the last pointer was a finger
    bool uiFingerDown_ = false;     // a finger taps the UI
    std::int64_t uiFinger_ = 0;
};
