#pragma once

#include <string>
#include <vector>

#include "platform/engine/Ref.h"

namespace platform {
class Engine;
class SceneNode;
class UiButton;
}  // namespace platform

// What a player would see: the active UI objects of the loaded scenes as an indented tree,
// with their texts; every visible, interactable button is numbered [N] for `press N`.
// Objects that neither are UI nor hold UI are left out, so a level's enemies don't bury its HUD.
// An advert on screen (one covering the game, or the banner) is the last node, saying what
// takes it away.
class ScreenPrinter {
public:
    explicit ScreenPrinter(platform::Engine& engine) : engine_(engine) {}

    [[nodiscard]] std::string Print();
    // The numbered buttons of the last Print, [1] first.
    [[nodiscard]] const std::vector<platform::Ref<platform::UiButton>>& Buttons() const { return buttons_; }

private:
    bool HoldsUi(const platform::SceneNode& node) const;
    void PrintNode(const platform::SceneNode& node, int depth, std::string& out);

    platform::Engine& engine_;
    std::vector<platform::Ref<platform::UiButton>> buttons_;
};
