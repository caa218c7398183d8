/*
 * Prints the current screen as an indented text tree, one line a node, and numbers the buttons
 * that can be pressed. Print empties buttons_, then walks the active scene, the persistent objects
 * and last the advert. PrintNode appends to the text and to buttons_ together, so a printed number
 * is a position in that list and holds only until the next Print. Branches with no active UI in
 * them are left out.
 */
#include "play/ScreenPrinter.h"

#include <fmt/format.h>

#include "platform/adsdk/AdClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace {
bool IsUi(const platform::SceneNode& node) {
    // A rect alone is enough, so a plain container shows up as a node; a widget component counts
    // even without a rect.
    return node.hasRect || node.GetComponent<platform::UiText>() != nullptr ||
           node.GetComponent<platform::UiButton>() != nullptr || node.GetComponent<platform::UiImage>() != nullptr ||
           node.GetComponent<platform::UiSlider>() != nullptr;
}

// The one active child that carries the text of a button and nothing else, if there is one.
const platform::SceneNode* LabelChild(const platform::SceneNode& button) {
    const platform::SceneNode* label = nullptr;
    for (const auto& child : button.Children()) {
        if (!child->ActiveSelf()) continue;
        // A second active child, one without text or one with children gives no label, so those
        // children are printed on lines of their own. Inactive children were passed over above and
        // don't spoil the match.
        if (label != nullptr || child->GetComponent<platform::UiText>() == nullptr || child->ChildCount() > 0) return nullptr;
        label = child.get();
    }
    return label;
}

// The advert on screen as a node of the tree, with what takes it away; "" for none. A banner
// shows only where no advert covers the screen, as it is drawn.
std::string AdvertLine(const platform::ads::AdSdkState& state) {
    using platform::ads::AdKind;
    if (state.overlay) {
        const double left = state.overlay->secondsLeft;
        switch (state.overlay->kind) {
            case AdKind::Interstitial:
                return fmt::format("  Advert \"interstitial, {:.1f} s left\" <covers the game: ads close, or ads finish>\n", left);
            case AdKind::Rewarded:
                return fmt::format("  Advert \"rewarded video, {:.1f} s left\" <covers the game: ads finish earns its "
                                   "reward, ads close forfeits it>\n",
                                   left);
            case AdKind::Banner:
                return fmt::format("  Advert \"the banner's page, {:.1f} s left\" <covers the game: ads close>\n", left);
        }
    }
    const platform::ads::AdKindState& banner = state.Of(AdKind::Banner);
    if (!banner.visible) return {};
    return fmt::format("  Banner \"advert\" <at the {}: ads click opens its page>\n", platform::ads::AdPositionName(banner.position));
}

std::string OneLine(const std::string& text) {
    std::string flat;
    // Each break character becomes one space, so "\r\n" gives two. This keeps a node on a single
    // line of the output.
    for (const char c : text) flat += (c == '\n' || c == '\r') ? ' ' : c;
    return flat;
}
}  // namespace

bool ScreenPrinter::HoldsUi(const platform::SceneNode& node) const {
    // An inactive node hides its whole subtree, even active children. Checking each node's own
    // flag is enough, because the walk comes down from the roots and has already passed every
    // ancestor.
    if (!node.ActiveSelf()) return false;
    if (IsUi(node)) return true;
    for (const auto& child : node.Children()) {
        if (HoldsUi(*child)) return true;
    }
    return false;
}

void ScreenPrinter::PrintNode(const platform::SceneNode& node, int depth, std::string& out) {
    if (!HoldsUi(node)) return;
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    auto* button = node.GetComponent<platform::UiButton>();
    if (button != nullptr && button->interactable) {
        // Added before the size is read, so numbering starts at 1: the button shown as [3] is
        // buttons_[2].
        buttons_.emplace_back(button);
        line += fmt::format("[{}] ", buttons_.size());
    } else if (button != nullptr) {
        // A button that can't be pressed takes no number, so the numbers in use stay without gaps.
        line += "[-] ";
    }
    line += node.Name();
    // A button's label usually sits on a child of its own: show it on the button's line.
    const platform::SceneNode* label = nullptr;
    // Text on the button's own node comes first; label then stays null, and a text child gets its
    // own line below.
    if (button != nullptr && node.GetComponent<platform::UiText>() == nullptr) label = LabelChild(node);
    if (const auto* text = (label != nullptr ? label : &node)->GetComponent<platform::UiText>();
        text != nullptr && !text->text.empty()) {
        line += fmt::format(" \"{}\"", OneLine(text->text));
    }
    if (const auto* slider = node.GetComponent<platform::UiSlider>()) {
        line += fmt::format(" <slider {} of {}..{}>", platform::FormatFloat(slider->Value()),
                            platform::FormatFloat(slider->minValue), platform::FormatFloat(slider->maxValue));
    }
    if (const auto* image = node.GetComponent<platform::UiImage>(); image != nullptr && image->filled) {
        line += fmt::format(" <fill {}>", platform::FormatFloat(image->FillAmount()));
    }
    out += line + "\n";
    for (const auto& child : node.Children()) {
        // The label child is skipped because its text already stands on the button's line.
        // Children go one level deeper, which is two more spaces.
        if (child.get() != label) PrintNode(*child, depth + 1, out);
    }
}

std::string ScreenPrinter::Print() {
    // Numbers restart at 1 on each call, across scene and persistent objects alike.
    buttons_.clear();
    std::string out;
    // With no active scene the heading is left out, but persistent objects and adverts are still
    // printed.
    if (const platform::Scene* scene = engine_.ActiveScene()) {
        out += fmt::format("scene {}\n", scene->Name());
        for (const auto& root : scene->Roots()) PrintNode(*root, 1, out);
    }
    // Persistent objects draw over the scene (the consent panel, say), so they come last.
    for (const auto& root : engine_.PersistentRoots()) PrintNode(*root, 1, out);
    // The ads SDK draws over everything.
    if (const auto* ads = engine_.GetServices().Find<platform::ads::AdClient>()) out += AdvertLine(ads->State());
    return out;
}
