// The console's commands: one table entry each (verb, kind, usage, summary, function), the
// functions above it. The README's "Scripted runs" table documents the same commands.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "combat/Combatants.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/adsdk/AdClient.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/engine/Format.h"
#include "platform/kit/FpsRig.h"
#include "platform/ui/CanvasBox.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "play/CannotAct.h"
#include "play/CommandCall.h"
#include "play/ConsoleCommand.h"
#include "play/ConsoleLookup.h"
#include "play/GameApp.h"
#include "play/Recorder.h"
#include "play/ScriptConsole.h"

namespace {

using platform::SceneNode;
using Kind = CommandKind;

// The words true and false are part of the console's output: `expect active ADDR == true` compares
// them letter for letter, so changing them would fail the scripts that check them.
std::string Bool(bool value) { return value ? "true" : "false"; }

std::string ColorText(const platform::Color& c) { return fmt::format("{:.3f} {:.3f} {:.3f} {:.3f}", c.r, c.g, c.b, c.a); }

// Builds a block for queries that may have nothing to show. Two lines a and b give "a", "b" and a
// closing "."; an empty list gives the "." alone, so a reader can tell where the answer ends. The
// last "." carries no newline, as a query returns its text without the final one.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text + ".";
}

// A game that quits (the player's choice, or a scene it could not load) runs no more frames.
void RunFrames(platform::Engine& engine, long long count) {
    // Quitting is looked at before each frame, so a quit during frame 3 of 10 leaves the other 7
    // unrun, and the caller gets no error for it. A count of 0 runs nothing.
    for (long long i = 0; i < count && !engine.App().QuitRequested(); ++i) engine.Frame();
}

// ------------------------------------------------------------------ running the game

std::string Frames(CommandCall& c) {
    c.Need(2);
    RunFrames(c.Engine(), c.FrameCount(1, "the frame count"));
    return {};
}

// Time is turned into whole frames at 60 a second, rounded to the nearest: 1.5 seconds runs 90
// frames, 0.01 seconds (0.6 of a frame) runs 1, and 0.005 seconds (0.3) runs none.
std::string Wait(CommandCall& c) {
    c.Need(2);
    const double seconds = c.Seconds(1, "the wait");
    RunFrames(c.Engine(), std::llround(seconds * 60.0));
    return {};
}

// Runs no frame when the named scene is already active. The limit counts frames, not real time: 2
// seconds allow 120 frames, and the error comes only if the scene is still another one after the
// 120th.
std::string UntilScene(CommandCall& c) {
    if (c.Size() != 2 && c.Size() != 3) c.FailUsage();
    platform::Engine& engine = c.Engine();
    const double limit = c.Size() == 3 ? c.Seconds(2, "the time limit") : 30.0;
    const long long maxFrames = std::llround(limit * 60.0);
    for (long long i = 0; engine.Loader().ActiveSceneName() != c.Word(1); ++i) {
        // A quit ends the wait without an error. It has to be tested here because this loop calls
        // Frame itself instead of going through RunFrames.
        if (engine.App().QuitRequested()) break;
        if (i >= maxFrames) {
            throw ScriptError{fmt::format("scene {} not reached within {} s (showing {})", c.Word(1),
                                          platform::FormatFloat(limit), engine.Loader().ActiveSceneName())};
        }
        engine.Frame();
    }
    return {};
}

std::string Expect(CommandCall& c) {
    const std::string_view body = c.Line().Rest(1);
    // The line splits at the first " == ", blanks included, so the value may hold another one but
    // the query may not. `expect text A/B == Play` has its separator at 8: the query is "text A/B"
    // and the value starts 4 characters later, at "Play".
    const auto separator = body.find(" == ");
    if (separator == std::string_view::npos) c.FailUsage();
    const ConsoleLine query(body.substr(0, separator));
    const std::string_view want = TrimBlanks(body.substr(separator + 4));
    // The query runs through the console, which takes it as a line of its own, and its whole
    // returned text is compared with the value. Only the value is trimmed here, so blanks at
    // either end of the answer make the two differ.
    const std::string got = c.Console().Query(query);
    if (got != want) c.Console().FailCheck(fmt::format("got \"{}\", want \"{}\"", got, want));
    return {};
}

// ------------------------------------------------------------------ inputs

void ClickButton(platform::UiButton& button, const std::string& name) {
    // Both tests come before Click, so a script cannot press what a player could not: a button
    // hidden by an inactive parent, or one shown but switched off. The name is used for the
    // messages only, which lets `click` pass an address and `press` a number.
    if (!button.Node().ActiveInHierarchy()) throw ScriptError{fmt::format("button {} is not active", name)};
    if (!button.interactable) throw ScriptError{fmt::format("button {} is not interactable", name)};
    button.Click();
}

// The address is the rest of the line, blanks and all, so object names with blanks in them need no
// quoting.
std::string Click(CommandCall& c) {
    const std::string address = c.Address();
    ClickButton(c.Lookup().Widget<platform::UiButton>(address, "button"), address);
    return {};
}

std::string Press(CommandCall& c) {
    c.Need(2);
    const auto n = c.Count(1, "the button number");
    const auto& buttons = c.Console().ScreenButtons();
    // Numbers on the screen start at 1 and the list at 0, so [1] is entry 0. The test for n < 1
    // must stay ahead of the cast, which would turn a negative number into a huge unsigned one.
    if (n < 1 || static_cast<std::size_t>(n) > buttons.size()) {
        throw ScriptError{fmt::format("no button [{}] on the last screen", n)};
    }
    // The list dates from the last `screen`, and the game may have changed since. The entry can
    // therefore give null for its button, or a button that is no longer active, and both are
    // reported as gone.
    platform::UiButton* button = buttons[static_cast<std::size_t>(n - 1)].Get();
    if (button == nullptr || !button->Node().ActiveInHierarchy()) {
        throw ScriptError{fmt::format("button [{}] is gone", n)};
    }
    // A number means something only next to the screen it was read from, so the recording gets a
    // `click` with the button's address. The address is taken before the click, while the node is
    // known to be there.
    c.RecordAs("click " + Recorder::AddressOf(button->Node()));
    ClickButton(*button, fmt::format("[{}]", n));
    return {};
}

std::string Call(CommandCall& c) {
    c.NeedAtLeast(2);
    const std::string& name = c.Word(1);
    // The name must split into a type and a method, as in Type.Method; a word that does not gets
    // the usage. The names are then looked up before the argument is read, because the method
    // decides what argument is allowed.
    const auto member = ConsoleLookup::SplitMember(name);
    if (!member) c.FailUsage();
    const auto [typeName, methodName] = *member;
    const platform::MethodInfo& method = c.Lookup().Method(typeName, methodName);
    platform::MethodArg arg;
    // Everything after the method's name, with the blanks inside it kept. A text method takes it
    // as it is, even when empty, while the number and enumeration cases insist on exactly three
    // words in the line.
    const std::string argText(c.Line().Rest(2));
    switch (method.arg) {
        case platform::ArgKind::None:
            if (!argText.empty()) throw ScriptError{fmt::format("{} takes no argument", name)};
            break;
        case platform::ArgKind::Number:
            if (c.Size() != 3) throw ScriptError{fmt::format("{} takes one number", name)};
            arg = c.Number(2, "the argument");
            break;
        case platform::ArgKind::Text:
            arg = argText;
            break;
        case platform::ArgKind::Enumeration: {
            if (c.Size() != 3) throw ScriptError{fmt::format("{} takes one {} value", name, method.enumName)};
            const platform::EnumTypeInfo* info = c.App().Registry().FindEnumByName(method.enumName);
            // The word is checked only when the registry knows the enumeration. With no entry for
            // it, the word goes to the method unchecked.
            if (info != nullptr && !info->ValueOf(c.Word(2))) {
                throw ScriptError{fmt::format("{} is not a {} value", c.Word(2), method.enumName)};
            }
            arg = c.Word(2);
            break;
        }
    }
    // The live component is looked for last, so a wrong argument is reported as such even when no
    // component of that type is there. Nothing has been invoked up to this point.
    platform::Component& target = c.Lookup().Live(typeName);
    c.Engine().Guarded(name, [&] { method.invoke(target, arg); });
    return {};
}

std::string Slide(CommandCall& c) {
    c.NeedAtLeast(3);
    // The value is the last word and the address is all that stands before it. In `slide
    // Panel/Music Volume 0.5` the last blank comes before 0.5, so the address is "Panel/Music
    // Volume" and the value is word 3 of a line of 4.
    const std::string_view rest = c.Line().Rest(1);
    const std::string address(TrimBlanks(rest.substr(0, rest.rfind(' '))));
    auto& slider = c.Lookup().Widget<platform::UiSlider>(address, "slider");
    if (!slider.Node().ActiveInHierarchy()) throw ScriptError{fmt::format("slider {} is not active", address)};
    slider.SetValue(static_cast<float>(c.Number(c.Size() - 1, "the slider value")));
    return {};
}

std::string Key(CommandCall& c) {
    c.Need(2);
    // Refusing other names here keeps a mistyped key from passing as a press of the back key,
    // which is the one key this command sends, as Escape.
    if (c.Word(1) != "back") throw ScriptError{"only the back key exists: key back"};
    c.Engine().GetInput().PressKey(platform::Key::Escape);
    return {};
}

std::string SetPref(CommandCall& c) {
    c.Need(4);
    platform::PrefsStore& prefs = c.App().Prefs();
    if (c.Word(2) == "int") {
        // The value is read as a double, which holds each 32-bit integer exactly, and is checked
        // before the cast, since casting a value out of range is undefined in C++. So 2147483647
        // passes, while 2147483648 and 3.5 are refused.
        const double value = c.Number(3, "the value");
        if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX) {
            throw ScriptError{"an int value must be a whole number in the 32-bit range"};
        }
        prefs.SetInt(c.Word(1), static_cast<int>(value));
    } else if (c.Word(2) == "float") {
        // A value no float can hold would be stored as infinity, which no profile keeps.
        const double value = c.Number(3, "the value");
        if (std::abs(value) > std::numeric_limits<float>::max()) {
            throw ScriptError{fmt::format("a float value must be no larger than {} either way, got \"{}\"",
                                          std::numeric_limits<float>::max(), c.Word(3))};
        }
        prefs.SetFloat(c.Word(1), static_cast<float>(value));
    } else {
        // Any kind but the exact words int and float ends here, before the profile has been
        // written to.
        c.FailUsage();
    }
    return {};
}

std::string Load(CommandCall& c) {
    c.Need(2);
    platform::SceneLoader& loader = c.Engine().Loader();
    // Asking the loader first turns a mistyped name into an error on this line, with the scene
    // being played left as it was.
    if (!loader.HasScene(c.Word(1))) throw ScriptError{fmt::format("no scene named {} in the build", c.Word(1))};
    loader.LoadScene(c.Word(1));
    return {};
}

std::string SceneNames(GameApp& app) {
    std::string names = "scenes:";
    for (const auto& name : app.GetEngine().Loader().BuildList()) names += " " + name;
    return names;
}

// The player's controller, or null once the level has ended and its player gone with it.
combat::PlayerController* LiveController(platform::Engine& engine) {
    // The player is looked up by name at each call and not kept, because running a frame can end
    // the level and take the controller with it. Code that runs frames must ask again afterwards.
    SceneNode* player = engine.Find(platform::FpsRig::kPlayerName);
    return player != nullptr ? player->GetComponent<combat::PlayerController>() : nullptr;
}

// The controller of the level being played, or CannotAct when there is none.
combat::PlayerController& LevelPlayed(CommandCall& c) {
    platform::Engine& engine = c.Engine();
    combat::PlayerController* controller = LiveController(engine);
    if (controller == nullptr) {
        // The outer braces make the CannotAct and the inner ones its ScriptError base, which holds
        // the message. The type matters: a script counts CannotAct as a failed check and goes on.
        throw CannotAct{{fmt::format("no level is being played (the scene is {})", engine.Loader().ActiveSceneName())}};
    }
    return *controller;
}

// The controller for one of the kit's player inputs: a level in play, which a player's hands
// could reach now. Else CannotAct, saying what stands in the way.
combat::PlayerController& Hands(CommandCall& c) {
    // The order of the checks decides which obstacle is named when several hold at once: no level,
    // then an advert, then a dead player, then a stopped clock. A player who is dead in a level
    // that stands still is told about the death.
    combat::PlayerController& controller = LevelPlayed(c);
    if (const auto covering = c.App().Ads().Network().OverlayKind()) {
        // The two messages differ in the way out they offer: a banner's page can only be closed,
        // while another advert may also be run to its end with `ads finish`.
        throw CannotAct{{*covering == platform::ads::AdKind::Banner
                             ? "the level is covered by the banner's page; ads close first"
                             : "the level is covered by an advert; ads close or ads finish first"}};
    }
    if (const combat::FpsPlayer* part = combat::Combatants::FindPlayerPart(c.Engine()); part != nullptr && part->IsDead()) {
        throw CannotAct{{"the player is dead: the level is lost"}};
    }
    // Only a scale of exactly 0 counts as standing still. A level that is merely slowed, say to
    // 0.5, still takes input.
    if (c.Engine().Clock().TimeScale() == 0.0f) throw CannotAct{{"the level stands still (paused, or over)"}};
    return controller;
}

// This stands for a report from the kit and not for something the player's hands do, so it asks
// for LevelPlayed instead of Hands: an advert or a paused level does not stop it.
std::string KitKill(CommandCall& c) {
    c.Need(6);
    const int index = c.Index(2, "the enemy index");
    const auto distance = static_cast<float>(c.Number(4, "the distance"));
    SceneNode* killer = nullptr;
    // A lone "-" means that no object did it and leaves the killer null. Any other word must name
    // an active object, so a misspelt killer fails instead of passing for none.
    if (c.Word(5) != "-") {
        killer = c.Engine().Find(c.Word(5));
        if (killer == nullptr) throw ScriptError{fmt::format("no active object named {}", c.Word(5))};
    }
    (void)LevelPlayed(c);
    const auto enemies = combat::Combatants::EnemyStatuses(c.Engine());
    // Only an enemy that exists and is dead is refused here. An index outside the list skips this
    // test, whose bounds checks also guard the access to the list, and goes on to KillEnemy.
    if (index >= 0 && static_cast<std::size_t>(index) < enemies.size() && !enemies[static_cast<std::size_t>(index)].alive) {
        throw CannotAct{{fmt::format("enemy {} is dead already", index)}};
    }
    combat::Combatants::KillEnemy(c.Engine(), index, c.Word(3), distance, killer);
    return {};
}

std::string KitHurt(CommandCall& c) {
    c.Need(3);
    const auto damage = static_cast<float>(c.Number(2, "the damage"));
    (void)LevelPlayed(c);
    // A second death is refused before any damage is dealt. As with `kit kill`, the level need
    // only be there, so the player can be hurt while it is paused or covered by an advert.
    if (const combat::FpsPlayer* part = combat::Combatants::FindPlayerPart(c.Engine()); part != nullptr && part->IsDead()) {
        throw CannotAct{{"the player is dead already"}};
    }
    combat::Combatants::HurtPlayer(c.Engine(), damage);
    return {};
}

// The kit's player inputs: what a player's hands do, one line each.

// Longest a single shot waits for the gun (its fire interval, a reload) before the line fails.
constexpr long long kMaxShotWaitFrames = 10 * 60;

std::string KitLook(CommandCall& c) {
    c.Need(4);
    // The numbers are read before Hands is asked, so a malformed line is a plain ScriptError even
    // when no level is being played. Asking first would report it as CannotAct, a check that
    // merely failed.
    const auto yaw = static_cast<float>(c.Number(2, "the heading"));
    const auto pitch = static_cast<float>(c.Number(3, "the pitch"));
    Hands(c).LookAt(yaw, pitch);
    return {};
}

std::string KitAimAt(CommandCall& c) {
    if (c.Size() != 3 && c.Size() != 4) c.FailUsage();
    const int index = c.Index(2, "the enemy index");
    (void)Hands(c);
    // Hands is called above for its checks alone; the turning is done by Combatants, which finds
    // the enemy. With three words the body part goes in as an empty string, for which the table
    // names the chest.
    combat::Combatants::AimAtEnemy(c.Engine(), index, c.Size() == 4 ? c.Word(3) : std::string{});
    return {};
}

std::string KitReload(CommandCall& c) {
    c.Need(2);
    combat::PlayerController& hands = Hands(c);
    const combat::WeaponBehavior* gun = combat::Combatants::Weapons(c.Engine()).CurrentWeaponBehavior();
    // This test has to come first, since the later ones read the gun through the pointer. Each
    // test then gives its own reason for refusing: a clip of 30 with 30 rounds left is full, while
    // one with 29 goes on to the test for spare ammunition.
    if (gun == nullptr || !gun->haveWeapon) throw CannotAct{{"no gun is in hand"}};
    if (hands.IsReloading()) throw CannotAct{{"a reload is under way"}};
    if (gun->bulletsLeft >= gun->bulletsPerClip) throw CannotAct{{"the clip is full"}};
    if (!gun->CanReload()) throw CannotAct{{"no spare ammunition is left to load"}};
    hands.Reload();
    return {};
}

std::string KitSwitch(CommandCall& c) {
    c.Need(3);
    const int slot = c.Index(2, "the slot");
    // SwitchTo decides whether the slot can be taken, and its false becomes the message. The slot
    // is quoted as it was typed.
    if (!Hands(c).SwitchTo(slot)) throw CannotAct{{fmt::format("slot {} holds no weapon the player owns", c.Word(2))}};
    return {};
}

std::string KitGrenade(CommandCall& c) {
    c.Need(2);
    // ThrowGrenade answers only yes or no, so the message has to list the possible reasons
    // together.
    if (!Hands(c).ThrowGrenade()) {
        throw CannotAct{{"no grenade left the hand (none owned or held, or one was just thrown)"}};
    }
    return {};
}

// The walk of words 2 and 3, FORWARD and STRAFE.
platform::PlayerInput WalkInput(const CommandCall& c) {
    platform::PlayerInput input;
    input.forward = static_cast<float>(c.Number(2, "the forward amount"));
    input.strafe = static_cast<float>(c.Number(3, "the strafe amount"));
    // Each amount is limited by itself and not the two together, so walking 1 forward and 1
    // sideways at once is accepted. The limit is checked here for both `kit move` and `kit hold`.
    if (std::abs(input.forward) > 1.0f || std::abs(input.strafe) > 1.0f) {
        throw ScriptError{"the forward and strafe amounts are -1 up to 1"};
    }
    return input;
}

// Holds `input` for `seconds` of frames, then lets go.
void HoldInput(CommandCall& c, const platform::PlayerInput& input, double seconds) {
    // Tested before the input is handed over, so a refused time leaves the player holding nothing
    // new.
    if (seconds < 0) throw ScriptError{"the time must not be negative"};
    platform::Engine& engine = c.Engine();
    // Hands is asked once, at the start; an advert or a death during the held frames does not stop
    // them. The reference it returns is used only here, because the frames that follow may destroy
    // the controller.
    Recorder::Hand(engine, Hands(c), input);
    // Half a second holds the input for 30 frames. A time of 0 runs none, so the input is handed
    // over and let go again at once.
    RunFrames(engine, std::llround(seconds * 60.0));
    // The level may have ended meanwhile.
    if (auto* controller = LiveController(engine)) Recorder::Hand(engine, *controller, {});
}

// Sets the input and returns without running frames, unlike `kit move`, which also lets go at the
// end. A script using this must run the frames itself and later send a line of zeros to stop.
std::string KitHold(CommandCall& c) {
    c.Need(7);
    platform::PlayerInput input = WalkInput(c);
    input.lookHorizontal = static_cast<float>(c.Number(4, "the look travel across"));
    input.lookVertical = static_cast<float>(c.Number(5, "the look travel up"));
    // The trigger is compared as text, so "1.0" or "true" is refused and cannot be taken for a
    // released trigger.
    if (c.Word(6) != "0" && c.Word(6) != "1") throw ScriptError{"the trigger is 0 (let go) or 1 (held)"};
    input.fire = c.Word(6) == "1";
    // Letting go is always in the player's hands: a walk held when an advert came must stop.
    const bool lettingGo = input.forward == 0.0f && input.strafe == 0.0f && input.lookHorizontal == 0.0f &&
                           input.lookVertical == 0.0f && !input.fire;
    (lettingGo ? LevelPlayed(c) : Hands(c)).SetInput(input);
    return {};
}

// Only asks for the round. It leaves during frames that are run later, which is why this is an
// Input, while `kit fire`, which runs those frames itself, is a Control.
std::string KitPull(CommandCall& c) {
    c.Need(2);
    Hands(c).FireOnce();
    return {};
}

std::string KitMove(CommandCall& c) {
    c.Need(5);
    const platform::PlayerInput input = WalkInput(c);
    HoldInput(c, input, c.Seconds(4, "the time"));
    return {};
}

std::string KitFire(CommandCall& c) {
    // Two commands in one: with a time it holds the trigger, as `kit move` holds a walk; without
    // one it asks for a single round and waits for it to leave.
    if (c.Size() != 2 && c.Size() != 3) c.FailUsage();
    if (c.Size() == 3) {
        platform::PlayerInput input;
        input.fire = true;
        HoldInput(c, input, c.Seconds(2, "the time"));
        return {};
    }
    // One round: as soon as the gun allows, and at least one frame.
    platform::Engine& engine = c.Engine();
    combat::PlayerController& hands = Hands(c);
    // The recording gets the request as `kit pull`, which runs no frames of its own, because the
    // frames of the wait are run one by one below. It is written before FireOnce, so the input
    // stands ahead of the frames it acts on.
    if (Recorder* recorder = Recorder::Of(engine)) recorder->Input("kit pull");
    hands.FireOnce();
    // The frame runs before the test, so even a gun that is ready gets one. The wait ends at the
    // first frame after which the round is no longer pending, or after 600 frames, 10 seconds at
    // 60 a second.
    for (long long frame = 0; frame < kMaxShotWaitFrames; ++frame) {
        engine.Frame();
        const auto* controller = LiveController(engine);
        // The controller is looked up afresh after each frame. When it is gone, the level has
        // ended and there is nothing left to wait for, so that counts as done and not as a
        // failure.
        if (controller == nullptr || !controller->FireOncePending()) return {};
    }
    throw ScriptError{"the round never left the gun"};
}

// Shared by `kit enemies` and `kit enemy`, so that both print an enemy alike. The distance is
// rounded to two decimals, 7.456 giving 7.46; a change to the order of the words reaches both
// commands.
std::string EnemyLine(std::size_t index, const combat::Combatants::EnemyStatus& enemy) {
    return fmt::format("{} {} {} {:.2f} {}", index, enemy.alive ? "alive" : "dead", combat::EnemyStateName(enemy.state),
                       enemy.distance, enemy.seen ? "seen" : "unseen");
}

std::string KitEnemies(CommandCall& c) {
    c.Need(2);
    std::string text;
    std::size_t index = 0;
    // The index printed is the enemy's place in this list, counted from 0. It is the number that
    // `kit enemy` and the dead-already test of `kit kill` use on the same list.
    for (const auto& enemy : combat::Combatants::EnemyStatuses(c.Engine())) text += EnemyLine(index++, enemy) + "\n";
    return text + ".";
}

std::string KitEnemy(CommandCall& c) {
    c.Need(3);
    const auto index = static_cast<std::size_t>(c.Index(2, "the enemy index"));
    const auto statuses = combat::Combatants::EnemyStatuses(c.Engine());
    // The message gives the range that would have worked: with 3 enemies, "0 to 2". The empty list
    // needs its own wording, since its size less 1 would wrap round to a huge unsigned number.
    if (index >= statuses.size()) {
        throw ScriptError{fmt::format("enemy {} is outside the level's enemies ({})", index,
                                      statuses.empty() ? std::string("it has none")
                                                       : fmt::format("0 to {}", statuses.size() - 1))};
    }
    return EnemyLine(index, statuses[index]) + " " + platform::FormatFloat(statuses[index].hitPoints);
}

std::string KitPlayer(CommandCall& c) {
    c.Need(2);
    const combat::Combatants::PlayerStatus player = combat::Combatants::PlayerState(c.Engine());
    return fmt::format("{:.2f} {:.2f} {:.2f} {} {} {}", player.feet.x, player.feet.y, player.feet.z,
                       platform::FormatFloat(player.hitPoints), player.slot, player.rounds);
}

// The names a script may aim at, and the enemies' index range, in the level being played.
std::string KitTargets(GameApp& app) {
    platform::Engine& engine = app.GetEngine();
    std::string parts;
    for (const std::string& name : combat::Combatants::BodyPartNames(engine)) parts += " " + name;
    const std::size_t enemies = combat::Combatants::LevelEnemies(engine).size();
    // This must come before the range is written: the count is unsigned, and 0 less 1 would print
    // as a huge last index.
    if (enemies == 0) return "no level is being played";
    return fmt::format("body parts:{}; enemies 0 to {}", parts.empty() ? " none" : parts, enemies - 1);
}

std::string AdsFill(CommandCall& c) {
    c.Need(4);
    // Left without a value on purpose: each branch below sets it or ends in FailUsage, which never
    // returns.
    platform::ads::AdKind kind;
    if (c.Word(2) == "banner") {
        kind = platform::ads::AdKind::Banner;
    } else if (c.Word(2) == "interstitial") {
        kind = platform::ads::AdKind::Interstitial;
    } else if (c.Word(2) == "rewarded") {
        kind = platform::ads::AdKind::Rewarded;
    } else {
        c.FailUsage();
    }
    // Both words are checked before the network is touched, so a mistyped on or off changes
    // nothing and is not taken for off.
    if (c.Word(3) != "on" && c.Word(3) != "off") c.FailUsage();
    c.App().Ads().Network().SetFill(kind, c.Word(3) == "on");
    return {};
}

std::string AdsClick(CommandCall& c) {
    c.Need(2);
    if (!c.App().Ads().Network().ClickBanner()) throw CannotAct{{"no banner is on screen"}};
    return {};
}

std::string AdsReward(CommandCall& c) {
    c.Need(3);
    // Either word only arms the network for the next reward. No advert is shown or ended by this
    // line, so a script sends it before the video is finished.
    auto& network = c.App().Ads().Network();
    if (c.Word(2) == "twice") {
        network.DeliverNextRewardTwice();
    } else if (c.Word(2) == "late") {
        network.DeliverNextRewardLate();
    } else {
        c.FailUsage();
    }
    return {};
}

// One function serves `ads finish` and `ads close`, which differ in this flag alone. Whether an
// advert was there to end is known from the network's answer, so false becomes CannotAct.
std::string AdsEnd(CommandCall& c, bool finish) {
    c.Need(2);
    auto& network = c.App().Ads().Network();
    if (!(finish ? network.FinishOverlay() : network.CloseOverlay())) throw CannotAct{{"no advert is on screen"}};
    return {};
}

// ------------------------------------------------------------------ queries

std::string Text(CommandCall& c) { return c.Lookup().Widget<platform::UiText>(c.Address(), "text").text; }

std::string Active(CommandCall& c) { return Bool(c.Lookup().Node(c.Address()).ActiveInHierarchy()); }

// Where a player would tap the object: its box on the 1280 x 720 canvas, as the front ends lay it out.
std::string Rect(CommandCall& c) {
    const platform::CanvasBox box = platform::CanvasBox::Of(c.Lookup().Node(c.Address()));
    return fmt::format("{} {} {} {}", platform::FormatFloat(box.x), platform::FormatFloat(box.y),
                       platform::FormatFloat(box.w), platform::FormatFloat(box.h));
}

std::string Fill(CommandCall& c) {
    return platform::FormatFloat(c.Lookup().Widget<platform::UiImage>(c.Address(), "image").FillAmount());
}

std::string Sprite(CommandCall& c) { return c.Lookup().Widget<platform::UiImage>(c.Address(), "image").sprite; }

std::string Color(CommandCall& c) {
    const std::string address = c.Address();
    SceneNode& node = c.Lookup().Node(address);
    // The image is tried first, so an object that holds both an image and a text answers with the
    // image's colour.
    if (auto* image = node.GetComponent<platform::UiImage>()) return ColorText(image->color);
    if (auto* text = node.GetComponent<platform::UiText>()) return ColorText(text->color);
    throw ScriptError{fmt::format("{} has no image or text", address)};
}

std::string Interactable(CommandCall& c) {
    const std::string address = c.Address();
    SceneNode& node = c.Lookup().Node(address);
    // Reports the control's own flag and not whether it is shown: a hidden button can answer true
    // and still be refused by `click`, which tests both. A script that wants both asks `active` as
    // well.
    if (auto* button = node.GetComponent<platform::UiButton>()) return Bool(button->interactable);
    if (auto* slider = node.GetComponent<platform::UiSlider>()) return Bool(slider->interactable);
    throw ScriptError{fmt::format("{} is not a button or slider", address)};
}

std::string Value(CommandCall& c) {
    return platform::FormatFloat(c.Lookup().Widget<platform::UiSlider>(c.Address(), "slider").Value());
}

std::string Children(CommandCall& c) {
    std::string names;
    for (const auto& child : c.Lookup().Node(c.Address()).Children()) {
        // The blank goes in front of each name but the first, so the line has none at its end that
        // `expect` would have to match. An object without children gives an empty line.
        if (!names.empty()) names += ' ';
        names += child->Name();
    }
    return names;
}

std::string Get(CommandCall& c) {
    const std::string address = c.Address();
    const auto member = ConsoleLookup::SplitMember(address);
    if (!member) c.FailUsage();
    const ConsoleLookup::LiveField target = c.Lookup().Field(member->first, member->second);
    // The field's own describe function turns the value into text. It gets the registry along with
    // the live component that was found together with the field.
    return target.field.describe(&target.component, c.App().Registry());
}

std::string Pref(CommandCall& c) {
    c.Need(2);
    const auto value = c.App().Prefs().Peek(c.Word(1));
    // A missing key is an answer and not an error, so a script can check that a fresh profile
    // lacks it. The type is printed in front of a value that is there, which tells an int from a
    // float of the same size.
    if (!value) return "absent";
    if (const int* i = std::get_if<int>(&*value)) return "int " + platform::FormatInt(*i);
    return "float " + platform::FormatFloat(std::get<float>(*value));
}

std::string Music(CommandCall& c) {
    // Silence is answered with "none". Otherwise the volume printed is the effective one, while
    // `volumes` gives the global settings.
    const auto music = c.App().Sound().CurrentMusic();
    if (!music) return "none";
    return music->clip.Name() + " " + platform::FormatFloat(music->effectiveVolume);
}

std::string Volumes(CommandCall& c) {
    platform::SoundPlayer& sound = c.App().Sound();
    return fmt::format("music {} sounds {} ui {}", platform::FormatFloat(sound.GlobalMusicVolume()),
                       platform::FormatFloat(sound.GlobalSoundsVolume()),
                       platform::FormatFloat(sound.GlobalUISoundsVolume()));
}

// The in-level sound effects played since the last `sounds`, `CLIP VOLUME` each (the volume
// under the global sound volume), oldest first; a line first when older ones were not kept.
std::string Sounds(CommandCall& c) {
    c.Need(1);
    std::size_t forgotten = 0;
    std::string text;
    // Reading empties the list, so a second `sounds` shows only what was played in between. The
    // same holds inside `expect sounds == ...`: the check uses up the plays it looked at.
    const auto plays = c.App().Sound().DrainPlayed(&forgotten);
    if (forgotten > 0) text += fmt::format("({} earlier plays not kept)\n", forgotten);
    for (const auto& play : plays) {
        // Plays of other kinds are left out of the text, but they have been drained with the rest
        // and will not turn up later.
        if (play.kind == platform::AudioKind::Sound) text += play.clip.Name() + " " + platform::FormatFloat(play.volume) + "\n";
    }
    return text + ".";
}

std::string KitWeapon(CommandCall& c) {
    c.Need(3);
    const auto state = combat::Combatants::WeaponState(c.Engine(), c.Index(2, "the slot"));
    return fmt::format("{} {} {}", Bool(state.owned), state.ammo, state.clip);
}

// ------------------------------------------------------------------ the table

constexpr ConsoleCommand kCommands[] = {
    // verb, sub-verb, kind, usage, summary, function[, more help computed when `help` runs]
    {"frames", "", Kind::Control, "frames N", "run N frames", Frames},
    {"wait", "", Kind::Control, "wait SECONDS", "run SECONDS of frames, 60 a second", Wait},
    {"until-scene", "", Kind::Control, "until-scene NAME [SECONDS]",
     "run frames until scene NAME is active (an error after SECONDS, 30)", UntilScene},
    {"expect", "", Kind::Control, "expect QUERY == VALUE", "run QUERY, compare its line with VALUE", Expect},

    {"click", "", Kind::Input, "click ADDR", "click the button of ADDR (it becomes the selected object)", Click},
    {"press", "", Kind::Input, "press N", "click button [N] of the last screen", Press},
    {"call", "", Kind::Input, "call Type.Method [ARG]", "run a public method by name, as a button bound to it would",
     Call},
    {"slide", "", Kind::Input, "slide ADDR VALUE", "move the slider of ADDR to VALUE", Slide},
    {"key", "", Kind::Input, "key back", "the back key goes down in the next frame", Key},
    {"setpref", "", Kind::Input, "setpref KEY int|float VALUE", "write a profile value", SetPref},
    {"load", "", Kind::Input, "load NAME", "load scene NAME at once, as the platform would", Load, SceneNames},
    {"kit", "kill", Kind::Input, "kit kill I BODY DIST BY",
     "the kit reports enemy I of the level killed in BODY from DIST by object BY (- for none)", KitKill},
    {"kit", "hurt", Kind::Input, "kit hurt HP", "damage the player (dies at 0)", KitHurt},
    {"kit", "look", Kind::Input, "kit look YAW PITCH",
     "turn the view to a heading and pitch in degrees (heading 0 along +z, 90 along +x; up positive)", KitLook},
    {"kit", "aim-at", Kind::Input, "kit aim-at I [BODY]", "turn the view at once to body part BODY of enemy I (the chest)",
     KitAimAt, KitTargets},
    {"kit", "reload", Kind::Input, "kit reload", "start reloading the gun in hand", KitReload},
    {"kit", "switch", Kind::Input, "kit switch SLOT", "take the owned weapon of SLOT in hand", KitSwitch},
    {"kit", "grenade", Kind::Input, "kit grenade", "throw a grenade along the view", KitGrenade},
    {"kit", "hold", Kind::Input, "kit hold FORWARD STRAFE LOOK-X LOOK-Y 0|1",
     "hand the player the input of the next frames: walk (-1 up to 1), look travel, the trigger", KitHold},
    {"kit", "pull", Kind::Input, "kit pull", "one round leaves as soon as the gun allows (no frames run)", KitPull},
    // The player's held inputs run the frames they are held for, as `wait` does.
    {"kit", "move", Kind::Control, "kit move FORWARD STRAFE SECONDS",
     "walk (each -1 up to 1) for SECONDS of frames, then stop", KitMove},
    {"kit", "fire", Kind::Control, "kit fire [SECONDS]",
     "hold the trigger for SECONDS of frames; alone, one round as soon as the gun allows", KitFire},
    {"ads", "fill", Kind::Input, "ads fill banner|interstitial|rewarded on|off",
     "make the network's loads of that kind succeed or fail", AdsFill},
    {"ads", "reward", Kind::Input, "ads reward twice|late",
     "the next rewarded video watched to its end delivers its reward twice, or after it closes", AdsReward},
    {"ads", "finish", Kind::Input, "ads finish",
     "the advert on screen runs to its end (a rewarded one earns its reward)",
     [](CommandCall& c) { return AdsEnd(c, true); }},
    {"ads", "close", Kind::Input, "ads close", "the advert on screen is closed early",
     [](CommandCall& c) { return AdsEnd(c, false); }},
    {"ads", "click", Kind::Input, "ads click", "tap the banner on screen: its page covers the game", AdsClick},

    {"text", "", Kind::Query, "text ADDR", "the text of the UiText", Text},
    {"active", "", Kind::Query, "active ADDR", "true or false: active in the hierarchy", Active},
    {"rect", "", Kind::Query, "rect ADDR", "the object's rectangle on the 1280 x 720 canvas: X Y W H (top-left corner, size)",
     Rect},
    {"fill", "", Kind::Query, "fill ADDR", "the image's fill amount", Fill},
    {"color", "", Kind::Query, "color ADDR", "the image's or text's colour: r g b a, 3 decimals", Color},
    {"sprite", "", Kind::Query, "sprite ADDR", "the image's sprite name", Sprite},
    {"interactable", "", Kind::Query, "interactable ADDR", "true or false: the button or slider takes input",
     Interactable},
    {"value", "", Kind::Query, "value ADDR", "the slider's value", Value},
    {"children", "", Kind::Query, "children ADDR", "the child names, space-separated", Children},
    {"get", "", Kind::Query, "get Type.field", "a component field's value as text", Get},
    {"pref", "", Kind::Query, "pref KEY", "int V, float V or absent", Pref},
    {"scene", "", Kind::Query, "scene", "the active scene's name",
     [](CommandCall& c) { return c.Engine().Loader().ActiveSceneName(); }},
    {"timescale", "", Kind::Query, "timescale", "the time scale",
     [](CommandCall& c) { return platform::FormatFloat(c.Engine().Clock().TimeScale()); }},
    {"log", "", Kind::Query, "log", "the log lines since the last `log`, then .",
     [](CommandCall& c) { return Lines(c.Engine().GetLog().Drain()); }},
    {"opened", "", Kind::Query, "opened", "the addresses opened in the browser since the last `opened`, then .",
     [](CommandCall& c) { return Lines(c.Engine().App().DrainOpened()); }},
    {"music", "", Kind::Query, "music", "the playing music's clip and heard volume, or none", Music},
    {"volumes", "", Kind::Query, "volumes", "the three global volumes", Volumes},
    {"sounds", "", Kind::Query, "sounds", "the sound effects played since the last `sounds`, CLIP VOLUME each, then .", Sounds},
    {"kit", "hp", Kind::Query, "kit hp", "the player's hit points",
     [](CommandCall& c) {
         // The verb and its sub-verb are both counted, so 2 means no further words: `kit hp 3`
         // gets the usage.
         c.Need(2);
         return platform::FormatFloat(combat::Combatants::PlayerHitPoints(c.Engine()));
     }},
    {"kit", "weapon", Kind::Query, "kit weapon SLOT", "the weapon in SLOT: owned ammo clip", KitWeapon},
    {"kit", "enemies", Kind::Query, "kit enemies",
     "one line per enemy, I alive|dead STATE DISTANCE seen|unseen, then .", KitEnemies, KitTargets},
    {"kit", "enemy", Kind::Query, "kit enemy I", "enemy I's line of kit enemies, then its hit points", KitEnemy,
     KitTargets},
    {"kit", "player", Kind::Query, "kit player", "the player: X Y Z HP SLOT ROUNDS", KitPlayer},
    {"ads", "", Kind::Query, "ads", "the state of the ads SDK and the advert on screen",
     [](CommandCall& c) { return c.App().Ads().Summary(); }},
    {"screen", "", Kind::Query, "screen", "the visible UI as an indented tree, buttons numbered [N]",
     [](CommandCall& c) { return c.Console().Screen(); }},
    {"help", "", Kind::Query, "help", "this list", [](CommandCall& c) { return c.Console().Help(); }},
};

// A verb is a family as soon as one entry gives it a sub-verb: true for kit and ads, false for
// text. Find and Match both use this to decide how to read the second word.
bool HasFamily(std::string_view verb) {
    for (const ConsoleCommand& command : kCommands) {
        if (command.verb == verb && !command.sub.empty()) return true;
    }
    return false;
}

}  // namespace

// The span points into the constant table, which lasts as long as the program, so callers may keep
// it and the pointers that Find returns.
std::span<const ConsoleCommand> ConsoleCommand::All() { return kCommands; }

std::string ConsoleCommand::Name() const { return sub.empty() ? std::string(verb) : fmt::format("{} {}", verb, sub); }

const ConsoleCommand* ConsoleCommand::Find(const std::vector<std::string>& words) {
    if (words.empty()) return nullptr;
    const bool family = HasFamily(words[0]);
    for (const ConsoleCommand& command : kCommands) {
        if (command.verb != words[0]) continue;
        // An entry without a sub-verb takes any number of words when its verb stands alone, so
        // `text A B` is for text. In a family it takes the bare verb only: `ads` is the query,
        // `ads fill banner on` goes to its own entry, and `ads foo` matches nothing instead of
        // passing for `ads`.
        if (command.sub.empty() ? !family || words.size() == 1 : words.size() >= 2 && words[1] == command.sub) {
            return &command;
        }
    }
    return nullptr;
}

const ConsoleCommand& ConsoleCommand::Match(const std::vector<std::string>& words) {
    if (const ConsoleCommand* command = Find(words)) return *command;
    // The list must hold at least one word; for an empty one, at() throws std::out_of_range and
    // not a ScriptError, so callers have to skip blank lines first.
    if (!HasFamily(words.at(0))) throw ScriptError{fmt::format("unknown command {}", words[0])};
    if (words.size() >= 2) throw ScriptError{fmt::format("unknown {} command {}", words[0], words[1])};
    // Only a family's bare verb with no entry of its own gets this far, such as `kit`; `ads` alone
    // has been found above. The sub-verbs are gathered from the table in its order, giving "usage:
    // kit kill|hurt|look" and so on, so a new entry shows up here by itself.
    std::string subs;
    for (const ConsoleCommand& command : kCommands) {
        if (command.verb != words[0] || command.sub.empty()) continue;
        if (!subs.empty()) subs += '|';
        subs += command.sub;
    }
    throw ScriptError{fmt::format("usage: {} {} ...", words[0], subs)};
}
