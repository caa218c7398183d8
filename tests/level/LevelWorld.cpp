/*
 * Builds the small game the level tests play in: a splash with catalogue, economy, audio and
 * adverts, one chapter scene, and a bare menu. The constructor only registers builders; they run
 * when a scene is loaded and read the fixture's levels, enemy counts, track switch and dress step
 * at that moment. Tests therefore change those fields first, then call EnterLevel or PlayLevel,
 * and afterwards reach the live objects through the path lookups at the end.
 */
#include "level/LevelWorld.h"

#include <gtest/gtest.h>

#include "audio/AudioClipFiles.h"
#include "catalogue/GameData.h"
#include "combat/enemies/EnemyNpc.h"
#include "platform/engine/Scene.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRig.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"
#include "support/WorldAdverts.h"

namespace leveltest {

namespace {

using platform::SceneNode;

// Long enough for the first adverts to load and every answer in flight to arrive.
constexpr double kSettleSeconds = 0.25;

platform::UiText& Label(SceneNode& parent, const std::string& name) {
    return parent.AddChild(name).AddComponent<platform::UiText>();
}

// Appends to the weapon order, so a weapon's slot is its place in the list. Calls must come in
// rising order from slot 0 without gaps, or names and slots drift apart.
void AddWeapon(SceneNode& set, combat::FpsWeapons& weapons, int slot, int clip) {
    SceneNode& node = set.AddChild("Weapon" + std::to_string(slot));
    auto& weapon = node.AddComponent<combat::WeaponBehavior>();
    weapon.weaponName = node.Name();
    weapon.bulletsLeft = clip;
    weapon.bulletsPerClip = clip;
    weapon.damage = 25.0f;
    weapon.isGrenade = slot == combat::FpsWeapons::kGrenadeSlot;
    weapons.weaponOrder.emplace_back(&weapon);
}

}  // namespace

Level::LevelInformation Record(std::string title, int primaryAmmo, int secondaryAmmo, int grenadeAmo, float time,
                               int cash, int medals) {
    Level::LevelInformation record;
    record.levelTitle = std::move(title);
    record.PrimaryWeaponAmo = primaryAmmo;
    record.SecondaryWeaponAmo = secondaryAmmo;
    record.GrenadeAmo = grenadeAmo;
    record.timeToCompleteLevel = time;
    record.levelCashReward = cash;
    record.levelMedalReward = medals;
    return record;
}

// The advert client is connected to the world member, so the world must be declared before it in
// the class: members are initialised in declaration order, whatever this list says.
LevelWorld::LevelWorld()
    : levels{Record("Level 1", 60, 24, 1, 90.0f, 500, 2), Record("Level 2", 80, 30, 1, 100.0f, 600, 3),
             Record("Level 3", 90, 36, 0, 120.0f, 700, 4)},
      client_(testsupport::ConnectAdClient(world)) {
    for (const char* clip : {"click", "menu_music", "story0"}) EXPECT_TRUE(world.Sound().RegisterClip(clip, 100.0f));
    // The builders keep a pointer to this fixture, which must stay at the same address as long as
    // scenes can be loaded.
    world.AddScene("Splash", [this](platform::Engine& engine, platform::Scene& scene) { BuildSplash(engine, scene); });
    world.AddScene("Chapter1", [this](platform::Engine& engine, platform::Scene& scene) { BuildLevel(engine, scene); });
    world.AddScene("Menu", [](platform::Engine& engine, platform::Scene& scene) { scene.AddRoot(engine, "Menu"); });
}

LevelWorld::~LevelWorld() = default;

// Preferences a test needs must be stored before this call. The splash and its adverts settle
// before the chapter is loaded, so the catalogue is there when the controller is created and no
// first advert load falls into the level. No frame of the level is run.
void LevelWorld::EnterLevel() {
    world.Prefs().SetInt(StaticKey::AcceptPolicy, 1);
    world.Start();
    world.RunSeconds(kSettleSeconds);
    world.LoadScene("Chapter1");
}

// Adds the level's first frame, which finishes the set-up and also counts down: a 90 s limit
// stands at about 89.98 s afterwards.
void LevelWorld::PlayLevel() {
    EnterLevel();
    world.RunFrames(1);
}

void LevelWorld::BuildSplash(platform::Engine& engine, platform::Scene& scene) const {
    scene.AddRoot(engine, "GameEconomy").AddComponent<GameEconomy>();
    auto& data = scene.AddRoot(engine, "GameData").AddComponent<GameData>();
    Story::StoryInformation story;
    story.storySceneName = "Chapter1";
    story.allLevelInformation = levels;
    // One story only, so story index 0 is the only one with a record behind it. It holds a copy of
    // the levels; later changes to the fixture's list do not reach it.
    data.allStoryInformation = {story};
    auto& audio = scene.AddRoot(engine, "AudioClipFiles").AddComponent<AudioClipFiles>();
    audio.uiButtonClickAudioClip = platform::SoundClip("click");
    audio.backgroundMusicAudioClip = platform::SoundClip("menu_music");
    // Without the track the list stays empty, which is how a chapter with no music is produced.
    if (chapterTrack) audio.storyMusicAudioClip = {platform::SoundClip("story0")};
    SceneNode& ads = scene.AddRoot(engine, "AdsManager");
    ads.AddComponent<AdsManager>().GDPR = &ads.AddChild("GDPR");
}

void LevelWorld::BuildLevel(platform::Engine& engine, platform::Scene& scene) const {
    auto& gc = scene.AddRoot(engine, "GameController").AddComponent<GameController>();

    SceneNode& player = scene.AddRoot(engine, "Player");
    player.AddComponent<platform::AudioSource>();
    SceneNode& set = player.AddChild("FPS Weapons");
    auto& weapons = set.AddComponent<combat::FpsWeapons>();
    // Indexed by slot: guns in 2 and 3 hold 30 rounds, those in 4 and 5 hold 12, and the rest, the
    // grenade slot included, hold none. The array needs an entry for every slot the loop below
    // visits.
    const int clips[] = {0, 0, 30, 30, 12, 12, 0, 0, 0, 0, 0};
    for (int slot = 0; slot < combat::FpsWeapons::kMinimumSlots; ++slot) AddWeapon(set, weapons, slot, clips[slot]);
    set.FindChild("Weapon2")->AddComponent<platform::AudioSource>();
    SceneNode& holster = player.AddChild("Holster");
    holster.AddComponent<platform::AudioSource>();
    // Stays inactive to give the sound setting a source it must not touch.
    holster.SetActive(false);
    player.AddChild("FPS Camera").AddComponent<platform::FpsCamera>();
    auto& part = player.AddChild("FPS Player").AddComponent<combat::FpsPlayer>();

    SceneNode& canvas = scene.AddRoot(engine, "Canvas");
    SceneNode& aids = canvas.AddChild("PlayerUi");
    part.painFadeObj = &aids.AddChild("PainFade");
    part.painFadeObj->SetActive(false);
    part.crosshairObj = &aids.AddChild("Crosshair");
    part.hitmarkerObj = &aids.AddChild("Hitmarker");

    SceneNode& hud = canvas.AddChild("HUD");
    gc.gameControllerUi = &hud;
    gc.TotalEnemyCountText = &Label(hud, "EnemyCount");
    gc.TotalGrenadeCountText = &Label(hud, "GrenadeCount");
    gc.TotalGunAmoCountText = &Label(hud, "GunAmmo");
    gc.levelText = &Label(hud, "Mission");
    gc.levelTimeText = &Label(hud, "Timer");
    // The controller is not given these widgets; it finds them by name in its first frame.
    // Renaming PlayerHealth, Health_inner, HealthBtn or Arrow here would break that search.
    SceneNode& health = hud.AddChild("PlayerHealth");
    auto& bar = health.AddChild("Health_inner").AddComponent<platform::UiImage>();
    bar.filled = true;
    health.AddChild("HealthBtn").AddComponent<platform::UiButton>();
    health.AddChild("Arrow");

    SceneNode& pause = canvas.AddChild("PauseScreen");
    // This screen and the three further down start hidden, so a test that finds one shown knows
    // the controller opened it.
    pause.SetActive(false);
    gc.gamePauseScreen = &pause;
    gc.levelText1 = &Label(pause, "Mission");

    SceneNode& complete = canvas.AddChild("CompleteScreen");
    complete.SetActive(false);
    gc.gameCompleteScreen = &complete;
    for (int i = 0; i < 3; ++i) {
        auto& star = complete.AddChild("Star" + std::to_string(i)).AddComponent<platform::UiImage>();
        // A grey that differs from the earned colour set below, so that an awarded star can be
        // told from one that was not.
        star.color = {0.5f, 0.5f, 0.5f, 1.0f};
        gc.levelStars.emplace_back(&star);
    }
    gc.starColor = platform::Color::FromBytes(255, 200, 0, 255);
    gc.levelBounsText = &Label(complete, "LevelBouns");
    gc.levelMedalText = &Label(complete, "LevelMedal");
    gc.healthBounsText = &Label(complete, "HealthBouns");
    gc.timeBounsText = &Label(complete, "TimeBouns");
    gc.headShotBounsText = &Label(complete, "HeadShotBouns");
    gc.totalBounsText = &Label(complete, "TotalBouns");

    SceneNode& fail = canvas.AddChild("FailScreen");
    fail.SetActive(false);
    gc.gameFailScreen = &fail;
    gc.levelText2 = &Label(fail, "Mission");

    SceneNode& loading = canvas.AddChild("LoadingScreen");
    loading.SetActive(false);
    gc.gameLoadingScreen = &loading;
    auto& fill = loading.AddChild("Fill").AddComponent<platform::UiImage>();
    fill.filled = true;
    fill.SetFillAmount(0.0f);
    gc.loadingTopImage = &fill;
    gc.loadingScreenProgress = &Label(loading, "Percent");

    SceneNode& all = scene.AddRoot(engine, "AllLevels");
    // The number of levels follows the enemy counts. Child 0 is built like the others, although
    // play starts at child 1.
    for (std::size_t k = 0; k < enemiesPerLevel.size(); ++k) {
        SceneNode& level = all.AddChild("Level" + std::to_string(k));
        const float at = static_cast<float>(k);
        SceneNode& start = level.AddChild("PlayerPosition");
        // Values grow with the index so that no two levels share a start: level 1 is at x = 10
        // turned by 90 degrees, level 2 at x = 20 turned by 180.
        start.position = {10.0f * at, 0.0f, 1.0f};
        start.rotation = {0.0f, 90.0f * at, 0.0f};
        start.localScale = {1.0f, 1.0f + at, 1.0f};
        SceneNode& enemies = level.AddChild("LevelEnemy");
        for (int e = 0; e < enemiesPerLevel[k]; ++e) {
            SceneNode& enemy = enemies.AddChild("Enemy" + std::to_string(e));
            for (const char* body : {"NeckHead", "Chest", "Legs"}) enemy.AddChild(body).AddComponent<platform::BodyPart>();
            enemy.AddComponent<combat::EnemyNpc>();
        }
    }
    // Last on purpose: a test's changes act on the finished scene and are not overwritten by the
    // wiring above.
    if (dress) dress(scene);
}

// Looks the controller up on every call, so after a scene change it returns the new scene's one. A
// reference kept from before the change must not be used.
GameController& LevelWorld::Controller() {
    SceneNode& node = At("/GameController");
    GameController* controller = node.GetComponent<GameController>();
    if (controller == nullptr) throw std::runtime_error("no GameController on /GameController");
    return *controller;
}

// At reports a missing object by throwing, but the component itself is taken for granted here, as
// it is in PlayerPart and Text.
combat::FpsWeapons& LevelWorld::Weapons() {
    return *At("/Player/FPS Weapons").GetComponent<combat::FpsWeapons>();
}

combat::FpsPlayer& LevelWorld::PlayerPart() {
    return *At("/Player/FPS Player").GetComponent<combat::FpsPlayer>();
}

// Throws with the path in the message, so a mistyped path fails the test with a readable reason
// instead of a null pointer.
SceneNode& LevelWorld::At(std::string_view path) {
    SceneNode* node = world.Engine().FindByPath(path);
    if (node == nullptr) throw std::runtime_error("no object at " + std::string(path));
    return *node;
}

std::string LevelWorld::Text(std::string_view path) { return At(path).GetComponent<platform::UiText>()->text; }

platform::ads::AdCounts LevelWorld::Counts(platform::ads::AdKind kind) {
    return client_->State().Of(kind).counts;
}

bool LevelWorld::CloseAdvert() {
    // The result is kept before the input step is ended, which happens whether or not an overlay
    // was open. False means there was no advert to close.
    const bool closed = client_->Network().CloseOverlay();
    world.Engine().EndInput();
    return closed;
}

}  // namespace leveltest
