// Kill scoring, the lifetime statistics and the level bonus with its stars.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "catalogue/LevelInformation.h"
#include "combat/player/FpsPlayer.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiImage.h"
#include "profile/GameEconomy.h"
#include "profile/SaturatingMath.h"
#include "profile/StaticKey.h"

namespace {

// Accuracy is a percentage.
constexpr float kNoAccuracy = 0.0f;
constexpr float kPerfectAccuracy = 100.0f;
// Bonus figures are rounded down to multiples of this.
constexpr int kBonusStep = 10;
// Cash per head shot of the level.
constexpr int kHeadShotBonus = 10;
// Hit points that count as full health in the star score.
constexpr float kFullHealthForStars = 100.0f;
// Star scores (0..100) from which a level earns two and three stars.
constexpr float kTwoStarScore = 33.3f;
constexpr float kThreeStarScore = 66.6f;

int RoundDownToStep(int value) { return value / kBonusStep * kBonusStep; }

int Times(int value, int factor) { return SaturateToInt(std::int64_t{value} * factor); }

}  // namespace

void GameController::LevelKillShotAdd() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    prefs.SetInt(StaticKey::LevelKillShot, SaturatingAdd(prefs.GetInt(StaticKey::LevelKillShot, 0), 1));
}

void GameController::LevelHeadShotAdd() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    prefs.SetInt(StaticKey::LevelHeadShot, SaturatingAdd(prefs.GetInt(StaticKey::LevelHeadShot, 0), 1));
}

void GameController::UpdateLongestShot(float shot) {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    if (shot > prefs.GetFloat(StaticKey::LongestShot, 0.0f)) prefs.SetFloat(StaticKey::LongestShot, shot);
}

void GameController::UpdateEnemyKillShot() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    prefs.SetInt(StaticKey::TotalEnemyKillShot, SaturatingAdd(prefs.GetInt(StaticKey::TotalEnemyKillShot, 0),
                                                              prefs.GetInt(StaticKey::LevelKillShot, 0)));
}

void GameController::UpdateEnemyKillHeadShot() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    prefs.SetInt(StaticKey::TotalEnemyKillHeadShot, SaturatingAdd(prefs.GetInt(StaticKey::TotalEnemyKillHeadShot, 0),
                                                                  prefs.GetInt(StaticKey::LevelHeadShot, 0)));
}

// The level's figure is the rounds left as a share of the most that could be left had each
// enemy taken exactly one round. A level that started with exactly as many rounds as enemies
// left no round to miss with: it counts as perfect, where the share would divide by zero (and
// 0 / 0 would store NaN). With fewer rounds than enemies the share is negative and the clamp
// below takes it to 0. The running figure always stays within 0..100.
void GameController::UpdateShotAccuracy() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    const float stored = prefs.GetFloat(StaticKey::ShotAccuracy, 0.0f);
    const float spareRounds = totalBullets - static_cast<float>(TotalEnemy);
    const float level = spareRounds != 0.0f ? PlayerBulletsCounts() / spareRounds * 100.0f : kPerfectAccuracy;
    float result = stored == 0.0f ? level : (stored + level) * 0.5f;
    if (!(result > kNoAccuracy)) {  // also a NaN
        result = kNoAccuracy;
    } else if (result >= kPerfectAccuracy) {
        result = kPerfectAccuracy;
    }
    prefs.SetFloat(StaticKey::ShotAccuracy, result);
}

void GameController::CalculateLevelBouns() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    const Level::LevelInformation& record = LevelRecord();
    const float hitPoints = PlayerPart().hitPoints;
    GameEconomy& economy = Economy();

    levelBouns = record.levelCashReward;
    levelMedal = record.levelMedalReward;
    timeBouns = Times(TruncateToInt(levelTime / 10.0f), kBonusStep);
    healthBouns = RoundDownToStep(TruncateToInt(hitPoints));
    headShotBouns = Times(prefs.GetInt(StaticKey::LevelHeadShot, 0), kHeadShotBonus);
    totalBouns = SaturatingAdd(SaturatingAdd(SaturatingAdd(levelBouns, headShotBouns), healthBouns), timeBouns);

    ShowText(levelBounsText, platform::FormatInt(levelBouns));
    ShowText(healthBounsText, platform::FormatInt(healthBouns));
    ShowText(timeBounsText, platform::FormatInt(timeBouns));
    ShowText(headShotBounsText, platform::FormatInt(headShotBouns));
    ShowText(totalBounsText, platform::FormatInt(totalBouns));
    ShowText(levelMedalText, platform::FormatInt(levelMedal));

    economy.AddCash(totalBouns);
    economy.AddMedal(levelMedal);

    // The mean of the health left (of 100) and the time left (of the limit), in percent. A
    // level without a positive time limit earns its stars from health alone.
    const float timeShare =
        record.timeToCompleteLevel > 0.0f ? levelTime / record.timeToCompleteLevel * 100.0f : 0.0f;
    const float score = (hitPoints / kFullHealthForStars * 100.0f + timeShare) * 0.5f;
    const int stars = score < kTwoStarScore ? 1 : (score < kThreeStarScore ? 2 : 3);

    // A replay replaces the level's stars, even with fewer.
    prefs.SetInt(StaticKey::StoryLevelStarsKey(lastStoryIndex, SaturatingSubtract(LevelToPlay, 1)), stars);
    economy.AddStar(stars);

    const std::size_t earned = std::min(static_cast<std::size_t>(stars), levelStars.size());
    for (std::size_t i = 0; i < earned; ++i) {
        if (platform::UiImage* star = levelStars[i].Get()) star->color = starColor;
    }
}
