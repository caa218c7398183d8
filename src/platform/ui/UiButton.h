#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {

class UiImage;

// A clickable button. Its handlers run in the order they were added: the ones bound by name
// in the scene file first, then those that code adds.
class UiButton : public Component {
public:
    bool interactable = true;

    void AddListener(std::function<void()> handler, std::string description = {});
    void RemoveAllListeners();
    [[nodiscard]] std::size_t ListenerCount() const { return handlers_.size(); }
    [[nodiscard]] const std::vector<std::string>& ListenerDescriptions() const { return descriptions_; }

    // A click: the button becomes the UI's selected object, then each handler runs (guarded:
    // one that throws is logged and the next still runs). Does nothing when not interactable,
    // not active or destroyed; returns whether the click was taken.
    bool Click();
    // The button's image: the UiImage on the same object, if any.
    [[nodiscard]] UiImage* Image() const;

private:
    std::vector<std::function<void()>> handlers_;
    std::vector<std::string> descriptions_;
};

}  // namespace platform
