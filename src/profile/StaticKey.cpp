/*
 * Builds the composite profile keys: IndexText checks a position and turns it into decimal text,
 * and Join puts the text and the base key together in the order that the key needs. The same
 * positions must give the same text in every session, or stored progress is no longer found.
 */
#include "profile/StaticKey.h"

#include <stdexcept>

namespace {

// base and what serve only the error message; the result is the bare number, so 0 gives "0" and 12
// gives "12".
std::string IndexText(int index, std::string_view base, const char* what) {
    if (index < 0) {
        throw std::invalid_argument(std::string("negative ") + what + " index " + std::to_string(index) +
                                    " for a " + std::string(base) + " key");
    }
    return std::to_string(index);
}

// Copies its views into a new string, so callers may pass temporaries, which live until the call
// ends.
std::string Join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string key;
    key.reserve(a.size() + b.size() + c.size());
    key.append(a).append(b).append(c);
    return key;
}

}  // namespace

std::string StaticKey::LastLevelIndexKey(int story) {
    return Join(IndexText(story, LastLevelIndex, "story"), LastLevelIndex);
}

std::string StaticKey::StoryLevelCompletedKey(int story) {
    return Join(IndexText(story, StoryLevelCompleted, "story"), StoryLevelCompleted);
}

std::string StaticKey::StoryLevelStarsKey(int story, int level) {
    // Converted in its own statement because the evaluation order of function arguments is
    // unspecified: with both positions negative, the story is the one reported. Story 1, level 12
    // gives "1StoryLevelStars12".
    const std::string storyText = IndexText(story, StoryLevelStars, "story");
    return Join(storyText, StoryLevelStars, IndexText(level, StoryLevelStars, "level"));
}

std::string StaticKey::QuestCompletedKey(int quest) {
    return Join(QuestCompleted, IndexText(quest, QuestCompleted, "quest"));
}

std::string StaticKey::RewardClaimedKey(int quest) {
    return Join(RewardClaimed, IndexText(quest, RewardClaimed, "quest"));
}

std::string StaticKey::ItemBuyStatusKey(int store, int item) {
    const std::string storeText = IndexText(store, ItemBuyStatus, "store");
    return Join(ItemBuyStatus, storeText, IndexText(item, ItemBuyStatus, "item"));
}

std::string StaticKey::LastWeaponSelectInInventoryKey(int store) {
    return Join(IndexText(store, LastWeaponSelectInInventory, "store"), LastWeaponSelectInInventory);
}
