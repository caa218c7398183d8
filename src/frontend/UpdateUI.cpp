// The front end's builders of UpdateUI: the main menu header, the lifetime statistics and the
// settings screen.
#include "frontend/UpdateUI.h"

#include <cstdio>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "profile/SaturatingMath.h"
#include "profile/StaticKey.h"
#include "quests/GameQuests.h"

namespace {

// The header's fixed total: the catalogue's stars are not counted.
constexpr const char* kStarsOutOf = "/105 ";

// The chosen option of a pair, and the other one.
constexpr platform::Color kSelectedColor = platform::Color::FromBytes(255, 255, 255, 255);
constexpr platform::Color kDimmedColor = platform::Color::FromBytes(255, 255, 255, 100);

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kHoursPerDay = 24;

// A widget left unset on the scene object is skipped, so one gap does not blank the rest.
void Write(const platform::Ref<platform::UiText>& widget, std::string text) {
    if (platform::UiText* label = widget.Get()) label->text = std::move(text);
}

void WriteInt(const platform::Ref<platform::UiText>& widget, const platform::PrefsStore& prefs, std::string_view key) {
    Write(widget, platform::FormatInt(prefs.GetInt(key, 0)));
}

// The percentage truncated toward zero. The stored value is kept in 0..100 by the level; any
// other value (a damaged profile) is still converted without undefined behaviour.
std::string AccuracyText(float percent) { return platform::FormatInt(TruncateToInt(percent)); }

// "hh:mm:ss" of the time within the day: whole days are dropped. The counter only ever grows
// from 0; a negative value (a damaged profile) shows as 00:00:00.
std::string PlayTimeText(int totalSeconds) {
    const int seconds = totalSeconds < 0 ? 0 : totalSeconds;
    const int hours = seconds / kSecondsPerHour % kHoursPerDay;
    const int minutes = seconds / kSecondsPerMinute % kSecondsPerMinute;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds % kSecondsPerMinute);
    return buffer;
}

bool IsOn(const platform::PrefsStore& prefs, std::string_view key) {
    return prefs.GetInt(key, StaticKey::SettingFirstRunValue) != 0;
}

void SetShown(const platform::Ref<platform::UiButton>& button, bool shown) {
    if (platform::UiButton* b = button.Get()) b->Node().SetActive(shown);
}

void Tint(const platform::Ref<platform::UiButton>& button, const platform::Color& color) {
    if (platform::UiButton* b = button.Get()) {
        if (platform::UiImage* image = b->Image()) image->color = color;
    }
}

// The pair's visible button is the one that switches to the other state.
void ShowSwitch(const platform::Ref<platform::UiButton>& onButton, const platform::Ref<platform::UiButton>& offButton,
                bool on) {
    SetShown(onButton, !on);
    SetShown(offButton, on);
}

void MarkChoice(const platform::Ref<platform::UiButton>& first, const platform::Ref<platform::UiButton>& second,
                bool firstChosen) {
    Tint(first, firstChosen ? kSelectedColor : kDimmedColor);
    Tint(second, firstChosen ? kDimmedColor : kSelectedColor);
}

}  // namespace

void UpdateUI::GameMenuScreenUI() {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    WriteInt(menuMedalText, prefs, StaticKey::Medal);
    WriteInt(menuCashText, prefs, StaticKey::Cash);
    Write(menuStarsText, platform::FormatInt(prefs.GetInt(StaticKey::Star, 0)) + kStarsOutOf);
    // Without quests in the scene (Menu reports that) there is nothing to count.
    if (GameQuests* quests = GameQuests::instance(GetEngine())) {
        Write(menuClaimRewardText, quests->CalculatePendingReward());
        StartRoutine(UpdatingPendingReward());
    }
}

void UpdateUI::GameScoreScreenUI() {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    WriteInt(scoreMedalText, prefs, StaticKey::Medal);
    WriteInt(scoreCashText, prefs, StaticKey::Cash);
    WriteInt(scoreTotalKillsText, prefs, StaticKey::TotalEnemyKillShot);
    WriteInt(scoreTotalHeadShotsText, prefs, StaticKey::TotalEnemyKillHeadShot);
    Write(scoreOverallAccuracyText, AccuracyText(prefs.GetFloat(StaticKey::ShotAccuracy, 0.0f)));
    Write(scoreLongestShotDistanceText, platform::FormatFloat(prefs.GetFloat(StaticKey::LongestShot, 0.0f)));
    Write(scoreTotalTimePlayedText, PlayTimeText(prefs.GetInt(StaticKey::GamePlayTime, 0)));
    WriteInt(scoreTotalMedalsText, prefs, StaticKey::TotalMedals);
}

void UpdateUI::GameSettingScreenUI() {
    const platform::PrefsStore& prefs = GetEngine().Prefs();
    ShowSwitch(soundOn, soundOff, IsOn(prefs, StaticKey::SoundOnOff));
    ShowSwitch(musicOn, musicOff, IsOn(prefs, StaticKey::MusicOnOff));
    MarkChoice(graphicHigh, graphicLow, IsOn(prefs, StaticKey::GraphicHighLow));
    MarkChoice(autoFireOn, autoFireOff, IsOn(prefs, StaticKey::AutoFireOnOff));
    // SetValue reports a change only when the value differs from the one shown.
    if (platform::UiSlider* slider = aimSensitivity.Get()) {
        slider->SetValue(prefs.GetFloat(StaticKey::AIMSensitivity, kDefaultAimSensitivity));
    }
}
