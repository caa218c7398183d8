/*
 * Builds and reads menu lists in which a record's index serves both as the position of its entry
 * among the children and as the entry's name. AppendEntry writes that name, EntryAt goes by
 * position, and PressedIndex turns the name of a pressed object back into the index. Designer data
 * errors throw, while an unusable press is only logged.
 */
#include "inventory/MenuList.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "catalogue/CheckedAt.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"

std::string MenuList::IndexName(std::size_t index) { return platform::FormatInt(static_cast<long long>(index)); }

platform::SceneNode& MenuList::AppendEntry(platform::Engine& engine,
                                           const std::shared_ptr<const platform::Prefab>& entryTemplate,
                                           std::string_view templateField, platform::SceneNode& content,
                                           std::size_t index) {
    if (!entryTemplate) throw std::runtime_error("UpdateUI." + std::string(templateField) + " names no template");
    platform::SceneNode& entry = engine.Instantiate(*entryTemplate, content);
    // EntryAt counts children and ignores this name, so callers must append in index order to
    // content that holds no other children, or position and name drift apart.
    entry.SetName(IndexName(index));
    return entry;
}

platform::SceneNode& MenuList::EntryAt(const platform::SceneNode& content, int index, std::string_view entries) {
    return *CheckedAt(content.Children(), index, "entry", entries);
}

platform::SceneNode& MenuList::Part(const platform::SceneNode& parent, std::string_view path) {
    platform::SceneNode* part = parent.FindPath(path);
    if (part == nullptr) throw std::runtime_error(platform::Quoted(parent.Name()) + " has no part " + platform::Quoted(path));
    return *part;
}

void MenuList::ThrowMissingWidget(const platform::SceneNode& parent, std::string_view path, std::string_view typeName) {
    const std::string where = path.empty() ? platform::Quoted(parent.Name()) : platform::Quoted(parent.Name()) + "/" + platform::Quoted(path);
    throw std::runtime_error(where + " carries no " + std::string(typeName));
}

// The result is not checked against any list, so the caller must still bound it.
std::optional<int> MenuList::PressedIndex(platform::Engine& engine, std::string_view handler) {
    const platform::SceneNode* pressed = engine.SelectedObject();
    if (pressed == nullptr) {
        engine.GetLog().Write(std::string(handler) + ": no pressed button to read a list index from");
        return std::nullopt;
    }
    const std::string& name = pressed->Name();
    int index = -1;
    // Digits only: no sign, no spaces; the whole name must be the number.
    const bool digitsOnly = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
    // from_chars alone would accept "-1", hence the digit test above. A number too large for int,
    // such as "99999999999", passes that test but sets error here. Leading zeros are accepted:
    // "007" gives 7.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (!digitsOnly || error != std::errc() || end != name.data() + name.size()) {
        engine.GetLog().Write(std::string(handler) + ": the pressed button " + platform::Quoted(name) +
                              " is not named with a list index");
        return std::nullopt;
    }
    return index;
}
