/*
 * Places a list's child entries on a grid, and does so again only when something changed. OnUpdate
 * compares the tree version and the grid's numbers with those Arrange last recorded, and a
 * difference in either runs Arrange.
 */
#include "frontend/MenuListLayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"

MenuListLayout::Grid MenuListLayout::CurrentGrid() const {
    return {list ? list.Get() : &Node(), columns, cellWidth, cellHeight, spacingX, spacingY};
}

void MenuListLayout::OnUpdate(float) {
    // The container is part of the tree: a list that died and another at its address changed it.
    if (GetEngine().TreeVersion() == arrangedTree_ && CurrentGrid() == arranged_) return;
    Arrange();
}

void MenuListLayout::Arrange() {
    arranged_ = CurrentGrid();
    arrangedTree_ = GetEngine().TreeVersion();
    const std::size_t perRow = static_cast<std::size_t>(std::max(columns, 1));
    const platform::SceneNode& container = *arranged_.container;
    for (std::size_t i = 0; i < container.ChildCount(); ++i) {
        platform::SceneNode& entry = container.Child(i);
        // With 2 columns, 100 x 30 cells and spacings 10 and 5, entry 3 gets column 1, row 1 and
        // its centre at (160, 50).
        const auto column = static_cast<float>(i % perRow);
        const auto row = static_cast<float>(i / perRow);
        entry.hasRect = true;
        entry.rect.anchor = {0.0f, 0.0f};
        entry.rect.position = {column * (cellWidth + spacingX) + cellWidth / 2.0f,
                               row * (cellHeight + spacingY) + cellHeight / 2.0f};
    }
}
