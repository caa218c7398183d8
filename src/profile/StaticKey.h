#pragma once

#include <string>
#include <string_view>

// The profile's key strings: every key the game stores under, each equal to its member's name.
// They are compile-time constants, so they are set before any code can read them.
// Seven of them are bases of composite keys, formed only through the helpers below.
class StaticKey {
public:
    StaticKey() = delete;

    static constexpr std::string_view AcceptPolicy = "AcceptPolicy";
    static constexpr std::string_view GameFirstRun = "GameFirstRun";
    static constexpr std::string_view StoryCompleted = "StoryCompleted";
    static constexpr std::string_view StoryLevelCompleted = "StoryLevelCompleted";
    static constexpr std::string_view StoryLevelStars = "StoryLevelStars";
    static constexpr std::string_view LevelToPlay = "LevelToPlay";
    static constexpr std::string_view LevelKillShot = "LevelKillShot";
    static constexpr std::string_view LevelHeadShot = "LevelHeadShot";
    static constexpr std::string_view MiniMapSize = "MiniMapSize";
    static constexpr std::string_view Cash = "Cash";
    static constexpr std::string_view Medal = "Medal";
    static constexpr std::string_view Star = "Star";
    static constexpr std::string_view Grenade = "Grenade";
    static constexpr std::string_view Health = "Health";
    static constexpr std::string_view Armor = "Armor";
    static constexpr std::string_view TotalEnemyKillShot = "TotalEnemyKillShot";
    static constexpr std::string_view TotalEnemyKillHeadShot = "TotalEnemyKillHeadShot";
    static constexpr std::string_view ShotAccuracy = "ShotAccuracy";
    static constexpr std::string_view LongestShot = "LongestShot";
    static constexpr std::string_view GamePlayTime = "GamePlayTime";
    static constexpr std::string_view TotalMedals = "TotalMedals";
    static constexpr std::string_view QuestCompleted = "QuestCompleted";
    static constexpr std::string_view RewardClaimed = "RewardClaimed";
    static constexpr std::string_view ItemBuyStatus = "ItemBuyStatus";
    static constexpr std::string_view PrimaryWeapon = "PrimaryWeapon";
    static constexpr std::string_view SecondaryWeapon = "SecondaryWeapon";
    static constexpr std::string_view GearPrimaryWeapon = "GearPrimaryWeapon";
    static constexpr std::string_view GearSecondaryWeapon = "GearSecondaryWeapon";
    static constexpr std::string_view LastWeaponTypeSelected = "LastWeaponTypeSelected";
    static constexpr std::string_view LastWeaponSelectInInventory = "LastWeaponSelectInInventory";
    static constexpr std::string_view SoundOnOff = "SoundOnOff";
    static constexpr std::string_view MusicOnOff = "MusicOnOff";
    static constexpr std::string_view GraphicHighLow = "GraphicHighLow";
    static constexpr std::string_view AutoFireOnOff = "AutoFireOnOff";
    static constexpr std::string_view AIMSensitivity = "AIMSensitivity";
    static constexpr std::string_view GlobalSoundsVolume = "GlobalSoundsVolume";
    static constexpr std::string_view GlobalUISoundsVolume = "GlobalUISoundsVolume";
    static constexpr std::string_view GlobalMusicVolume = "GlobalMusicVolume";
    static constexpr std::string_view LastStoryIndex = "LastStoryIndex";
    static constexpr std::string_view LastLevelIndex = "LastLevelIndex";
    static constexpr std::string_view HotGameAdNo = "HotGameAdNo";

    // The first-run value of the on/off settings SoundOnOff, MusicOnOff, GraphicHighLow (1 high,
    // 0 low) and AutoFireOnOff: on. No first-run write stores it; every reader of these keys
    // passes it as the default.
    static constexpr int SettingFirstRunValue = 1;

    // Composite keys: catalogue positions as plain decimal joined to a base key, no separator.
    // A position is never negative; a negative one is a caller's bug and throws
    // std::invalid_argument (no key is ever formed from it).

    // "<story>LastLevelIndex"
    [[nodiscard]] static std::string LastLevelIndexKey(int story);
    // "<story>StoryLevelCompleted"
    [[nodiscard]] static std::string StoryLevelCompletedKey(int story);
    // "<story>StoryLevelStars<level>"
    [[nodiscard]] static std::string StoryLevelStarsKey(int story, int level);
    // "QuestCompleted<quest>"
    [[nodiscard]] static std::string QuestCompletedKey(int quest);
    // "RewardClaimed<quest>"
    [[nodiscard]] static std::string RewardClaimedKey(int quest);
    // "ItemBuyStatus<store><item>"
    [[nodiscard]] static std::string ItemBuyStatusKey(int store, int item);
    // "<store>LastWeaponSelectInInventory"
    [[nodiscard]] static std::string LastWeaponSelectInInventoryKey(int store);
};

// AIMSensitivity before the player moves the slider: the slider's middle. The settings screen
// shows it and the level aims with it.
inline constexpr float kDefaultAimSensitivity = 0.5f;
