// Set-up of the level: the chosen level's content, the player's start point, loadout and
// settings; the per-level counters, music, health widgets and time limit; the kit's parts and
// the game's singletons as the other concerns reach them.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/AudioClipFiles.h"
#include "catalogue/CheckedAt.h"
#include "catalogue/GameData.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRig.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "profile/GameEconomy.h"
#include "profile/StaticKey.h"

namespace {

// Profile defaults the set-up reads through.
constexpr int kDefaultLevelToPlay = 1;         // the first level sits at child 1 of AllLevels
constexpr int kDefaultPrimarySlot = 2;         // the starting gun's weapon slot
constexpr int kDefaultSecondarySlot = 4;       // weapon slot read when no secondary gun is stored
// A profile with no stored secondary slot falls back to slot 4 and gets that gun; only a stored -1
// leaves the player without a second one.
constexpr int kNoSecondaryGun = -1;            // the stored secondary slot when none is carried
constexpr float kDefaultSoundsVolume = 1.0f;   // sound plays when no volume was ever stored
constexpr float kAimSensitivityScale = 10.0f;   // slider value to the kit's look sensitivity

constexpr const char* kAllLevelsName = "AllLevels";
constexpr const char* kPlayerPositionName = "PlayerPosition";
constexpr const char* kLevelEnemyName = "LevelEnemy";
constexpr const char* kPlayerHealthName = "PlayerHealth";
constexpr const char* kHealthInnerName = "Health_inner";
constexpr const char* kHealthButtonName = "HealthBtn";
constexpr const char* kArrowName = "Arrow";

// Turns a missing child into an exception that names both parent and child, so callers can use the
// result without a null check. Meant for objects the level can't run without; the health widgets
// use the plain FindChild instead.
platform::SceneNode& RequireChild(const platform::SceneNode& parent, const char* name) {
    platform::SceneNode* child = parent.FindChild(name);
    if (child == nullptr) {
        throw std::runtime_error(platform::Quoted(parent.Name()) + " has no child " + platform::Quoted(name));
    }
    return *child;
}

// Looks the part up afresh on every call: first the named child of the player, then the component
// on that child. The player reference is dereferenced unchecked, so Player has to be set before
// any accessor built on this is called.
template <class T>
T& PartOfPlayer(const platform::Ref<platform::SceneNode>& player, const char* childName, const char* typeName) {
    T* part = RequireChild(*player, childName).GetComponent<T>();
    if (part == nullptr) throw std::runtime_error(platform::Quoted(childName) + " carries no " + typeName);
    return *part;
}

// Replaces the spare ammunition rather than adding to it, and leaves the rounds already loaded
// (bulletsLeft) as they are.
void Arm(combat::WeaponBehavior& weapon, int spareAmmunition) {
    weapon.haveWeapon = true;
    weapon.ammo = spareAmmunition;
}

// Widens to 64 bits before adding, so two large counts can't overflow an int.
std::int64_t RoundsHeld(const combat::WeaponBehavior& weapon) {
    return std::int64_t{weapon.ammo} + weapon.bulletsLeft;
}

}  // namespace

// The order matters: the story and level indexes must be read before LevelRecord is used, and
// Player must be set before Weapons or Camera. OnStart relies on the AllLevels and LevelToPlay
// values stored here.
void GameController::OnCreate() {
    platform::Engine& engine = GetEngine();
    platform::PrefsStore& prefs = engine.Prefs();

    lastStoryIndex = prefs.GetInt(StaticKey::LastStoryIndex, 0);
    // The level index is kept per story, under a key built from the story index, so the story has
    // to be read first.
    lastLevelIndex = prefs.GetInt(StaticKey::LastLevelIndexKey(lastStoryIndex), 0);
    LevelToPlay = prefs.GetInt(StaticKey::LevelToPlay, kDefaultLevelToPlay);

    platform::SceneNode* levels = engine.Find(kAllLevelsName);
    if (levels == nullptr) throw std::runtime_error("no active " + platform::Quoted(kAllLevelsName) + " object in the scene");
    AllLevels = levels;
    // Every child is switched off before the chosen one is switched on, so exactly one level is
    // active whatever state the scene was saved in.
    for (const auto& level : levels->Children()) level->SetActive(false);
    platform::SceneNode& level = *CheckedAt(levels->Children(), LevelToPlay, "level to play", "children of AllLevels");
    level.SetActive(true);

    Player = &platform::FpsRig::FindPlayer(engine);
    std::vector<platform::AudioSource*> sources;
    Player->GetComponentsInChildren(sources, false);
    // Only a stored volume of exactly 0 silences the player's sources; any other value just
    // enables them, and the volume itself isn't applied here.
    const bool soundOn = prefs.GetFloat(StaticKey::GlobalSoundsVolume, kDefaultSoundsVolume) != 0.0f;
    for (platform::AudioSource* source : sources) source->enabled = soundOn;

    const platform::SceneNode& start = RequireChild(level, kPlayerPositionName);
    Player->position = start.position;
    Player->rotation = start.rotation;
    Player->localScale = start.localScale;

    const Level::LevelInformation& record = LevelRecord();
    combat::FpsWeapons& weapons = Weapons();
    const int primary = prefs.GetInt(StaticKey::GearPrimaryWeapon, kDefaultPrimarySlot);
    Arm(weapons.WeaponAt(primary), record.PrimaryWeaponAmo);
    const int secondary = prefs.GetInt(StaticKey::GearSecondaryWeapon, kDefaultSecondarySlot);
    if (secondary != kNoSecondaryGun) Arm(weapons.WeaponAt(secondary), record.SecondaryWeaponAmo);
    // GrenadeAmo only switches grenades on; their count is the player's own stock.
    if (record.GrenadeAmo != 0) {
        // A stock of 0 still marks the grenade slot as held, with no ammunition in it.
        Arm(weapons.WeaponAt(combat::FpsWeapons::kGrenadeSlot), prefs.GetInt(StaticKey::Grenade, 0));
    }
    weapons.firstWeapon = primary;

    // A stored slider value of 0.5, for example, becomes a sensitivity of 5.
    Camera().sensitivity = prefs.GetFloat(StaticKey::AIMSensitivity, kDefaultAimSensitivity) * kAimSensitivityScale;
    // The controller is optional here: without one, its fire mode and slots are simply not set.
    if (auto* controller = Player->GetComponent<combat::PlayerController>()) {
        controller->automaticFire = prefs.GetInt(StaticKey::AutoFireOnOff, StaticKey::SettingFirstRunValue) != 0;
        controller->primarySlot = primary;
        controller->secondarySlot = secondary;
    }
    // Must follow the arming above, because it counts the ammunition just handed out.
    // UpdateShotAccuracy uses it as the starting figure: with 90 rounds at the start, 10 enemies
    // and 60 rounds left, the level scores 60 / 80, or 75 percent.
    totalBullets = PlayerBulletsCounts();

    // On a phone the game stops under a full-screen advert: the countdown, the enemies and the
    // player stand still while one covers the level, and go on where they were after it.
    engine.AddFrameHold(*this, [this] {
        // The manager is looked up each time the hold is queried, and no manager means no hold.
        const AdsManager* ads = AdsManager::instance(GetEngine());
        return ads != nullptr && ads->AdvertCoversScreen();
    });
}

void GameController::OnStart() {
    platform::Engine& engine = GetEngine();
    platform::PrefsStore& prefs = engine.Prefs();
    dontRunAd = false;

    if (AudioClipFiles* audio = Audio()) {
        audio->SettingGlobalSoundAndMusicVolume();
        // A chapter without a music track must not stop the set-up: the level plays on silent.
        engine.Guarded("GameController story music", [&] { audio->PlayStoryMusic(lastStoryIndex); });
    }

    // These per-level counters live in the preferences and so outlast the scene. NPCDie raises
    // them and the completion screen adds them to the lifetime totals, so without this reset an
    // earlier attempt's kills would be counted again.
    prefs.SetInt(StaticKey::LevelKillShot, 0);
    prefs.SetInt(StaticKey::LevelHeadShot, 0);
    prefs.SetInt(StaticKey::MiniMapSize, 1);

    const platform::SceneNode& level =
        *CheckedAt(AllLevels->Children(), LevelToPlay, "level to play", "children of AllLevels");
    // TotalEnemy keeps the starting number for the HUD and the accuracy figure, while
    // TotalEnemyCount drops with each reported death and completes the level at 0.
    TotalEnemy = static_cast<int>(RequireChild(level, kLevelEnemyName).ChildCount());
    TotalEnemyCount = TotalEnemy;

    // The health widgets serve the HUD only: one missing is reported and the level goes on.
    if (platform::SceneNode* group = engine.Find(kPlayerHealthName)) {
        PlayerHealth = group->FindChild(kHealthInnerName);
        HealthBtn = group->FindChild(kHealthButtonName);
        Arrow = group->FindChild(kArrowName);
        // A second lookup by name, only so that the log can say which widget is missing.
        for (const char* name : {kHealthInnerName, kHealthButtonName, kArrowName}) {
            if (group->FindChild(name) == nullptr) {
                engine.GetLog().Write("GameController: " + platform::Quoted(kPlayerHealthName) + " has no child " + platform::Quoted(name));
            }
        }
    } else {
        engine.GetLog().Write("GameController: no active " + platform::Quoted(kPlayerHealthName) + " object in the scene");
    }
    if (platform::SceneNode* button = HealthBtn.Get()) {
        if (auto* clickable = button->GetComponent<platform::UiButton>()) {
            // The button may be clicked in a frame after this controller went with its scene.
            platform::Ref<GameController> self(this);
            clickable->AddListener(
                [self] {
                    if (GameController* controller = self.Get()) controller->HealthButtonClicked();
                },
                "GameController.HealthButtonClicked");
        }
    }

    // The bonus figures stay at 0 during play; CalculateLevelBouns fills them when the level is
    // won.
    levelBouns = 0;
    healthBouns = 0;
    timeBouns = 0;
    headShotBouns = 0;
    totalBouns = 0;
    // OnUpdate counts this down. Whatever is left at a win feeds the time bonus and the stars.
    levelTime = LevelRecord().timeToCompleteLevel;
}

// Spare plus loaded rounds of the primary gun and, if carried, the secondary; grenades are left
// out. The slots are read with the same keys and defaults as in OnCreate, so the count at the end
// covers the guns armed at the start as long as the stored gear stays unchanged.
float GameController::PlayerBulletsCounts() const {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    const combat::FpsWeapons& weapons = Weapons();
    std::int64_t rounds = RoundsHeld(weapons.WeaponAt(prefs.GetInt(StaticKey::GearPrimaryWeapon, kDefaultPrimarySlot)));
    const int secondary = prefs.GetInt(StaticKey::GearSecondaryWeapon, kDefaultSecondarySlot);
    if (secondary != kNoSecondaryGun) rounds += RoundsHeld(weapons.WeaponAt(secondary));
    return static_cast<float>(rounds);
}

// Used both by the pause screen and by the result screens, before the clock is stopped.
void GameController::PlayerUiDisable() {
    const combat::FpsPlayer& part = PlayerPart();
    SetShown(part.painFadeObj, false);
    SetShown(part.crosshairObj, false);
    SetShown(part.hitmarkerObj, false);
}

void GameController::PlayerUiEnaable() {
    // The damage overlay is the kit's: it fades it out on its own clock.
    const combat::FpsPlayer& part = PlayerPart();
    SetShown(part.crosshairObj, true);
    SetShown(part.hitmarkerObj, true);
}

// ---------------------------------------------------------------- lookups

const Level::LevelInformation& GameController::LevelRecord() const {
    const GameData* data = GameData::instance(GetEngine());
    if (data == nullptr) throw std::runtime_error("no GameData holds the catalogue of levels");
    // Both indexes count from 0 in the catalogue, whereas LevelToPlay is a child position in
    // AllLevels, one higher: NextLevel stores level index 3 together with LevelToPlay 4.
    const Story::StoryInformation& story = CheckedAt(data->allStoryInformation, lastStoryIndex, "story", "stories");
    return CheckedAt(story.allLevelInformation, lastLevelIndex, "level", "levels of the story");
}

combat::FpsWeapons& GameController::Weapons() const {
    return PartOfPlayer<combat::FpsWeapons>(Player, platform::FpsRig::kWeaponsName, "FpsWeapons");
}

platform::FpsCamera& GameController::Camera() const {
    return PartOfPlayer<platform::FpsCamera>(Player, platform::FpsRig::kCameraName, "FpsCamera");
}

combat::FpsPlayer& GameController::PlayerPart() const {
    return PartOfPlayer<combat::FpsPlayer>(Player, platform::FpsRig::kPlayerPartName, "FpsPlayer");
}

// May return null, which callers must check; each call without the object writes a log line, and
// play goes on without the music change.
AudioClipFiles* GameController::Audio() {
    AudioClipFiles* audio = AudioClipFiles::instance(GetEngine());
    if (audio == nullptr) GetEngine().GetLog().Write("GameController: no AudioClipFiles, so the music is left as it is");
    return audio;
}

// Null is allowed here as well: the caller skips the advert and carries on with the pause, restart
// or scene change.
AdsManager* GameController::Ads() {
    AdsManager* ads = AdsManager::instance(GetEngine());
    if (ads == nullptr) GetEngine().GetLog().Write("GameController: no AdsManager, so no advert was asked for");
    return ads;
}

// Throws instead of returning null, unlike Audio and Ads, because rewards and health packs can't
// be booked without it.
GameEconomy& GameController::Economy() const {
    GameEconomy* economy = GameEconomy::instance(GetEngine());
    if (economy == nullptr) throw std::runtime_error("no GameEconomy to credit or debit the level");
    return *economy;
}

// Acts on the engine's clock, not just on this controller: 0 stands game time still, and 1 lets it
// run at normal speed.
void GameController::SetTimeScale(float scale) { GetEngine().Clock().SetTimeScale(scale); }

// An empty or expired label is skipped silently, so a scene may leave out any of the text fields.
void GameController::ShowText(const platform::Ref<platform::UiText>& label, const std::string& text) {
    if (platform::UiText* widget = label.Get()) widget->text = text;
}

// Does nothing for an empty or expired reference, which is how a missing health widget or screen
// is tolerated by callers.
void GameController::SetShown(const platform::Ref<platform::SceneNode>& object, bool shown) {
    if (platform::SceneNode* node = object.Get()) node->SetActive(shown);
}
