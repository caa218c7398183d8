#pragma once

#include "platform/engine/Component.h"

// Spreads the children of its object over a grid, row by row, in child order. The menu's lists
// are filled at run time with copies of one entry template, each at the template's place; on
// their container this puts entry i in cell i. Cells are measured from the container's top-left
// corner; each entry keeps its own size and is centred in its cell.
class MenuListLayout : public platform::Component {
public:
    int columns = 1;  // designer-set; below 1 counts as 1
    float cellWidth = 100.0f;
    float cellHeight = 30.0f;
    float spacingX = 0.0f;  // between columns
    float spacingY = 0.0f;  // between rows

    // Places every child in its cell now.
    void Arrange();

protected:
    // Entries come and go between frames (a list rebuilt by a click), so every frame re-places them.
    void OnStart() override { Arrange(); }
    void OnUpdate(float) override { Arrange(); }
};
