#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GameData;
namespace platform::world {
class NavigationCache;
}

// One campaign played by the bot from a fresh profile, the way a player plays it: through the
// consent, the menu (its shopping and its rewards), every level of every story in order, the
// result screens' buttons and the adverts between them. Level after level until the last one,
// or until one level has failed `maxAttempts` times. One engine of its own, so runs can go on
// side by side on threads, each giving what it would give alone.
//
// The bot's menu policy, at every visit to the menu: claim the quests whose reward waits, buy
// the gun it can afford that is worth the most to it, if it is worth a tenth more than what its
// slot holds (buying equips it), and now and then watch a rewarded video. A gun's worth is the
// bot's own weighing of it at its skill (Bot::GunValue: a novice, who fights up close with a
// shaky aim, weighs guns otherwise than a sharp player) times the run's taste for it, so runs of
// one skill do not all buy alike; a gun it has not yet held in a level goes by its price. It
// goes to the menu after a story's last level, when it can afford a better gun, and every few
// levels; else it takes the result screen's next or restart button. In a level it spends a
// health pack when low (a rewarded video when it has none).
struct CampaignOptions {
    std::filesystem::path contentDir;
    double skill = 0.7;
    std::uint64_t seed = 1;
    int maxAttempts = 5;  // tries at one level before the run gives up
    int levels = 0;       // the campaign's first levels only; 0: all of them
    // One level only (chapter and level from 1), entered straight from a fresh profile as the
    // platform would load it, tried until won or `maxAttempts` times; 0: the campaign.
    int onlyChapter = 0;
    int onlyLevel = 0;
    // Navigation shared by every run of the same content (see platform::world::NavigationCache).
    std::shared_ptr<platform::world::NavigationCache> navigation;
};

// A place on the ground of a level, seen from above.
struct GroundPoint {
    float x = 0.0f;
    float z = 0.0f;
};

// One try at one level.
struct LevelAttempt {
    int run = 0;
    int chapter = 0;  // from 1
    int level = 0;    // from 1, within the chapter
    int campaignLevel = 0;  // from 1, across the campaign
    std::string title;
    int attempt = 0;  // from 1
    bool won = false;
    std::string reason;  // why it failed: "killed", "time"; empty when won
    double seconds = 0.0;  // game time from the level's start to its result screen
    int stars = 0;
    double accuracy = 0.0;  // rounds that hit an enemy, in percent of the rounds fired
    int rounds = 0;         // rounds that left the gun
    int hits = 0;           // of them, those that hit an enemy
    int kills = 0;          // enemies of the level dead at its end
    float hpLeft = 0.0f;       // the player's hit points at the end
    float damageTaken = 0.0f;  // hit points lost to hits over the level
    int healthPacks = 0;       // health packs spent in the level
    int cash = 0;    // the profile's balances after the level
    int medals = 0;
    std::string gun;  // the catalogue's name of the gun in hand at the end
    std::vector<GroundPoint> hitFrom;  // where each hit that came from a place came from
    bool died = false;
    GroundPoint death;  // where the player fell, when killed
};

// A gun bought in a run, before the campaign's level `beforeLevel` (from 1).
struct GunPurchase {
    int run = 0;
    std::string gun;
    int beforeLevel = 0;
};

// One change of the profile's cash, medals or health packs, and what made it: "start" (the new
// profile's balances), "level" (a level's reward), "quest" (a claimed reward), "video" (a
// rewarded video in the menu), "purchase" (an item of the store), "health pack" (one spent in a
// level). `item` names the quest, the item or the level; the balances after it follow, so the
// entries of a run, added up, are its balances at every step.
struct LedgerEntry {
    int run = 0;
    int campaignLevel = 0;  // the level played, or the next one to play (from 1)
    int chapter = 0;
    int level = 0;
    int attempt = 0;  // of that level, for a change in a level ("level", "health pack"); else 0
    std::string source;
    std::string item;
    int cash = 0;
    int medals = 0;
    int healthPacks = 0;
    int cashAfter = 0;
    int medalsAfter = 0;
    int healthPacksAfter = 0;
};

struct CampaignRun {
    int run = 0;
    std::vector<LevelAttempt> attempts;
    std::vector<GunPurchase> purchases;
    std::vector<LedgerEntry> ledger;
    int mostCash = 0;  // the highest balances seen after a level
    int mostMedals = 0;
    bool finished = false;  // every level played was won
    // Why the recording asked for could not be written whole; empty when none was asked or it was.
    std::string recordingFailure;
};

// Run `run` of a simulation: its game and its bot take seeds made from the options' seed and
// the run's number. Throws std::runtime_error when the game does not go where a player would
// be taken (a screen that never shows).
// `record` names a file to record the run's game in (empty: none), as `fpsgame replay` reads it.
[[nodiscard]] CampaignRun PlayCampaign(const CampaignOptions& options, int run, const std::filesystem::path& record = {});

// One level (`chapter` and `level` from 1) played by the bot from a fresh profile, loaded as
// the platform would, with no menu: how a level's difficulty is measured alone.
[[nodiscard]] LevelAttempt PlayLevel(const CampaignOptions& options, int chapter, int level, int run);

// A level of the campaign: the stories' levels one after another, as the catalogue lists them.
struct CampaignLevel {
    int chapter = 0;  // from 1
    int level = 0;    // from 1, within the chapter
    std::string scene;
    std::string title;
    float timeLimit = 0.0f;
};
// The campaign's levels in play order; its first `count` only when `count` is above 0.
[[nodiscard]] std::vector<CampaignLevel> CampaignLevels(const GameData& data, int count = 0);

// The seeds of run `run` of a simulation seeded `seed`: the game's and the bot's.
[[nodiscard]] std::uint64_t RunSeed(std::uint64_t seed, int run, std::uint64_t stream);
