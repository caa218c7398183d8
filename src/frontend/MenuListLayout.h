#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneNode.h"

// Spreads the entries of a menu list over a grid, row by row, in child order. The lists are
// filled at run time with copies of one entry template, each at the template's place; this
// puts entry i in cell i. Cells are measured from the list's top-left corner; each entry keeps
// its own size and is centred in its cell.
//
// It may sit on an object of its own that stays active while the list's screen is hidden, so
// the entries are in place whenever the screen shows.
class MenuListLayout : public platform::Component {
public:
    platform::Ref<platform::SceneNode> list;  // designer-set; unset: this object's own children
    int columns = 1;                          // below 1 counts as 1
    float cellWidth = 100.0f;
    float cellHeight = 30.0f;
    float spacingX = 0.0f;  // between columns
    float spacingY = 0.0f;  // between rows

    // Places every entry in its cell now.
    void Arrange();

protected:
    // Entries come and go between frames (a list rebuilt by a click): a frame after the tree
    // changed, or the grid's numbers did, places them again; any other frame has nothing to do.
    void OnStart() override { Arrange(); }
    void OnUpdate(float) override;

private:
    // What the entries were last placed by.
    struct Grid {
        const platform::SceneNode* container = nullptr;
        int columns = 0;
        float cellWidth = 0.0f;
        float cellHeight = 0.0f;
        float spacingX = 0.0f;
        float spacingY = 0.0f;
        friend bool operator==(const Grid&, const Grid&) = default;
    };
    [[nodiscard]] Grid CurrentGrid() const;

    Grid arranged_;
    std::uint64_t arrangedTree_ = 0;
};
