/*
 * Plays the game with random script lines and checks after each event that what is shown and
 * stored still fits together. Monkey::Run keeps an Impl for the length of one walk and calls its
 * Step; a step draws a kind of action by weight, words it as a line, and has the ScriptConsole
 * execute it on the GameApp. The random choices share one seeded generator, so adding or moving a
 * draw changes the walk a seed gives. The lines are collected in the result, and Report prints
 * them as a script when something broke.
 */
#include "play/Monkey.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "catalogue/GameData.h"
#include "catalogue/StoreData.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "frontend/Menu.h"
#include "platform/adsdk/AdClient.h"
#include "platform/content/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/kit/FpsRig.h"
#include "platform/ui/UiButton.h"
#include "play/CannotAct.h"
#include "play/GameApp.h"
#include "play/ScreenPrinter.h"
#include "play/ScriptConsole.h"
#include "play/ScriptError.h"
#include "profile/StaticKey.h"
#include "quests/GameQuests.h"

namespace {

// Waits are mostly a few frames, now and then a few seconds: the game is walked, not idled.
constexpr int kShortestWait = 1;
constexpr int kLongestShortWait = 30;
constexpr double kLongWaitShare = 0.1;
constexpr double kLongestWaitSeconds = 3.0;
// The buttons that start a level, and how many times as often as another button they are pressed.
constexpr const char* kPlayButtonName = "PlayButton";
constexpr int kPlayButtonWeight = 12;
// The handler of the exit screen's "yes".
constexpr const char* kQuitHandler = "Menu._Yes_ExitGame";
// A held walk or trigger lasts at most this long.
constexpr double kLongestHoldSeconds = 0.5;

// The screens of which exactly one shows while the menu is up and nothing loads; the pop-ups
// come over one of them, and the loading screen over all.
constexpr const char* kNavigationScreens[] = {"menuScreen",          "medalScreen", "scoreScreen", "inventoryScreen",
                                              "storyAndLevelScreen", "storeScreen", "settingScreen", "exitScreen"};

// A reference that is not set counts as not shown, so callers need no check of their own.
bool Shown(const platform::Ref<platform::SceneNode>& node) { return node && node->ActiveInHierarchy(); }

}  // namespace

// The state of one walk. It holds the app and the options by reference, so both must outlive it.
struct Monkey::Impl {
    GameApp& app;
    const Options& options;
    std::mt19937_64 chance;
    std::ostringstream out;  // what the console prints: the walk reads nothing of it
    // Declared after `app` and `out` because it is built from them, and members are initialised in
    // the order of their declaration.
    ScriptConsole console{app, out};
    Result result;

    Impl(GameApp& game, const Options& opts) : app(game), options(opts), chance(opts.seed) {}

    platform::Engine& Engine() { return app.GetEngine(); }
    double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(chance); }
    // A number from 0 to n - 1. For n of 1 or less it is 0 and nothing is drawn, as a distribution
    // from 0 to -1 would be undefined.
    int Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(chance); }
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }

    // Runs a line as `fpsgame run` would; false when the game refused it.
    bool Run(const std::string& line) {
        // Recorded before it is executed, so that the line the game refuses is the last one in the
        // result, and its number is the size of the list.
        result.lines.push_back(line);
        // Flushed with each line, so the trace shows the last line even if the process dies while
        // executing it. Lines dropped below as impossible stay in the trace.
        if (options.trace != nullptr) *options.trace << line << std::endl;
        try {
            console.Execute(line, static_cast<int>(result.lines.size()));
        } catch (const CannotAct&) {
            // The game could not act on it now (a reload with the clip full): it changed
            // nothing, so the walk goes on without it and its lines still replay as a script.
            result.lines.pop_back();
            out.str({});
            return true;
        } catch (const ScriptError& error) {
            result.broken = fmt::format("line {} \"{}\" was refused: {}", result.lines.size(), line, error.message);
            return false;
        }
        // Emptied after each line, or the unread output would grow for the whole walk.
        out.str({});
        return true;
    }

    // Leaving the game ends a walk before its events are through: the tester never says yes to it.
    static bool Quits(const platform::UiButton& button) {
        // Recognised by the handler it calls, so the button's name and label do not matter.
        const auto& handlers = button.ListenerDescriptions();
        return std::find(handlers.begin(), handlers.end(), kQuitHandler) != handlers.end();
    }

    // Prints the screen only to get the printer's list of buttons, then draws one of them by
    // weight. An empty screen turns the step into a wait.
    bool Press() {
        ScreenPrinter printer(Engine());
        (void)printer.Print();
        const auto& buttons = printer.Buttons();
        if (buttons.empty()) return Wait();
        // The way into a level is one button among a long list of levels: it is pressed more
        // often than its share, or the walk would hardly ever fight.
        std::vector<int> weights;
        int total = 0;
        for (const auto& ref : buttons) {
            const int weight = ref && ref->Node().Name() == kPlayButtonName ? kPlayButtonWeight : 1;
            weights.push_back(weight);
            total += weight;
        }
        // With weights 1, 12, 1 the roll is 0 to 13: 0 stops at the first button, 1 to 12 at the
        // second, 13 at the third. Each weight is subtracted until the roll falls below zero or
        // the last button is reached.
        int roll = Below(total);
        std::size_t pick = 0;
        while (pick + 1 < weights.size() && (roll -= weights[pick]) >= 0) ++pick;
        const platform::UiButton* button = buttons[pick].Get();
        // Drawing the exit button costs the step a wait; there is no second draw, so a screen with
        // no other button cannot loop here.
        if (button == nullptr || Quits(*button)) return Wait();
        // By its path where the path names this very button, else as the screen numbers it.
        const std::string path = platform::detail::PathOf(&button->Node());
        // Several nodes may share a path, and a click by path would then reach whichever is found
        // first. The path is used only if it leads back to this node.
        if (Engine().FindByPath(path) == &button->Node()) return Run("click " + path);
        // Two lines are recorded here, since the number has to refer to a listing that a replay
        // makes as well. The index counts from 0, the script from 1.
        return Run("screen") && Run(fmt::format("press {}", pick + 1));
    }

    bool Wait() {
        if (Unit() < kLongWaitShare) return Run(fmt::format("wait {:.2f}", Between(0.5, kLongestWaitSeconds)));
        // Below(30) gives 0 to 29, so the wait is 1 to 30 frames, both ends included.
        return Run(fmt::format("frames {}", kShortestWait + Below(kLongestShortWait - kShortestWait + 1)));
    }

    // The kit's player inputs in a level being played, each one the level allows now.
    bool Kit() {
        platform::SceneNode* playerNode = Engine().Find(platform::FpsRig::kPlayerName);
        // Without a player node, or with one lacking this component, the pointer stays null and
        // the step becomes a wait below.
        auto* player = playerNode != nullptr ? playerNode->GetComponent<combat::PlayerController>() : nullptr;
        const combat::FpsPlayer* part = combat::Combatants::FindPlayerPart(Engine());
        // Only a level in play takes the player's hands (not paused, not over, not under an advert).
        if (player == nullptr || part == nullptr || part->IsDead() || Engine().Clock().TimeScale() == 0.0f ||
            app.Ads().FullScreenAdvertShowing()) {
            return Wait();
        }
        const auto enemies = combat::Combatants::LevelEnemies(Engine());
        // Holds positions in the full enemy list, not a count of the living: with the second of
        // three dead it is 0 and 2, and those numbers go into the aim-at line.
        std::vector<int> alive;
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (enemies[i]->alive) alive.push_back(static_cast<int>(i));
        }
        // Eight equally likely actions; the default case takes the 7. An action with nothing to
        // act on becomes a wait, so a step still yields an event.
        switch (Below(8)) {
            case 0: return Run(fmt::format("kit look {:.1f} {:.1f}", Between(0.0, 360.0), Between(-30.0, 30.0)));
            case 1:
                if (alive.empty()) return Wait();
                return Run(fmt::format("kit aim-at {}", alive[static_cast<std::size_t>(Below(static_cast<int>(alive.size())))]));
            case 2:
                return Run(fmt::format("kit move {:.2f} {:.2f} {:.2f}", Between(-1.0, 1.0), Between(-1.0, 1.0),
                                       Between(0.05, kLongestHoldSeconds)));
            case 3: return Run(fmt::format("kit fire {:.2f}", Between(0.05, kLongestHoldSeconds)));
            case 4: return Run("kit fire");
            case 5: return Run("kit reload");
            case 6: {
                const combat::FpsWeapons& weapons = combat::Combatants::Weapons(Engine());
                std::vector<int> owned;
                for (int slot = 0; slot < weapons.SlotCount(); ++slot) {
                    const auto* weapon = weapons.weaponOrder[static_cast<std::size_t>(slot)].Get();
                    // An empty slot or a weapon the player does not have is left out, so the
                    // switch line names only slots that are owned.
                    if (weapon != nullptr && weapon->haveWeapon) owned.push_back(slot);
                }
                if (owned.empty()) return Wait();
                return Run(fmt::format("kit switch {}", owned[static_cast<std::size_t>(Below(static_cast<int>(owned.size())))]));
            }
            default:
                if (!player->CanThrowGrenade()) return Wait();
                return Run("kit grenade");
        }
    }

    bool Ads() {
        const bool covering = app.Ads().Network().State().overlay.has_value();
        // While an advert covers the screen the only choices here are to finish it, seven times in
        // ten, or to close it.
        if (covering) return Run(Unit() < 0.7 ? "ads finish" : "ads close");
        // Rolls 2 and 3 both fall to the default, so half of these steps just wait.
        switch (Below(4)) {
            case 0: {
                static constexpr const char* kKinds[] = {"banner", "interstitial", "rewarded"};
                return Run(fmt::format("ads fill {} {}", kKinds[Below(3)], Unit() < 0.7 ? "on" : "off"));
            }
            case 1: return Run(Unit() < 0.5 ? "ads reward twice" : "ads reward late");
            default: return Wait();
        }
    }

    bool Step() {
        const Mix& mix = options.mix;
        const int total = mix.press + mix.back + mix.wait + mix.kit + mix.ads;
        // With all weights at zero the roll would be 0, pass every test below and end in Ads; such
        // a mix waits instead.
        if (total <= 0) return Wait();
        // With weights press 5, back 1, wait 2, a roll of 7 goes to 2, then 1, then -1, and so
        // waits. What is left after the kit's weight belongs to the adverts.
        int roll = Below(total);
        if ((roll -= mix.press) < 0) return Press();
        if ((roll -= mix.back) < 0) return Run("key back");
        if ((roll -= mix.wait) < 0) return Wait();
        if ((roll -= mix.kit) < 0) return Kit();
        return Ads();
    }
};

Monkey::Monkey(GameApp& app, Options options) : app_(app), options_(std::move(options)) {}

Monkey::Result Monkey::Run() {
    Impl walk(app_, options_);
    for (long long event = 1; event <= options_.events; ++event) {
        // Set before the step, so that an event that breaks the game is counted too.
        walk.result.events = event;
        // A step fails only when the console refused a line, and Impl::Run has by then put the
        // reason in `broken`.
        if (!walk.Step()) return walk.result;
        const std::vector<std::string> faults = Invariants(app_);
        if (!faults.empty()) {
            // Only the first fault is reported, so the order of the checks in Invariants decides
            // which one is named.
            walk.result.broken = fmt::format("after event {} (\"{}\"): {}", event, walk.result.lines.back(), faults.front());
            return walk.result;
        }
        // Looked at after the invariants, so the state left by the event that asked to quit is
        // still judged. The walk then ends early without counting as broken.
        if (app_.GetEngine().App().QuitRequested()) break;
    }
    return walk.result;
}

// Returns 0 when nothing broke and 1 otherwise. The replay command gives the walk's seed as the
// game's, so the script repeats the run when the GameApp was created with that same seed.
int Monkey::Report(const Result& result, const Options& options, std::ostream& out) {
    if (!result.broken) {
        out << fmt::format("monkey: seed {}, {} events, nothing broke\n", options.seed, result.events);
        return 0;
    }
    out << fmt::format("monkey: seed {}, {}\n", options.seed, *result.broken);
    out << fmt::format("# the {} lines that broke it: fpsgame run --fresh --seed {} FILE\n", result.lines.size(), options.seed);
    for (const std::string& line : result.lines) out << line << '\n';
    return 1;
}

// Returns one sentence for each rule that does not hold, and an empty list when all do. Rules that
// need a component the engine does not have at the moment are skipped, so it can be called in any
// scene.
std::vector<std::string> Monkey::Invariants(GameApp& app) {
    std::vector<std::string> faults;
    platform::Engine& engine = app.GetEngine();
    const platform::PrefsStore& prefs = app.Prefs();

    const float scale = engine.Clock().TimeScale();
    // Compared exactly, since the two values are whole; a NaN differs from both and is reported as
    // well.
    if (scale != 0.0f && scale != 1.0f) faults.push_back(fmt::format("the time scale is {}", scale));

    // The screens are not judged during a load or under the loading screen, when the rule of
    // exactly one does not apply.
    if (const Menu* menu = engine.FindComponent<Menu>(); menu != nullptr && !engine.Loader().IsLoading() &&
                                                         !Shown(menu->loadingScreen)) {
        int shown = 0;
        for (const auto& screen : Menu::kScreens) {
            for (const char* name : kNavigationScreens) {
                if (screen.field == std::string_view(name) && Shown(menu->*screen.member)) ++shown;
            }
        }
        // None visible is a fault just as two are.
        if (shown != 1) faults.push_back(fmt::format("{} menu screens are visible", shown));
    }

    for (const std::string_view key : {StaticKey::Cash, StaticKey::Medal, StaticKey::Grenade, StaticKey::Health,
                                       StaticKey::Armor, StaticKey::Star, StaticKey::TotalMedals}) {
        // A key never written reads as 0 and passes.
        if (const int value = prefs.GetInt(key, 0); value < 0) faults.push_back(fmt::format("{} is {}", key, value));
    }

    if (const GameData* data = GameData::instance(engine)) {
        int levels = 0;
        for (std::size_t story = 0; story < data->allStoryInformation.size(); ++story) {
            const auto& record = data->allStoryInformation[story];
            levels += static_cast<int>(record.allLevelInformation.size());
            for (std::size_t level = 0; level < record.allLevelInformation.size(); ++level) {
                const int stars =
                    prefs.GetInt(StaticKey::StoryLevelStarsKey(static_cast<int>(story), static_cast<int>(level)), 0);
                if (stars < 0 || stars > 3) faults.push_back(fmt::format("level {} of story {} has {} stars", level, story, stars));
            }
        }
        // An upper limit only: 20 levels allow 60 stars in total, and a lower total is not
        // questioned here.
        if (prefs.GetInt(StaticKey::Star, 0) > levels * 3) {
            faults.push_back(fmt::format("{} stars for {} levels", prefs.GetInt(StaticKey::Star, 0), levels));
        }
    }
    // Quest medals (the menu holds the quests): the total is exactly what the claimed quests reward.
    if (const GameQuests* quests = GameQuests::instance(engine)) {
        long long claimed = 0;
        for (std::size_t q = 0; q < quests->allQuestsInformation.size(); ++q) {
            if (prefs.GetInt(StaticKey::RewardClaimedKey(static_cast<int>(q)), 0) != 0) {
                claimed += quests->allQuestsInformation[q].reward;
            }
        }
        // Compared for equality, so medals missing are a fault like medals too many: claimed
        // quests worth 5 and 10 need a total of exactly 15.
        if (claimed != prefs.GetInt(StaticKey::TotalMedals, 0)) {
            faults.push_back(fmt::format("quests paid {} medals for claims worth {}", prefs.GetInt(StaticKey::TotalMedals, 0),
                                         claimed));
        }
    }

    if (const StoreData* stores = StoreData::instance(engine); stores != nullptr && !stores->allStoreInformation.empty()) {
        // The guns are those of the first store, which is why the purchase keys below are asked
        // for store 0.
        const auto& guns = stores->allStoreInformation.front().allInventroyInformation;
        for (const std::string_view key : {StaticKey::GearPrimaryWeapon, StaticKey::GearSecondaryWeapon}) {
            const int slot = prefs.GetInt(key, -1);
            // The default of -1 stands for no gun in that place, which is allowed.
            if (slot == -1) continue;
            bool owned = false;
            for (std::size_t item = 0; item < guns.size(); ++item) {
                if (guns[item].GearWeaponOrderIndex == slot &&
                    prefs.GetInt(StaticKey::ItemBuyStatusKey(0, static_cast<int>(item)), 0) != 0) {
                    // Several items may carry the same slot number; one of them bought is enough.
                    owned = true;
                }
            }
            if (!owned) faults.push_back(fmt::format("{} is slot {}, a gun not owned", key, slot));
        }
    }

    if (const AdsManager* ads = AdsManager::instance(engine)) {
        const int watched = app.Ads().State().Of(platform::ads::AdKind::Rewarded).counts.watched;
        // Only an excess is a fault: a video watched without a reward so far passes.
        if (ads->rewardsGranted > watched) {
            faults.push_back(fmt::format("{} advert rewards granted for {} videos watched", ads->rewardsGranted, watched));
        }
    }

    const float accuracy = prefs.GetFloat(StaticKey::ShotAccuracy, 0.0f);
    // Written as a negated range because every comparison with NaN is false: a plain test for
    // below 0 or above 100 would let it through.
    if (!(accuracy >= 0.0f && accuracy <= 100.0f)) faults.push_back(fmt::format("the shot accuracy is {}", accuracy));
    for (const std::string_view key : {StaticKey::ShotAccuracy, StaticKey::LongestShot, StaticKey::AIMSensitivity,
                                       StaticKey::GlobalSoundsVolume, StaticKey::GlobalMusicVolume}) {
        if (std::isnan(prefs.GetFloat(key, 0.0f))) faults.push_back(fmt::format("{} stores NaN", key));
    }
    return faults;
}
