/*
 * Builds a running game with an offscreen front end on top of it, and lets a test drive the pair.
 * Input is made as SDL events and handed to the front end, and time moves in fixed steps, so a
 * test decides exactly which events fall between two frames. Consent and scene changes go to the
 * engine directly instead.
 */
#include "WindowHarness.h"

#include "platform/content/ComponentRegistry.h"

namespace windowtest {

std::string GeneratedDir() { return FPSGAME_TEST_GENERATED_DIR; }
std::string ContentDir() { return FPSGAME_TEST_CONTENT_DIR; }

Harness::Harness() {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = ContentDir();
    app = std::make_unique<GameApp>(std::move(options));
    // Programmer errors stop the test, as they stop a debug build.
    app->GetEngine().SetStopOnProgrammerError(true);
    // The game is already started when the front end is built on it.
    app->Start();
    shot = std::make_unique<OffscreenShot>(*app, Device(), AssetFolders::For(ContentDir(), GeneratedDir()));
}

// The method is looked up by name in the registry, so a game without the component, the method or
// a live instance leaves this a silent no-op.
void Harness::AcceptConsent() {
    const platform::ComponentRegistry& registry = app->Registry();
    const auto* type = registry.FindComponent("AdsManager");
    if (type == nullptr) return;
    const auto* method = type->FindMethod("AcceptPolicy");
    platform::Component* manager = registry.LiveComponent(Engine(), "AdsManager");
    if (method == nullptr || manager == nullptr) return;
    method->invoke(*manager, std::monostate{});
    Engine().EndInput();
}

void Harness::Show(const std::string& scene) {
    Engine().Loader().LoadScene(scene);
    Engine().EndInput();
    Engine().Frame();
}

void Harness::Frames(int count) {
    // Simulated time, not waiting: 30 frames are half a second of play.
    for (int i = 0; i < count; ++i) FrontEnd().Step(1.0 / 60.0);
}

void Harness::Click(float x, float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Sint32>(x);
    event.button.y = static_cast<Sint32>(y);
    FrontEnd().HandleEvent(event);
    // The same event is sent again with a new type, so the release has the press's button and
    // position, and no frame runs between them.
    event.type = SDL_MOUSEBUTTONUP;
    FrontEnd().HandleEvent(event);
}

void Harness::Key(SDL_Keycode key, bool down, Uint16 mod) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    FrontEnd().HandleEvent(event);
}

void Harness::Tap(SDL_Keycode key, Uint16 mod) {
    Key(key, true, mod);
    Key(key, false, mod);
}

void Harness::MouseMove(float x, float y, int xrel, int yrel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Sint32>(x);
    event.motion.y = static_cast<Sint32>(y);
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    FrontEnd().HandleEvent(event);
}

// Recursion reaches the root first, so names are appended from the top down and the root itself
// gives "/Root".
std::string PathOf(const platform::SceneNode& node) {
    return (node.Parent() != nullptr ? PathOf(*node.Parent()) : std::string()) + "/" + node.Name();
}

}  // namespace windowtest
