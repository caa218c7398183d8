// The running HUD: counters, mission line, health bar and button, and the countdown.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "catalogue/LevelInformation.h"
#include "combat/player/FpsPlayer.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "level/GameController.h"
#include "platform/engine/Format.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/UiImage.h"
#include "profile/SaturatingMath.h"

namespace {

constexpr float kSecondsPerMinute = 60.0f;
constexpr const char* kTimeUp = "00:00";

// Plain decimal, appended in place.
void AppendInt(std::string& text, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

}  // namespace

// Runs every frame, also while the clock stands still (then with a frame time of 0), so the
// HUD stays current and the countdown does not move.
void GameController::OnUpdate(float deltaTime) {
    std::string& line = hudLine_;
    line.clear();
    AppendInt(line, TotalEnemyCount);
    line += " / ";
    AppendInt(line, TotalEnemy);
    ShowText(TotalEnemyCountText, line);

    line.clear();
    line += LevelRecord().levelTitle;
    line += " : Kill ";
    AppendInt(line, TotalEnemyCount);
    line += " Enemey.";
    ShowText(levelText2, line);
    ShowText(levelText1, line);
    ShowText(levelText, line);

    const combat::FpsWeapons& weapons = Weapons();
    line.clear();
    AppendInt(line, weapons.WeaponAt(combat::FpsWeapons::kGrenadeSlot).ammo);
    line += " / ";
    AppendInt(line, kGrenadeCounterLimit);
    ShowText(TotalGrenadeCountText, line);
    // With the grenade in hand the gun counter keeps showing the gun last held.
    if (weapons.currentWeapon != combat::FpsWeapons::kGrenadeSlot) {
        if (const combat::WeaponBehavior* inHand = weapons.CurrentWeaponBehavior()) {
            line.clear();
            AppendInt(line, inHand->bulletsLeft);
            line += " / ";
            AppendInt(line, inHand->ammo);
            ShowText(TotalGunAmoCountText, line);
        }
    }

    const float hitPoints = PlayerPart().hitPoints;
    if (platform::SceneNode* bar = PlayerHealth.Get()) {
        if (auto* image = bar->GetComponent<platform::UiImage>()) image->SetFillAmount(hitPoints / kFullHealthBar);
    }
    const bool lowHealth = hitPoints < kLowHealth;
    SetShown(HealthBtn, lowHealth);
    SetShown(Arrow, lowHealth);

    levelTime -= deltaTime;
    UpdateLevelTimer(levelTime);
}

void GameController::UpdateLevelTimer(float totalSeconds) {
    int minutes = TruncateToInt(std::floor(totalSeconds / kSecondsPerMinute));
    // fmod keeps the sign of totalSeconds; nearbyint rounds a half to the even neighbour.
    int seconds = TruncateToInt(std::nearbyint(std::fmod(totalSeconds, kSecondsPerMinute)));
    if (seconds == 60) {
        seconds = 0;
        minutes = SaturatingAdd(minutes, 1);
    }
    // The field, not the argument, decides: the time left is what runs out.
    if (levelTime <= 0.0f) {
        LevelFaild();
        ShowText(levelTimeText, kTimeUp);
        timerShownOn_.Reset();
        return;
    }
    if (timerShownOn_ && timerShownOn_ == levelTimeText && minutes == timerShownMinutes_ &&
        seconds == timerShownSeconds_) {
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    ShowText(levelTimeText, text);
    timerShownOn_ = levelTimeText;
    timerShownMinutes_ = minutes;
    timerShownSeconds_ = seconds;
}
