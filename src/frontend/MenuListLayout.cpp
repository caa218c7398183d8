#include "frontend/MenuListLayout.h"

#include <algorithm>

#include "platform/engine/SceneNode.h"

void MenuListLayout::Arrange() {
    const std::size_t perRow = static_cast<std::size_t>(std::max(columns, 1));
    const platform::SceneNode& container = list ? *list : Node();
    for (std::size_t i = 0; i < container.ChildCount(); ++i) {
        platform::SceneNode& entry = container.Child(i);
        const auto column = static_cast<float>(i % perRow);
        const auto row = static_cast<float>(i / perRow);
        entry.hasRect = true;
        entry.rect.anchor = {0.0f, 0.0f};
        entry.rect.position = {column * (cellWidth + spacingX) + cellWidth / 2.0f,
                               row * (cellHeight + spacingY) + cellHeight / 2.0f};
    }
}
