#include "play/Campaign.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiButton.h"
#include "play/Bot.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "play/ScriptConsole.h"
#include "profile/StaticKey.h"
#include "quests/GameQuests.h"

namespace {

// The gun tab of the store: the guns, in catalogue order.
constexpr int kGunTab = 0;
// The health tab, and the item of it the bot buys when its stock of packs runs low.
constexpr int kHealthTab = 2;
constexpr int kHealthItem = 1;
constexpr int kLowHealthPacks = 2;
// Longest wait, in game-free seconds of frames, for a screen a player would be taken to.
constexpr double kMaxWaitSeconds = 60.0;
// A level is given up as stuck after its time limit and this many seconds more (adverts and the
// result's delay included).
constexpr double kLevelSlackSeconds = 120.0;
// A level may take this many times its frame limit in all, frames under adverts included.
constexpr long long kHeldFramesAllowed = 4;
// The bot goes to the menu at least every this many levels won, to claim and to shop.
constexpr int kMenuEveryLevels = 3;
// The chance, at a visit to the menu, that it watches a rewarded video for cash or medals.
constexpr double kVideoChance = 0.3;
// A run likes a gun this much more or less than the bot's weighing of it: the spread of its
// taste (a log-normal factor, so a third of runs like a gun a third more or less).
constexpr double kTasteSpread = 0.3;
// A gun is bought over the one its slot holds when worth this many times as much.
constexpr double kBetterBy = 1.1;
// What a gun never held in a level is worth before its price counts: next to nothing beside a
// gun the bot has fought with.
constexpr double kUnknownGunWorth = 1e-3;
// The streams of a run's seeds.
constexpr std::uint64_t kGameStream = 1;
constexpr std::uint64_t kBotStream = 2;
constexpr std::uint64_t kMenuStream = 3;
constexpr int kFramesPerSecond = 60;

class Player {
public:
    Player(const CampaignOptions& options, int run, const std::filesystem::path& record)
        : options_(options), run_(run), app_(MakeGame(options, run)), console_(app_, out_),
          bot_(app_, console_, options.skill, RunSeed(options.seed, run, kBotStream)),
          menuRandom_(RunSeed(options.seed, run, kMenuStream)) {
        // Made before the game starts, so the recording keeps the profile it starts from.
        if (!record.empty()) recorder_ = std::make_unique<Recorder>(app_, record, "sim");
        app_.Start();
        Engine().SetStopOnProgrammerError(false);
    }

    CampaignRun Play() {
        if (options_.onlyChapter > 0) {
            OneLevel(options_.onlyChapter, options_.onlyLevel);
        } else {
            Campaign();
        }
        if (recorder_) {
            recorder_->Finish();
            if (recorder_->Failure()) result_.recordingFailure = *recorder_->Failure();
        }
        return result_;
    }

private:
    static GameApp::Options MakeGame(const CampaignOptions& options, int run) {
        GameApp::Options game;
        game.freshProfile = true;
        game.contentDir = options.contentDir;
        game.seed = RunSeed(options.seed, run, kGameStream);
        game.navigation = options.navigation;
        return game;
    }
    platform::Engine& Engine() { return app_.GetEngine(); }
    platform::PrefsStore& Prefs() { return app_.Prefs(); }

    void Give(const std::string& line) {
        try {
            console_.Execute(line, 0);
        } catch (const ScriptConsole::ScriptError& error) {
            throw std::runtime_error(fmt::format("run {}: `{}` failed in scene {}: {}", run_, line,
                                                 Engine().Loader().ActiveSceneName(), error.message));
        }
    }
    [[nodiscard]] bool Shown(const std::string& address) {
        try {
            return console_.Lookup().Node(address).ActiveInHierarchy();
        } catch (const ScriptConsole::ScriptError&) {
            return false;
        }
    }
    // Frames until `done`, closing any interstitial on the way as a player does at once.
    template <class Done>
    void WaitFor(const char* what, Done&& done) {
        for (int i = 0; i < kMaxWaitSeconds * kFramesPerSecond; ++i) {
            if (app_.Ads().Network().OverlayKind() == platform::ads::AdKind::Interstitial) Give("ads close");
            if (done()) return;
            Engine().Frame();
        }
        throw std::runtime_error(fmt::format("run {}: {} never came (showing {})", run_, what,
                                             Engine().Loader().ActiveSceneName()));
    }
    void WaitForScene(const std::string& scene) {
        WaitFor(scene.c_str(), [&] { return !Engine().Loader().IsLoading() && Engine().Loader().ActiveSceneName() == scene; });
        Engine().Frame();
    }
    // A level's scene freshly loaded (the level before it gone), its controller started.
    GameController& WaitForLevel(const std::string& scene, const platform::Ref<GameController>& previous) {
        GameController* controller = nullptr;
        WaitFor("the level", [&] {
            if (Engine().Loader().IsLoading() || Engine().Loader().ActiveSceneName() != scene || previous.Get() != nullptr) {
                return false;
            }
            controller = Engine().FindComponent<GameController>();
            return controller != nullptr;
        });
        platform::Ref<GameController> held(controller);
        Engine().Frame();
        if (held.Get() == nullptr) throw std::runtime_error(fmt::format("run {}: the level went as it came", run_));
        return *held.Get();
    }

    void Campaign();
    void OneLevel(int chapter, int level);

    // The campaign's levels, its first `count` only when above 0.
    std::vector<CampaignLevel> Levels(int count = 0);
    LevelAttempt PlayOne(GameController& controller, const CampaignLevel& level, int campaignLevel, int attempt);
    void Note(const LevelAttempt& attempt);
    std::string GunInHand();

    // The ledger: what changed in the balances since the last entry, booked to `source`.
    struct Balances {
        int cash = 0;
        int medals = 0;
        int healthPacks = 0;
    };
    [[nodiscard]] Balances Now() {
        return {Prefs().GetInt(StaticKey::Cash, 0), Prefs().GetInt(StaticKey::Medal, 0), Prefs().GetInt(StaticKey::Health, 0)};
    }
    void Book(const char* source, const std::string& item);

    // The menu policy.
    void VisitMenu(int beforeLevel);
    void ClaimQuests();
    bool BuyBestGun(int beforeLevel);
    bool BuyHealthPacks();
    void WatchVideo();
    // The store's gun tab, in catalogue order; none without a store.
    [[nodiscard]] const std::vector<InventoryGame::InventoryInformation>* Guns();
    // The store's gun (its index in the gun tab) the bot would buy now: the best it can afford
    // that beats what it owns of that type; -1 for none.
    [[nodiscard]] int BestUpgrade();
    // What the store's gun `item` is worth to this run: the bot's own weighing of it
    // (Bot::GunValue) times the run's taste for it.
    [[nodiscard]] double Worth(std::size_t item);
    void StartFromMenu(const CampaignLevel& level);
    // What the profile holds of the currency the item is paid in.
    [[nodiscard]] int Balance(const InventoryGame::InventoryInformation& item) {
        return Prefs().GetInt(item.buyingType == InventoryGame::buyingType::Medal ? StaticKey::Medal : StaticKey::Cash, 0);
    }
    // The inventory screen showing the item's tab: buys item `item` of it, past the pop-up that
    // follows, back to the main screen; `bought` tells from the profile whether it went through.
    template <class Bought>
    bool BuyShownItem(int item, const std::string& title, Bought&& bought) {
        Give(fmt::format("click UpdateUI.inventoryContent/{0}/{0}", item));
        Give("click UpdateUI.gunBuyButton");
        const bool done = bought();
        Book("purchase", title);
        Give(done ? "click /Menu/PopUpSuccessful/Panel/OkButton" : "click /Menu/PopUpFailed/Panel/OkButton");
        Give("click /Menu/InventoryScreen/TopBar/BackButton");
        return done;
    }

    const CampaignOptions& options_;
    int run_;
    GameApp app_;
    std::unique_ptr<Recorder> recorder_;
    std::ostringstream out_;
    ScriptConsole console_;
    Bot bot_;
    platform::Random menuRandom_;
    CampaignRun result_;
    Balances booked_;  // the balances as the ledger has them so far
    std::vector<double> taste_;  // per gun of the store
    const CampaignLevel* at_ = nullptr;  // the level played or next to play, for the ledger
    int atIndex_ = 0;                    // its place in the campaign, from 1
    int attempt_ = 0;                    // the attempt at it under way; 0 between attempts
};

void Player::Book(const char* source, const std::string& item) {
    const Balances now = Now();
    if (now.cash == booked_.cash && now.medals == booked_.medals && now.healthPacks == booked_.healthPacks) return;
    LedgerEntry entry;
    entry.run = run_;
    entry.campaignLevel = atIndex_;
    if (at_ != nullptr) {
        entry.chapter = at_->chapter;
        entry.level = at_->level;
    }
    entry.attempt = attempt_;
    entry.source = source;
    entry.item = item;
    entry.cash = now.cash - booked_.cash;
    entry.medals = now.medals - booked_.medals;
    entry.healthPacks = now.healthPacks - booked_.healthPacks;
    entry.cashAfter = now.cash;
    entry.medalsAfter = now.medals;
    entry.healthPacksAfter = now.healthPacks;
    result_.ledger.push_back(std::move(entry));
    booked_ = now;
}

std::vector<CampaignLevel> Player::Levels(int count) {
    const GameData* data = GameData::instance(Engine());
    if (data == nullptr) throw std::runtime_error("no GameData holds the campaign");
    return CampaignLevels(*data, count);
}

std::string Player::GunInHand() {
    const int slot = combat::Combatants::PlayerState(Engine()).slot;
    if (const auto* guns = Guns()) {
        for (const auto& gun : *guns) {
            if (gun.GearWeaponOrderIndex == slot) return gun.inventoryTitle;
        }
    }
    return fmt::format("slot {}", slot);
}

LevelAttempt Player::PlayOne(GameController& controller, const CampaignLevel& level, int campaignLevel, int attempt) {
    platform::Ref<GameController> live(&controller);
    attempt_ = attempt;
    bot_.BeginLevel();
    const double start = Engine().Clock().Time();
    const long long limit = std::llround((level.timeLimit + kLevelSlackSeconds) * kFramesPerSecond);
    LevelAttempt result;
    result.run = run_;
    result.chapter = level.chapter;
    result.level = level.level;
    result.campaignLevel = campaignLevel;
    result.title = level.title;
    result.attempt = attempt;
    auto ended = [&] {
        const GameController* c = live.Get();
        return c == nullptr || (c->gameCompleteScreen && c->gameCompleteScreen->ActiveSelf()) ||
               (c->gameFailScreen && c->gameFailScreen->ActiveSelf());
    };
    // Watched frame by frame: the hit points lost to each engine frame (not the heals the bot
    // asks for between them), each hit and where it came from, the packs spent.
    platform::Ref<combat::FpsPlayer> me(combat::Combatants::FindPlayerPart(Engine()));
    if (me.Get() == nullptr) throw std::runtime_error(fmt::format("run {}: level {} has no player", run_, level.title));
    std::uint64_t hitsSeen = me.Get()->HitsTaken();
    // A health video the bot asked for is watched to its end: the advert's own end, at once,
    // as the level stands still under it anyway. Frames held by an advert do not count toward
    // the level's limit.
    long long frame = 0;
    for (long long all = 0; frame < limit && all < limit * kHeldFramesAllowed && !ended(); ++all) {
        if (app_.Ads().Network().OverlayKind() == platform::ads::AdKind::Rewarded) Give("ads finish");
        bot_.Frame();
        if (const int packs = Prefs().GetInt(StaticKey::Health, 0); packs < booked_.healthPacks) {
            result.healthPacks += booked_.healthPacks - packs;
            Book("health pack", level.title);
        }
        if (!Engine().Clock().IsHeld()) ++frame;
        const float before = me.Get() != nullptr ? me.Get()->hitPoints : 0.0f;
        Engine().Frame();
        const combat::FpsPlayer* part = me.Get();
        if (part == nullptr) continue;
        if (part->hitPoints < before) result.damageTaken += before - part->hitPoints;
        for (; hitsSeen < part->HitsTaken(); ++hitsSeen) {
            if (part->LastHitHadSource()) result.hitFrom.push_back({part->LastDamageSource().x, part->LastDamageSource().z});
        }
    }
    GameController* c = live.Get();
    if (c == nullptr || !ended()) throw std::runtime_error(fmt::format("run {}: level {} never ended", run_, level.title));
    result.won = c->gameCompleteScreen->ActiveSelf();
    result.seconds = Engine().Clock().Time() - start;
    if (const combat::FpsPlayer* part = me.Get()) {
        result.hpLeft = part->hitPoints;
        result.died = part->IsDead();
    }
    if (result.died) {
        const platform::Vec3 feet = combat::Combatants::Controller(Engine()).Feet();
        result.death = {feet.x, feet.z};
    }
    if (!result.won) result.reason = result.died ? "killed" : "time";
    for (const combat::EnemyNpc* enemy : combat::Combatants::LevelEnemies(Engine())) result.kills += enemy->alive ? 0 : 1;
    result.hits = bot_.Hits();
    result.stars = result.won ? Prefs().GetInt(StaticKey::StoryLevelStarsKey(level.chapter - 1, level.level - 1), 0) : 0;
    result.rounds = bot_.Rounds();
    result.accuracy = bot_.Rounds() > 0 ? 100.0 * bot_.Hits() / bot_.Rounds() : 0.0;
    result.cash = Prefs().GetInt(StaticKey::Cash, 0);
    result.medals = Prefs().GetInt(StaticKey::Medal, 0);
    result.gun = GunInHand();
    Book("level", level.title);
    attempt_ = 0;
    return result;
}

void Player::Note(const LevelAttempt& attempt) {
    result_.attempts.push_back(attempt);
    result_.mostCash = std::max(result_.mostCash, attempt.cash);
    result_.mostMedals = std::max(result_.mostMedals, attempt.medals);
}

// --------------------------------------------------------------------------- the menu policy

void Player::ClaimQuests() {
    if (!Shown("UpdateUI.menuClaimReward")) return;
    Give("click /Menu/MainScreen/QuestsButton");
    for (std::size_t i = 0;; ++i) {
        const std::string entry = fmt::format("UpdateUI.questContent/{}", i);
        if (!Shown(entry)) break;
        const std::string claim = fmt::format("UpdateUI.questContent/{}/BG/{}", i, i);
        if (!Shown(claim)) continue;
        const auto* button = console_.Lookup().Node(claim).GetComponent<platform::UiButton>();
        if (button == nullptr || !button->interactable) continue;
        Give("click " + claim);
        const GameQuests* quests = GameQuests::instance(Engine());
        Book("quest", quests != nullptr && i < quests->allQuestsInformation.size()
                          ? quests->allQuestsInformation[i].questsDescription
                          : fmt::format("quest {}", i + 1));
    }
    Give("click /Menu/MedalScreen/TopBar/BackButton");
}

const std::vector<InventoryGame::InventoryInformation>* Player::Guns() {
    const StoreData* store = StoreData::instance(Engine());
    if (store == nullptr || store->allStoreInformation.empty()) return nullptr;
    return &store->allStoreInformation[kGunTab].allInventroyInformation;
}

double Player::Worth(std::size_t item) {
    const auto& gun = (*Guns())[item];
    // The run's taste for each gun of the store, drawn once, in the store's order.
    while (taste_.size() <= item) {
        const double u = std::max(menuRandom_.Unit(), 1e-12);
        const double v = menuRandom_.Unit();
        taste_.push_back(std::exp(kTasteSpread * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v)));
    }
    const double value = bot_.GunValue(gun.GearWeaponOrderIndex);
    // A gun it has not held a level with yet: by its price, as a shop window shows it.
    if (value <= 0.0) return kUnknownGunWorth * (1.0 + gun.inventoryPrice / 1000.0);
    return value * taste_[item];
}

int Player::BestUpgrade() {
    const auto* tab = Guns();
    if (tab == nullptr) return -1;
    const auto& guns = *tab;
    auto owned = [&](std::size_t i) {
        return Prefs().GetInt(StaticKey::ItemBuyStatusKey(kGunTab, static_cast<int>(i)), 0) != 0;
    };
    int best = -1;
    double bestWorth = 0.0;
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const auto& gun = guns[i];
        if (owned(i) || gun.inventoryPrice > Balance(gun)) continue;
        const double worth = Worth(i);
        bool beaten = false;
        for (std::size_t j = 0; j < guns.size(); ++j) {
            if (owned(j) && guns[j].gunType == gun.gunType && worth < kBetterBy * Worth(j)) beaten = true;
        }
        if (!beaten && (best < 0 || worth > bestWorth)) {
            best = static_cast<int>(i);
            bestWorth = worth;
        }
    }
    return best;
}

bool Player::BuyBestGun(int beforeLevel) {
    const int best = BestUpgrade();
    if (best < 0) return false;
    const std::string title = (*Guns())[static_cast<std::size_t>(best)].inventoryTitle;
    Give("click /Menu/MainScreen/InventoryButton");
    if (Prefs().GetInt(StaticKey::LastWeaponTypeSelected, 0) != kGunTab) Give(fmt::format("click UpdateUI.storeContent/{0}/{0}", kGunTab));
    const bool bought = BuyShownItem(best, title, [&] { return Prefs().GetInt(StaticKey::ItemBuyStatusKey(kGunTab, best), 0) != 0; });
    if (bought) result_.purchases.push_back({run_, title, beforeLevel});
    return bought;
}

bool Player::BuyHealthPacks() {
    const StoreData* store = StoreData::instance(Engine());
    if (store == nullptr || store->allStoreInformation.size() <= static_cast<std::size_t>(kHealthTab)) return false;
    const auto& items = store->allStoreInformation[kHealthTab].allInventroyInformation;
    if (items.size() <= static_cast<std::size_t>(kHealthItem)) return false;
    const auto& packs = items[kHealthItem];
    if (Prefs().GetInt(StaticKey::Health, 0) >= kLowHealthPacks || packs.inventoryPrice > Balance(packs)) return false;
    const int before = Prefs().GetInt(StaticKey::Health, 0);
    Give("click /Menu/MainScreen/InventoryButton");
    Give(fmt::format("click UpdateUI.storeContent/{0}/{0}", kHealthTab));
    return BuyShownItem(kHealthItem, packs.inventoryTitle, [&] { return Prefs().GetInt(StaticKey::Health, 0) > before; });
}

void Player::WatchVideo() {
    Give("click /Menu/MainScreen/FreeCashButton");
    const bool cash = menuRandom_.Chance(0.5);
    Give(cash ? "click /Menu/StoreScreen/CashVideoButton" : "click /Menu/StoreScreen/MedalVideoButton");
    // Watched to its end: the advert's own end, at once (its frames would change nothing else).
    Engine().Frame();
    if (app_.Ads().Network().OverlayKind()) Give("ads finish");
    Engine().Frame();
    Book("video", cash ? "cash video" : "medal video");
    Give("click /Menu/StoreScreen/TopBar/BackButton");
}

void Player::VisitMenu(int beforeLevel) {
    ClaimQuests();
    while (BuyBestGun(beforeLevel)) {
    }
    (void)BuyHealthPacks();
    if (menuRandom_.Chance(kVideoChance)) WatchVideo();
}

void Player::StartFromMenu(const CampaignLevel& level) {
    Give("click /Menu/MainScreen/PlayButton");
    const int story = level.chapter - 1;
    if (Prefs().GetInt(StaticKey::LastStoryIndex, 0) != story) Give(fmt::format("click UpdateUI.storyContent/{0}/{0}", story));
    if (Prefs().GetInt(StaticKey::LastLevelIndexKey(story), 0) != level.level - 1) {
        Give(fmt::format("click UpdateUI.levelContent/{0}/{0}", level.level - 1));
    }
    Give("click UpdateUI.levelPlayButton");
}

// --------------------------------------------------------------------------- the campaign

void Player::Campaign() {
    result_.run = run_;
    Give("click /AdsManager/GDPR/AcceptButton");
    WaitForScene("Menu");
    const std::vector<CampaignLevel> levels = Levels(options_.levels);
    if (levels.empty()) return;
    at_ = &levels.front();
    atIndex_ = 1;
    Book("start", "new profile");

    bool inMenu = true;
    int sinceMenu = 0;
    platform::Ref<GameController> previous;
    for (std::size_t i = 0; i < levels.size();) {
        const CampaignLevel& level = levels[i];
        const int campaignLevel = static_cast<int>(i) + 1;
        at_ = &level;
        atIndex_ = campaignLevel;
        int attempt = 0;
        bool won = false;
        while (!won && attempt < options_.maxAttempts) {
            ++attempt;
            if (inMenu) {
                VisitMenu(campaignLevel);
                sinceMenu = 0;
                StartFromMenu(level);
            }
            GameController& controller = WaitForLevel(level.scene, previous);
            previous = &controller;
            const LevelAttempt played = PlayOne(controller, level, campaignLevel, attempt);
            Note(played);
            won = played.won;
            const bool last = won ? i + 1 == levels.size() : attempt == options_.maxAttempts;
            if (last) break;
            const bool storyEnds = won && levels[i + 1].chapter != level.chapter;
            sinceMenu += won ? 1 : 0;
            const bool toMenu = storyEnds || BestUpgrade() >= 0 || sinceMenu >= kMenuEveryLevels;
            const char* screen = won ? "/Canvas/CompleteScreen" : "/Canvas/FailScreen";
            Give(fmt::format("click {}/{}", screen, toMenu ? "MenuButton" : (won ? "NextButton" : "RestartButton")));
            inMenu = toMenu;
            if (toMenu) {
                WaitForScene("Menu");
            }
        }
        if (!won) return;
        ++i;
    }
    at_ = nullptr;
    result_.finished = true;
}

void Player::OneLevel(int chapter, int level) {
    result_.run = run_;
    const std::vector<CampaignLevel> levels = Levels();
    const auto it = std::find_if(levels.begin(), levels.end(),
                                 [&](const CampaignLevel& l) { return l.chapter == chapter && l.level == level; });
    if (it == levels.end()) throw std::runtime_error(fmt::format("the campaign has no level {}-{}", chapter, level));
    at_ = &*it;
    atIndex_ = static_cast<int>(it - levels.begin()) + 1;
    Book("start", "new profile");
    // As the platform would open the level: consent given, the level chosen, its scene loaded.
    Give("setpref AcceptPolicy int 1");
    Engine().Frame();
    Give(fmt::format("setpref LastStoryIndex int {}", chapter - 1));
    Give(fmt::format("setpref LevelToPlay int {}", level));
    Give("load " + it->scene);
    platform::Ref<GameController> previous;
    for (int attempt = 1; attempt <= options_.maxAttempts; ++attempt) {
        GameController& controller = WaitForLevel(it->scene, previous);
        previous = &controller;
        const LevelAttempt played = PlayOne(controller, *it, atIndex_, attempt);
        Note(played);
        if (played.won) {
            result_.finished = true;
            return;
        }
        if (attempt < options_.maxAttempts) Give("click /Canvas/FailScreen/RestartButton");
    }
}

}  // namespace

std::vector<CampaignLevel> CampaignLevels(const GameData& data, int count) {
    std::vector<CampaignLevel> levels;
    int chapter = 0;
    for (const auto& story : data.allStoryInformation) {
        ++chapter;
        int level = 0;
        for (const auto& record : story.allLevelInformation) {
            levels.push_back({chapter, ++level, story.storySceneName, record.levelTitle, record.timeToCompleteLevel});
        }
    }
    if (count > 0 && static_cast<std::size_t>(count) < levels.size()) levels.resize(static_cast<std::size_t>(count));
    return levels;
}

std::uint64_t RunSeed(std::uint64_t seed, int run, std::uint64_t stream) {
    // SplitMix64 over the three: neighbouring runs and streams get unrelated seeds.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(run) * 0xBF58476D1CE4E5B9ull +
                      stream * 0x94D049BB133111EBull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

CampaignRun PlayCampaign(const CampaignOptions& options, int run, const std::filesystem::path& record) {
    return Player(options, run, record).Play();
}

LevelAttempt PlayLevel(const CampaignOptions& options, int chapter, int level, int run) {
    CampaignOptions one = options;
    one.onlyChapter = chapter;
    one.onlyLevel = level;
    one.maxAttempts = 1;
    CampaignRun played = PlayCampaign(one, run);
    if (played.attempts.empty()) throw std::runtime_error(fmt::format("run {}: level {}-{} was not played", run, chapter, level));
    return std::move(played.attempts.front());
}
