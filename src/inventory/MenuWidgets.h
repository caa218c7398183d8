#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

// Writes to the widgets that the menu screens reference from UpdateUI. A widget left unset on
// the scene object is skipped, so one gap in the designer's wiring does not blank the rest of
// the screen.
class MenuWidgets {
public:
    MenuWidgets() = delete;

    static void Write(const platform::Ref<platform::UiText>& label, std::string text) {
        if (platform::UiText* widget = label.Get()) widget->text = std::move(text);
    }
    static void Show(const platform::Ref<platform::SceneNode>& object, bool shown) {
        if (platform::SceneNode* node = object.Get()) node->SetActive(shown);
    }
    // A button is shown and hidden with its scene object.
    static void Show(const platform::Ref<platform::UiButton>& button, bool shown) {
        if (platform::UiButton* widget = button.Get()) widget->Node().SetActive(shown);
    }
};
