#include "play/ScriptConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "play/GameApp.h"
#include "play/ScreenPrinter.h"
#include "platform/adsdk/AdClient.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/engine/Format.h"
#include "platform/kit/FpsRig.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace {

using platform::SceneNode;

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        words.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// A '#' at the start of a line or after a blank starts a comment.
std::string_view StripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

// Everything after the first `count` words of the line, as written.
std::string_view RestAfterWords(std::string_view line, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t w = 0; w < count; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    return Trim(line.substr(std::min(i, line.size())));
}

ScriptConsole::ScriptError Error(std::string message) { return ScriptConsole::ScriptError{std::move(message)}; }

double ParseNumber(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    throw Error(fmt::format("{} must be a number, got \"{}\"", what, text));
}

long long ParseCount(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used == text.size() && value >= 0) return value;
    } catch (const std::exception&) {
    }
    throw Error(fmt::format("{} must be a whole number of 0 or more, got \"{}\"", what, text));
}

// The scene that shows the boot's progress bar.
constexpr const char* kLoadingSceneName = "Loading";
// At most this many frames (30 s) pass by themselves after an input at the console.
constexpr long long kMaxSettleFrames = 30 * 60;

std::string Bool(bool value) { return value ? "true" : "false"; }

std::string ColorText(const platform::Color& c) { return fmt::format("{:.3f} {:.3f} {:.3f} {:.3f}", c.r, c.g, c.b, c.a); }

void Need(const std::vector<std::string>& words, std::size_t count, const char* usage) {
    if (words.size() != count) throw Error(std::string("usage: ") + usage);
}

}  // namespace

ScriptConsole::ScriptConsole(GameApp& app, std::ostream& out) : app_(app), out_(out) {}

// ------------------------------------------------------------------ addresses

SceneNode& ScriptConsole::Resolve(std::string_view address) {
    platform::Engine& engine = app_.GetEngine();
    if (address.empty()) throw Error("an address is needed");
    if (address.front() == '/') {
        if (SceneNode* node = engine.FindByPath(address)) return *node;
        throw Error(fmt::format("no object at {}", address));
    }
    const auto dot = address.find('.');
    if (dot == std::string_view::npos) throw Error(fmt::format("not an address: {} (use Type.field or /Root/child)", address));
    const std::string_view typeName = address.substr(0, dot);
    std::string_view rest = address.substr(dot + 1);
    const auto slash = rest.find('/');
    std::string_view fieldPart = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);

    std::optional<std::size_t> index;
    if (const auto bracket = fieldPart.find('['); bracket != std::string_view::npos) {
        if (fieldPart.back() != ']') throw Error(fmt::format("bad index in {}", address));
        index = static_cast<std::size_t>(
            ParseCount(std::string(fieldPart.substr(bracket + 1, fieldPart.size() - bracket - 2)), "an index"));
        fieldPart = fieldPart.substr(0, bracket);
    }
    const platform::ComponentRegistry& registry = app_.Registry();
    const platform::ComponentTypeInfo* type = registry.FindComponent(typeName);
    if (type == nullptr) throw Error(fmt::format("unknown component type {}", typeName));
    const platform::FieldInfo* field = type->FindField(fieldPart);
    if (field == nullptr) throw Error(fmt::format("{} has no field {}", typeName, fieldPart));
    platform::Component* component = registry.LiveComponent(engine, typeName);
    if (component == nullptr) throw Error(fmt::format("no live {}", typeName));
    SceneNode* node = field->node(component, index);
    if (node == nullptr) {
        throw Error(fmt::format("{}.{}{} refers to no object", typeName, fieldPart, index ? fmt::format("[{}]", *index) : ""));
    }
    if (!path.empty()) {
        SceneNode* child = node->FindPath(path);
        if (child == nullptr) throw Error(fmt::format("no object at {}", address));
        node = child;
    }
    return *node;
}

template <class T>
T& ScriptConsole::Widget(std::string_view address, const char* kind) {
    SceneNode& node = Resolve(address);
    if (T* widget = node.GetComponent<T>()) return *widget;
    throw Error(fmt::format("{} is not a {}", address, kind));
}

std::string ScriptConsole::FieldValue(std::string_view address) {
    const auto dot = address.find('.');
    if (dot == std::string_view::npos) throw Error("usage: get Type.field");
    const std::string_view typeName = address.substr(0, dot);
    const std::string_view fieldName = address.substr(dot + 1);
    const platform::ComponentRegistry& registry = app_.Registry();
    const platform::ComponentTypeInfo* type = registry.FindComponent(typeName);
    if (type == nullptr) throw Error(fmt::format("unknown component type {}", typeName));
    const platform::FieldInfo* field = type->FindField(fieldName);
    if (field == nullptr) throw Error(fmt::format("{} has no field {}", typeName, fieldName));
    platform::Component* component = registry.LiveComponent(app_.GetEngine(), typeName);
    if (component == nullptr) throw Error(fmt::format("no live {}", typeName));
    return field->describe(component, registry);
}

// ------------------------------------------------------------------ commands

bool ScriptConsole::IsQuery(const std::vector<std::string>& words) const {
    static const char* const kQueries[] = {"text", "active", "fill",  "color",  "sprite",  "interactable",
                                           "value", "children", "pref", "scene", "timescale", "log",
                                           "opened", "music", "volumes", "screen", "get"};
    if (words.empty()) return false;
    for (const char* q : kQueries) {
        if (words[0] == q) return true;
    }
    if (words[0] == "kit") return words.size() >= 2 && (words[1] == "hp" || words[1] == "weapon");
    if (words[0] == "ads") return words.size() == 1;
    return false;
}

std::string ScriptConsole::Query(const std::vector<std::string>& words, std::string_view line) {
    platform::Engine& engine = app_.GetEngine();
    const std::string& verb = words[0];
    auto address = [&]() -> std::string {
        if (words.size() < 2) throw Error(fmt::format("usage: {} ADDR", verb));
        return std::string(RestAfterWords(line, 1));
    };
    if (verb == "text") return Widget<platform::UiText>(address(), "text").text;
    if (verb == "active") return Bool(Resolve(address()).ActiveInHierarchy());
    if (verb == "fill") return platform::FormatFloat(Widget<platform::UiImage>(address(), "image").FillAmount());
    if (verb == "sprite") return Widget<platform::UiImage>(address(), "image").sprite;
    if (verb == "color") {
        SceneNode& node = Resolve(address());
        if (auto* image = node.GetComponent<platform::UiImage>()) return ColorText(image->color);
        if (auto* text = node.GetComponent<platform::UiText>()) return ColorText(text->color);
        throw Error(fmt::format("{} has no image or text", words[1]));
    }
    if (verb == "interactable") {
        SceneNode& node = Resolve(address());
        if (auto* button = node.GetComponent<platform::UiButton>()) return Bool(button->interactable);
        if (auto* slider = node.GetComponent<platform::UiSlider>()) return Bool(slider->interactable);
        throw Error(fmt::format("{} is not a button or slider", words[1]));
    }
    if (verb == "value") return platform::FormatFloat(Widget<platform::UiSlider>(address(), "slider").Value());
    if (verb == "children") {
        SceneNode& node = Resolve(address());
        std::string names;
        for (const auto& child : node.Children()) {
            if (!names.empty()) names += ' ';
            names += child->Name();
        }
        return names;
    }
    if (verb == "get") return FieldValue(address());
    if (verb == "pref") {
        Need(words, 2, "pref KEY");
        const auto value = app_.Prefs().Peek(words[1]);
        if (!value) return "absent";
        if (const int* i = std::get_if<int>(&*value)) return "int " + platform::FormatInt(*i);
        return "float " + platform::FormatFloat(std::get<float>(*value));
    }
    if (verb == "scene") return engine.Loader().ActiveSceneName();
    if (verb == "timescale") return platform::FormatFloat(engine.Clock().TimeScale());
    if (verb == "log" || verb == "opened") {
        const auto lines = verb == "log" ? engine.GetLog().Drain() : engine.App().DrainOpened();
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        return text + ".";
    }
    if (verb == "music") {
        const auto music = app_.Sound().CurrentMusic();
        if (!music) return "none";
        return music->clip.Name() + " " + platform::FormatFloat(music->effectiveVolume);
    }
    if (verb == "volumes") {
        platform::SoundPlayer& sound = app_.Sound();
        return fmt::format("music {} sounds {} ui {}", platform::FormatFloat(sound.GlobalMusicVolume()),
                           platform::FormatFloat(sound.GlobalSoundsVolume()),
                           platform::FormatFloat(sound.GlobalUISoundsVolume()));
    }
    if (verb == "screen") return Screen();
    bool wasQuery = true;
    if (verb == "kit") return KitCommand(words, wasQuery);
    if (verb == "ads") return AdsCommand(words, wasQuery);
    throw Error(fmt::format("unknown query {}", verb));
}

std::string ScriptConsole::Screen() {
    ScreenPrinter printer(app_.GetEngine());
    std::string text = printer.Print();
    screenButtons_ = printer.Buttons();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string ScriptConsole::KitCommand(const std::vector<std::string>& words, bool& wasQuery) {
    platform::Engine& engine = app_.GetEngine();
    if (words.size() < 2) throw Error("usage: kit kill|hurt|hp|weapon ...");
    const std::string& sub = words[1];
    try {
        if (sub == "kill") {
            Need(words, 6, "kit kill I BODY DIST BY");
            const auto index = static_cast<std::size_t>(ParseCount(words[2], "the enemy index"));
            const auto distance = static_cast<float>(ParseNumber(words[4], "the distance"));
            SceneNode* killer = nullptr;
            if (words[5] != "-") {
                killer = engine.Find(words[5]);
                if (killer == nullptr) throw Error(fmt::format("no active object named {}", words[5]));
            }
            platform::FpsRig::KillEnemy(engine, index, words[3], distance, killer);
            wasQuery = false;
            return {};
        }
        if (sub == "hurt") {
            Need(words, 3, "kit hurt HP");
            platform::FpsRig::HurtPlayer(engine, static_cast<float>(ParseNumber(words[2], "the damage")));
            wasQuery = false;
            return {};
        }
        if (sub == "hp") {
            Need(words, 2, "kit hp");
            return platform::FormatFloat(platform::FpsRig::PlayerHitPoints(engine));
        }
        if (sub == "weapon") {
            Need(words, 3, "kit weapon SLOT");
            const auto state = platform::FpsRig::WeaponState(engine, static_cast<int>(ParseCount(words[2], "the slot")));
            return fmt::format("{} {} {}", Bool(state.owned), state.ammo, state.clip);
        }
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(e.what());
    }
    throw Error(fmt::format("unknown kit command {}", sub));
}

std::string ScriptConsole::AdsCommand(const std::vector<std::string>& words, bool& wasQuery) {
    auto& network = app_.Ads().Network();
    if (words.size() == 1) return app_.Ads().Summary();
    wasQuery = false;
    const std::string& sub = words[1];
    if (sub == "fill") {
        Need(words, 4, "ads fill banner|interstitial|rewarded on|off");
        platform::ads::AdKind kind;
        if (words[2] == "banner") {
            kind = platform::ads::AdKind::Banner;
        } else if (words[2] == "interstitial") {
            kind = platform::ads::AdKind::Interstitial;
        } else if (words[2] == "rewarded") {
            kind = platform::ads::AdKind::Rewarded;
        } else {
            throw Error("usage: ads fill banner|interstitial|rewarded on|off");
        }
        if (words[3] != "on" && words[3] != "off") throw Error("usage: ads fill KIND on|off");
        network.SetFill(kind, words[3] == "on");
        return {};
    }
    if (sub == "finish" || sub == "close") {
        Need(words, 2, "ads finish|close");
        const bool ended = sub == "finish" ? network.FinishOverlay() : network.CloseOverlay();
        if (!ended) throw Error("no advert is on screen");
        return {};
    }
    throw Error(fmt::format("unknown ads command {}", sub));
}

void ScriptConsole::SettleAfterInput() {
    platform::Engine& engine = app_.GetEngine();
    engine.Frame();
    // The boot screens and loading screens pass by themselves, as they would on a device, so a
    // player at the console never has to guess how long to wait. Nothing moves while the clock
    // stands still, so a stopped clock ends the wait at once.
    const auto list = engine.Loader().BuildList();
    const std::string splash = list.empty() ? std::string{} : list.front();
    auto passing = [&] {
        const std::string scene = engine.Loader().ActiveSceneName();
        return engine.Loader().IsLoading() || scene == splash || scene == kLoadingSceneName;
    };
    for (long long i = 0; i < kMaxSettleFrames && passing() && engine.Clock().TimeScale() > 0.0f; ++i) engine.Frame();
}

void ScriptConsole::RunFrames(long long count) {
    platform::Engine& engine = app_.GetEngine();
    for (long long i = 0; i < count; ++i) engine.Frame();
}

void ScriptConsole::RunCommand(const std::vector<std::string>& words, std::string_view line) {
    platform::Engine& engine = app_.GetEngine();
    const std::string& verb = words[0];
    if (verb == "frames") {
        Need(words, 2, "frames N");
        RunFrames(ParseCount(words[1], "the frame count"));
        return;
    }
    if (verb == "wait") {
        Need(words, 2, "wait SECONDS");
        const double seconds = ParseNumber(words[1], "the wait");
        if (seconds < 0) throw Error("the wait must not be negative");
        RunFrames(std::llround(seconds * 60.0));
        return;
    }
    if (verb == "until-scene") {
        if (words.size() != 2 && words.size() != 3) throw Error("usage: until-scene NAME [SECONDS]");
        const double limit = words.size() == 3 ? ParseNumber(words[2], "the time limit") : 30.0;
        const long long maxFrames = std::llround(limit * 60.0);
        for (long long i = 0; engine.Loader().ActiveSceneName() != words[1]; ++i) {
            if (i >= maxFrames) {
                throw Error(fmt::format("scene {} not reached within {} s (showing {})", words[1],
                                        platform::FormatFloat(limit), engine.Loader().ActiveSceneName()));
            }
            engine.Frame();
        }
        return;
    }
    if (verb == "click") {
        if (words.size() < 2) throw Error("usage: click ADDR");
        const std::string address(RestAfterWords(line, 1));
        auto& button = Widget<platform::UiButton>(address, "button");
        if (!button.Node().ActiveInHierarchy()) throw Error(fmt::format("button {} is not active", address));
        if (!button.interactable) throw Error(fmt::format("button {} is not interactable", address));
        button.Click();
        engine.EndInput();
        return;
    }
    if (verb == "press") {
        Need(words, 2, "press N");
        const auto n = ParseCount(words[1], "the button number");
        if (n < 1 || static_cast<std::size_t>(n) > screenButtons_.size()) {
            throw Error(fmt::format("no button [{}] on the last screen", n));
        }
        platform::UiButton* button = screenButtons_[static_cast<std::size_t>(n - 1)].Get();
        if (button == nullptr || !button->Node().ActiveInHierarchy()) throw Error(fmt::format("button [{}] is gone", n));
        if (!button->interactable) throw Error(fmt::format("button [{}] is not interactable", n));
        button->Click();
        engine.EndInput();
        return;
    }
    if (verb == "call") {
        if (words.size() < 2) throw Error("usage: call Type.Method [ARG]");
        const auto dot = words[1].find('.');
        if (dot == std::string::npos) throw Error("usage: call Type.Method [ARG]");
        const std::string typeName = words[1].substr(0, dot);
        const std::string methodName = words[1].substr(dot + 1);
        const platform::ComponentRegistry& registry = app_.Registry();
        const platform::ComponentTypeInfo* type = registry.FindComponent(typeName);
        if (type == nullptr) throw Error(fmt::format("unknown component type {}", typeName));
        const platform::MethodInfo* method = type->FindMethod(methodName);
        if (method == nullptr) throw Error(fmt::format("{} has no callable method {}", typeName, methodName));
        platform::MethodArg arg;
        const std::string argText(RestAfterWords(line, 2));
        switch (method->arg) {
            case platform::ArgKind::None:
                if (!argText.empty()) throw Error(fmt::format("{} takes no argument", words[1]));
                break;
            case platform::ArgKind::Number:
                if (words.size() != 3) throw Error(fmt::format("{} takes one number", words[1]));
                arg = ParseNumber(words[2], "the argument");
                break;
            case platform::ArgKind::Text:
                arg = argText;
                break;
            case platform::ArgKind::Enumeration: {
                if (words.size() != 3) throw Error(fmt::format("{} takes one {} value", words[1], method->enumName));
                const platform::EnumTypeInfo* info = registry.FindEnumByName(method->enumName);
                if (info != nullptr && !info->ValueOf(words[2])) {
                    throw Error(fmt::format("{} is not a {} value", words[2], method->enumName));
                }
                arg = words[2];
                break;
            }
        }
        platform::Component* target = registry.LiveComponent(engine, typeName);
        if (target == nullptr) throw Error(fmt::format("no live {}", typeName));
        engine.Guarded(words[1], [&] { method->invoke(*target, arg); });
        engine.EndInput();
        return;
    }
    if (verb == "slide") {
        if (words.size() < 3) throw Error("usage: slide ADDR VALUE");
        const std::string address(RestAfterWords(line, 1).substr(0, RestAfterWords(line, 1).rfind(' ')));
        auto& slider = Widget<platform::UiSlider>(Trim(address), "slider");
        if (!slider.Node().ActiveInHierarchy()) throw Error(fmt::format("slider {} is not active", address));
        slider.SetValue(static_cast<float>(ParseNumber(words.back(), "the slider value")));
        engine.EndInput();
        return;
    }
    if (verb == "key") {
        Need(words, 2, "key back");
        if (words[1] != "back") throw Error("only the back key exists: key back");
        engine.GetInput().PressKey(platform::Key::Escape);
        return;
    }
    if (verb == "setpref") {
        Need(words, 4, "setpref KEY int|float VALUE");
        if (words[2] == "int") {
            const double value = ParseNumber(words[3], "the value");
            if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX) {
                throw Error("an int value must be a whole number in the 32-bit range");
            }
            app_.Prefs().SetInt(words[1], static_cast<int>(value));
        } else if (words[2] == "float") {
            app_.Prefs().SetFloat(words[1], static_cast<float>(ParseNumber(words[3], "the value")));
        } else {
            throw Error("usage: setpref KEY int|float VALUE");
        }
        engine.EndInput();
        return;
    }
    if (verb == "load") {
        Need(words, 2, "load NAME");
        if (!engine.Loader().HasScene(words[1])) throw Error(fmt::format("no scene named {} in the build", words[1]));
        engine.Loader().LoadScene(words[1]);
        engine.EndInput();
        return;
    }
    if (verb == "kit" || verb == "ads") {
        bool wasQuery = true;
        const std::string printed = verb == "kit" ? KitCommand(words, wasQuery) : AdsCommand(words, wasQuery);
        if (wasQuery) out_ << printed << '\n';
        engine.EndInput();
        return;
    }
    throw Error(fmt::format("unknown command {}", verb));
}

void ScriptConsole::Execute(std::string_view rawLine, int lineNumber) {
    lineNumber_ = lineNumber;
    const std::string_view line = Trim(StripComment(rawLine));
    if (line.empty()) return;
    const auto words = SplitWords(line);
    if (words[0] == "expect") {
        const std::string_view body = RestAfterWords(line, 1);
        const auto sep = body.find(" == ");
        if (sep == std::string_view::npos) throw Error("usage: expect QUERY == VALUE");
        const std::string_view query = Trim(body.substr(0, sep));
        const std::string_view want = Trim(body.substr(sep + 4));
        const auto queryWords = SplitWords(query);
        if (!IsQuery(queryWords)) throw Error(fmt::format("not a query: {}", query));
        const std::string got = Query(queryWords, query);
        if (got != want) {
            ++failed_;
            out_ << fmt::format("FAIL line {}: got \"{}\", want \"{}\"", lineNumber, got, want) << '\n';
        }
        return;
    }
    if (IsQuery(words)) {
        out_ << Query(words, line) << '\n';
        return;
    }
    RunCommand(words, line);
}

int ScriptConsole::RunScript(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            Execute(line, number);
        } catch (const ScriptError& error) {
            out_ << fmt::format("error line {}: {}", number, error.message) << '\n';
            return 2;
        }
        if (app_.GetEngine().App().QuitRequested()) break;
    }
    return failed_ > 0 ? 1 : 0;
}

int ScriptConsole::RunInteractive(std::istream& in, bool showScreen) {
    std::string line;
    int number = 0;
    if (showScreen) out_ << Screen() << '\n';
    while (true) {
        out_ << "> " << std::flush;
        if (!std::getline(in, line)) break;
        ++number;
        const std::string_view trimmed = Trim(line);
        if (trimmed == "quit" || trimmed == "exit") break;
        if (trimmed == "help") {
            out_ << "commands: screen, press N, frames N, wait S, click ADDR, call Type.Method [ARG], slide ADDR V,\n"
                    "  key back, text|active|fill|color|sprite|interactable|value|children ADDR, get Type.field,\n"
                    "  pref KEY, setpref KEY int|float V, scene, timescale, load NAME, log, opened, music, volumes,\n"
                    "  kit kill I BODY DIST BY, kit hurt HP, kit hp, kit weapon SLOT, ads, ads fill KIND on|off,\n"
                    "  ads finish, ads close, quit\n";
            continue;
        }
        try {
            Execute(line, number);
            const auto words = SplitWords(trimmed);
            // An input in the console is followed by one frame, as on a device, so the screen
            // shows what the input led to.
            static const char* const kInputs[] = {"press", "click", "call", "slide", "key", "load"};
            if (!words.empty() && std::find(std::begin(kInputs), std::end(kInputs), words[0]) != std::end(kInputs)) {
                SettleAfterInput();
            }
            if (showScreen && !words.empty() && !IsQuery(words)) out_ << Screen() << '\n';
        } catch (const ScriptError& error) {
            out_ << "error: " << error.message << '\n';
        }
        if (app_.GetEngine().App().QuitRequested()) break;
    }
    return 0;
}
