// A session in the window, made of synthesised SDL events at uneven frame times (the consent,
// the menu, an advert closed with its X, a level walked, looked and fired in, a reload, the back
// key), recorded, then replayed headless: every digest of the recording matches.
#include <filesystem>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowHarness.h"

#include "app/window/AdOverlay.h"
#include "app/window/CanvasLayout.h"
#include "app/window/OffscreenShot.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "play/Recording.h"
#include "play/Replayer.h"
#include "support/ScratchDir.h"

namespace {

// The uneven frame times of a window, in turn.
constexpr double kFrameTimes[] = {1.0 / 60.0, 1.0 / 48.0, 1.0 / 75.0, 1.0 / 60.0, 1.0 / 30.0};

// Plays and records one windowed game. Events go in through the front end between frames, as a
// window would deliver them, while the recorder attached to the same game writes the file.
class Session {
public:
    explicit Session(const std::filesystem::path& file) {
        GameApp::Options options;
        options.freshProfile = true;
        options.contentDir = FPSGAME_TEST_CONTENT_DIR;
        options.seed = 11;
        app_ = std::make_unique<GameApp>(std::move(options));
        // Attached before the game starts, so the recording can cover the session from its
        // beginning. The fixed seed above keeps the session's random choices the same from run to
        // run.
        recorder_ = std::make_unique<Recorder>(*app_, file, "play");
        app_->Start();
        shot_ = std::make_unique<OffscreenShot>(*app_, windowtest::Device(), AssetFolders::For(FPSGAME_TEST_CONTENT_DIR, FPSGAME_TEST_GENERATED_DIR));
    }

    void Frames(int count) {
        // The counter runs on across calls, so the cycle of five times continues where the last
        // call stopped. One cycle lasts about 0.1 s, so 25 frames are about half a second.
        for (int i = 0; i < count; ++i) shot_->FrontEnd().Step(kFrameTimes[frame_++ % std::size(kFrameTimes)]);
    }
    // Frames until the scene shows (at most 30 s of them).
    void Until(const std::string& scene) {
        for (int i = 0; i < 1800 && app_->GetEngine().Loader().ActiveSceneName() != scene; ++i) Frames(1);
        // Fails when the loop ran out of frames. A fatal assertion leaves this helper, not the
        // test that called it.
        ASSERT_EQ(app_->GetEngine().Loader().ActiveSceneName(), scene);
    }
    void Button(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Sint32>(x);
        event.button.y = static_cast<Sint32>(y);
        shot_->FrontEnd().HandleEvent(event);
    }
    void ClickAt(float x, float y) {
        Button(SDL_MOUSEBUTTONDOWN, x, y);
        Button(SDL_MOUSEBUTTONUP, x, y);
    }
    // Takes the node's box at the moment of the click, so the node must already exist in the
    // loaded scene; the tests run a few frames first to let the screen settle.
    void Click(const std::string& path) {
        platform::SceneNode* node = app_->GetEngine().FindByPath(path);
        ASSERT_NE(node, nullptr) << path;
        const Box box = CanvasLayout::BoxOf(*node);
        ClickAt(box.CentreX(), box.CentreY());
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        shot_->FrontEnd().HandleEvent(event);
    }
    // Sets relative motion alone; the pointer's position stays zero.
    void Look(int xrel, int yrel) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        shot_->FrontEnd().HandleEvent(event);
    }
    // Call this before the file is read back.
    void Finish() { recorder_->Finish(); }
    [[nodiscard]] GameApp& App() { return *app_; }

private:
    // Destroyed from the bottom up: the front end and the recorder both refer to the game, so it
    // has to go last.
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<OffscreenShot> shot_;
    int frame_ = 0;
};

TEST(WindowReplay, AWindowSessionReplayedHeadlessMatchesAtEveryDigest) {
    const testsupport::ScratchDir dir("window-replay");
    const std::filesystem::path file = dir / "window_session.jsonl";
    {
        // The scope ends the recorded game before the file is read and a second game is started.
        Session s(file);
        s.Frames(2);
        s.Click("/AdsManager/GDPR/AcceptButton");
        s.Until("Menu");
        s.Frames(3);
        s.Click("/Menu/MainScreen/PlayButton");
        s.Frames(2);
        s.Click("/Menu/StoryAndLevelScreen/Selected/PlayButton");
        s.Frames(2);
        // The click on the X means something only while the advert is up, so its presence is
        // checked first.
        ASSERT_TRUE(s.App().Ads().Network().OverlayKind().has_value()) << "the interstitial covers the menu";
        s.ClickAt(AdOverlay::kCloseBox.CentreX(), AdOverlay::kCloseBox.CentreY());
        s.Until("Chapter1");
        s.Frames(5);
        // Walk ahead while turning, fire a burst, strafe, reload, then the back key.
        s.Key(SDLK_w, true);
        for (int i = 0; i < 20; ++i) {
            // Sideways the 20 steps add 7 seven times and -2 thirteen times, a net 23; vertically
            // they add 1 five times. Changes of direction make a lost or reordered look event more
            // likely to show in the digests.
            s.Look(i % 3 == 0 ? 7 : -2, i % 4 == 0 ? 1 : 0);
            s.Frames(2);
        }
        s.Key(SDLK_w, false);
        // The trigger is held over 25 frames, so the shots depend on the uneven frame times too.
        s.Button(SDL_MOUSEBUTTONDOWN, 640, 360);
        s.Frames(25);
        s.Button(SDL_MOUSEBUTTONUP, 640, 360);
        s.Key(SDLK_d, true);
        s.Frames(40);
        s.Key(SDLK_d, false);
        s.Key(SDLK_r, true);
        s.Key(SDLK_r, false);
        s.Frames(70);
        s.Key(SDLK_ESCAPE, true);
        s.Frames(30);
        s.Finish();
    }

    const Recording recording = Recording::Read(file);
    // Those of every 60th frame, and the end's.
    const int digests = static_cast<int>(recording.digests.size()) + 1;
    int holds = 0;
    for (const auto& event : recording.events) {
        // Adds one for each input line that starts with "kit hold"; a recording without them would
        // make the replay prove little.
        if (const auto* input = std::get_if<Recording::Input>(&event.what)) holds += input->line.starts_with("kit hold");
    }
    EXPECT_GT(holds, 10) << "the walk, the look and the trigger were recorded";
    // With the final digest counted, this asks for at least four periodic ones, that is 240
    // recorded frames.
    ASSERT_GE(digests, 5);

    // The second game takes its options from the recording and gets no window. The replayer is
    // attached before the start, as the recorder was.
    GameApp app(Replayer::GameFor(recording, FPSGAME_TEST_CONTENT_DIR));
    Replayer replayer(app, recording);
    app.Start();
    replayer.Run();
    EXPECT_FALSE(replayer.FirstDifference().has_value()) << replayer.Report();
    // The count guards against a replay that finds no difference because it compared too few
    // digests.
    EXPECT_EQ(replayer.DigestsMatched(), digests);
}

}  // namespace
