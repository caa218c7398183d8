/*
 * Pins down the exact text of the profile's preference keys, because stored values are found again
 * only under the same text. Plain keys are compared with their member names, composite keys with
 * written-out examples, and negative indexes must throw.
 */
#include "profile/StaticKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct NamedKey {
    const char* name;
    std::string_view key;
};

// The preprocessor turns the member into its own expected text, so renaming a member without
// changing its string, or the reverse, fails the test.
#define KEY(member) NamedKey{#member, StaticKey::member}

TEST(StaticKeyTest, EveryKeyEqualsItsMemberName) {
    const std::vector<NamedKey> keys = {
        KEY(AcceptPolicy), KEY(GameFirstRun), KEY(StoryCompleted), KEY(StoryLevelCompleted),
        KEY(StoryLevelStars), KEY(LevelToPlay), KEY(LevelKillShot), KEY(LevelHeadShot),
        KEY(MiniMapSize), KEY(Cash), KEY(Medal), KEY(Star),
        KEY(Grenade), KEY(Health), KEY(Armor), KEY(TotalEnemyKillShot),
        KEY(TotalEnemyKillHeadShot), KEY(ShotAccuracy), KEY(LongestShot), KEY(GamePlayTime),
        KEY(TotalMedals), KEY(QuestCompleted), KEY(RewardClaimed), KEY(ItemBuyStatus),
        KEY(PrimaryWeapon), KEY(SecondaryWeapon), KEY(GearPrimaryWeapon), KEY(GearSecondaryWeapon),
        KEY(LastWeaponTypeSelected), KEY(LastWeaponSelectInInventory), KEY(SoundOnOff), KEY(MusicOnOff),
        KEY(GraphicHighLow), KEY(AutoFireOnOff), KEY(AIMSensitivity), KEY(GlobalSoundsVolume),
        KEY(GlobalUISoundsVolume), KEY(GlobalMusicVolume), KEY(LastStoryIndex), KEY(LastLevelIndex),
        KEY(HotGameAdNo),
    };
    // The pointer is converted to a string view, so this compares characters, not addresses.
    for (const NamedKey& k : keys) EXPECT_EQ(k.key, k.name);
}

#undef KEY

struct CompositeCase {
    std::string key;
    std::string expected;
};

// The position of an index is part of the format: the first index of a star key leads and the
// second trails, while both indexes of an item key trail. With nothing between them, (1, 11) and
// (11, 1) give the same text, ItemBuyStatus111. Adding a separator would lose the values stored
// under the present keys.
TEST(StaticKeyTest, CompositeKeysJoinDecimalIndexesWithoutSeparators) {
    const std::vector<CompositeCase> cases = {
        {StaticKey::StoryLevelStarsKey(12, 3), "12StoryLevelStars3"},
        {StaticKey::StoryLevelStarsKey(1, 23), "1StoryLevelStars23"},
        {StaticKey::StoryLevelStarsKey(2, 5), "2StoryLevelStars5"},
        {StaticKey::ItemBuyStatusKey(1, 11), "ItemBuyStatus111"},
        {StaticKey::ItemBuyStatusKey(11, 1), "ItemBuyStatus111"},
        {StaticKey::ItemBuyStatusKey(0, 0), "ItemBuyStatus00"},
        {StaticKey::ItemBuyStatusKey(1, 0), "ItemBuyStatus10"},
        {StaticKey::LastLevelIndexKey(0), "0LastLevelIndex"},
        {StaticKey::StoryLevelCompletedKey(10), "10StoryLevelCompleted"},
        {StaticKey::QuestCompletedKey(7), "QuestCompleted7"},
        {StaticKey::RewardClaimedKey(100), "RewardClaimed100"},
        {StaticKey::LastWeaponSelectInInventoryKey(2), "2LastWeaponSelectInInventory"},
    };
    for (const CompositeCase& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(StaticKeyTest, NegativeIndexIsRejectedInsteadOfFormingASignedKey) {
    // The calls are wrapped in lambdas so that they throw inside EXPECT_THROW below, not while
    // this list is being built. Two-index keys appear twice, since each index is checked by
    // itself.
    const std::vector<std::function<std::string()>> calls = {
        [] { return StaticKey::LastLevelIndexKey(-1); },
        [] { return StaticKey::StoryLevelCompletedKey(-1); },
        [] { return StaticKey::StoryLevelStarsKey(-1, 0); },
        [] { return StaticKey::StoryLevelStarsKey(0, -1); },
        [] { return StaticKey::QuestCompletedKey(-3); },
        [] { return StaticKey::RewardClaimedKey(-3); },
        [] { return StaticKey::ItemBuyStatusKey(-1, 1); },
        [] { return StaticKey::ItemBuyStatusKey(1, -1); },
        [] { return StaticKey::LastWeaponSelectInInventoryKey(-2); },
    };
    // The position in the list is printed because the lambdas have no names.
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), std::invalid_argument) << "call " << i;
}

}  // namespace
