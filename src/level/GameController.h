#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/kit/FpsRigEvents.h"

namespace platform {
class FpsCamera;
class SceneNode;
class UiImage;
class UiText;
}  // namespace platform
namespace combat {
class FpsPlayer;
class FpsWeapons;
}  // namespace combat

namespace Level {
struct LevelInformation;
}

class AdsManager;
class AudioClipFiles;
class GameEconomy;

// The controller of a chapter's level scene, on the scene object named "GameController"
// (where the character kit finds it to report deaths). It sets the chosen level up from the
// profile and the catalogue, keeps the HUD and the countdown going, scores the player's kills,
// ends the level once (won or lost) with its result screen, pauses, and leaves the level.
// A plain scene component: every level starts from a fresh controller and from the profile.
//
// Its source is split by concern: set-up, HUD, scoring, end, pause, leaving.
class GameController : public platform::Component, public platform::FpsRigEvents {
public:
    // --- level state, in declaration order; scene files and the console name each field ---
    int LevelToPlay = 0;  // position of the played level among the children of AllLevels
    platform::Ref<platform::SceneNode> Player;
    platform::Ref<platform::SceneNode> AllLevels;
    float totalBullets = 0.0f;  // rounds held when the level was set up
    int lastStoryIndex = 0;
    int lastLevelIndex = 0;
    platform::Ref<platform::UiText> levelText;  // designer-set: the three places of the mission line
    platform::Ref<platform::UiText> levelText1;
    platform::Ref<platform::UiText> levelText2;
    std::vector<platform::Ref<platform::UiImage>> levelStars;  // designer-set, in star order
    platform::Color starColor{};                                // designer-set: an earned star
    platform::Ref<platform::SceneNode> gameControllerUi;        // designer-set: the HUD root
    platform::Ref<platform::SceneNode> gamePauseScreen;         // designer-set
    platform::Ref<platform::SceneNode> gameCompleteScreen;      // designer-set
    platform::Ref<platform::SceneNode> gameFailScreen;          // designer-set
    platform::Ref<platform::SceneNode> gameLoadingScreen;       // designer-set
    platform::Ref<platform::UiImage> loadingTopImage;           // designer-set: the loading bar
    platform::Ref<platform::UiText> loadingScreenProgress;      // designer-set: "49 %"
    int TotalEnemy = 0;       // enemies when the level started
    int TotalEnemyCount = 0;  // enemies still alive
    platform::Ref<platform::UiText> TotalEnemyCountText;   // designer-set
    platform::Ref<platform::UiText> TotalGrenadeCountText;  // designer-set
    platform::Ref<platform::UiText> TotalGunAmoCountText;   // designer-set
    platform::Ref<platform::SceneNode> PlayerHealth;  // the health bar image ("Health_inner")
    platform::Ref<platform::SceneNode> HealthBtn;
    platform::Ref<platform::SceneNode> Arrow;  // shown with the health button
    platform::Ref<platform::UiText> levelBounsText;  // designer-set: the result-screen figures
    platform::Ref<platform::UiText> levelMedalText;
    platform::Ref<platform::UiText> healthBounsText;
    platform::Ref<platform::UiText> timeBounsText;
    platform::Ref<platform::UiText> headShotBounsText;
    platform::Ref<platform::UiText> totalBounsText;
    int levelBouns = 0;
    int levelMedal = 0;
    int healthBouns = 0;
    int timeBouns = 0;
    int headShotBouns = 0;
    int totalBouns = 0;
    platform::Ref<platform::UiText> levelTimeText;  // designer-set: the countdown
    float levelTime = 0.0f;                         // seconds left
    bool dontRunAd = false;                         // true while the pause screen is up

    // --- tuning ---
    // Seconds of game time between the end of a level and its result screen.
    static constexpr float kResultScreenDelaySeconds = 2.0f;
    // Hit points below which the health button and its pointer show.
    static constexpr float kLowHealth = 50.0f;
    // Hit points that fill the health bar.
    static constexpr float kFullHealthBar = 200.0f;
    // Hit points one health pack of the player's stock gives back (the health button).
    static constexpr float kStockHealthPackHeal = 100.0f;
    // The grenade counter's fixed denominator ("4 / 10").
    static constexpr int kGrenadeCounterLimit = 10;

    // --- set-up ---
    // Rounds held now in the primary gun and, when one is armed, the secondary gun.
    [[nodiscard]] float PlayerBulletsCounts() const;

    // --- HUD ---
    // Shows totalSeconds as mm:ss; fails the level once levelTime is used up.
    void UpdateLevelTimer(float totalSeconds);

    // --- kill scoring and statistics ---
    void UpdateLongestShot(float shot);
    void UpdateEnemyKillShot();
    void UpdateEnemyKillHeadShot();
    void UpdateShotAccuracy();

    // --- end of the level: the first of these to run decides the result ---
    void NPCDie(const std::string& hitBody, float maximumDistance, platform::SceneNode* killBy) override;
    void LevelComplete();
    void LevelFaild() override;

    // --- pause and health button ---
    void PauseGame();
    void ResumeGame();
    void HealthButtonClicked();
    void HealthRewardedVideo();

    // --- leaving ---
    void GoToMenu();
    void RestartLevel();
    void NextLevel();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    // Reused for every HUD text built each frame, so a running level allocates nothing.
    std::string hudLine_;
    // The countdown as last written, and on which label: it is formatted again only when the
    // second it shows changes.
    platform::Ref<platform::UiText> timerShownOn_;
    int timerShownMinutes_ = 0;
    int timerShownSeconds_ = 0;
    // The killer's object name on the player's kills, and the body part of a head shot.
    static constexpr const char* kPlayerKiller = "Player";
    static constexpr const char* kHeadBodyPart = "NeckHead";

    void PlayerUiDisable();
    void PlayerUiEnaable();
    void LevelKillShotAdd();
    void LevelHeadShotAdd();
    void CalculateLevelBouns();
    platform::TimedRoutine WaitForCompleteScreen();
    platform::TimedRoutine WaitForFaildScreen();
    // Stops play behind a result screen: kit aids off, music paused, clock still, HUD hidden.
    void FreezeForResult();
    // Opens the story's next level when one exists in this scene.
    void OpenNextLevel();
    void StartLoading(const std::string& sceneName);

    // The record of the level being played; throws std::out_of_range outside the catalogue.
    [[nodiscard]] const Level::LevelInformation& LevelRecord() const;
    // The kit's parts under Player; each throws std::runtime_error naming what is missing.
    [[nodiscard]] combat::FpsWeapons& Weapons() const;
    [[nodiscard]] platform::FpsCamera& Camera() const;
    [[nodiscard]] combat::FpsPlayer& PlayerPart() const;
    // The game's singletons the level calls; the first two log and return null when absent,
    // the economy is required and throws.
    [[nodiscard]] AudioClipFiles* Audio();
    [[nodiscard]] AdsManager* Ads();
    [[nodiscard]] GameEconomy& Economy() const;
    void SetTimeScale(float scale);
    // Widget writes that skip a reference the designer left empty (the designer-set references
    // are required fields: the engine reports an empty one when the scene is built).
    static void ShowText(const platform::Ref<platform::UiText>& label, const std::string& text);
    static void SetShown(const platform::Ref<platform::SceneNode>& object, bool shown);

    // Set by the first LevelComplete or LevelFaild: a level shows one result and is stored
    // and credited once, however often the timer or the kit reports its end afterwards.
    bool levelEnded_ = false;
};
