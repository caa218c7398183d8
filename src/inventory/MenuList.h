#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/SceneNode.h"

namespace platform {
class Engine;
class Prefab;
}  // namespace platform

// The menu's lists (store tabs, inventory items, stories, levels, quests): one entry copied from
// a designer template per catalogue record, the entry and its button named with the record's
// index in decimal. A click handler learns which record was pressed from the name of the UI's
// selected object, so a name is the only link between a button and its record.
//
// Missing templates and template parts are designer data errors: they throw a message naming
// the template field and the part, which the engine's guard logs once for the call.
class MenuList {
public:
    MenuList() = delete;

    // The decimal name of a list index ("0", "12").
    [[nodiscard]] static std::string IndexName(std::size_t index);

    // A copy of `entryTemplate` appended as the last child of `content`, keeping its local
    // layout, named with `index`. `templateField` names the template in messages.
    static platform::SceneNode& AppendEntry(platform::Engine& engine,
                                            const std::shared_ptr<const platform::Prefab>& entryTemplate,
                                            std::string_view templateField, platform::SceneNode& content,
                                            std::size_t index);

    // Child `index` of `content` (the entry of record `index`); throws std::out_of_range past
    // the last entry.
    [[nodiscard]] static platform::SceneNode& EntryAt(const platform::SceneNode& content, int index,
                                                      std::string_view entries);

    // The object at `path` ("BuyInfo/AmountText") under `parent`; throws naming both when absent.
    [[nodiscard]] static platform::SceneNode& Part(const platform::SceneNode& parent, std::string_view path);

    // The component T on the object at `path` under `parent` ("" is `parent` itself); throws
    // naming the path and `typeName` when the object or the component is absent.
    template <class T>
    [[nodiscard]] static T& PartWidget(const platform::SceneNode& parent, std::string_view path,
                                       std::string_view typeName);

    // The index that the UI's selected object (the button just pressed) is named with. A missing
    // object or a name that is not a decimal index writes one line naming `handler` to the log
    // and gives nothing, so the handler does nothing.
    [[nodiscard]] static std::optional<int> PressedIndex(platform::Engine& engine, std::string_view handler);

private:
    [[noreturn]] static void ThrowMissingWidget(const platform::SceneNode& parent, std::string_view path,
                                                std::string_view typeName);
};

template <class T>
T& MenuList::PartWidget(const platform::SceneNode& parent, std::string_view path, std::string_view typeName) {
    const platform::SceneNode& node = path.empty() ? parent : Part(parent, path);
    T* widget = node.GetComponent<T>();
    if (widget == nullptr) ThrowMissingWidget(parent, path, typeName);
    return *widget;
}
