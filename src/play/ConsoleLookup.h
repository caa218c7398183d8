#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "play/ScriptError.h"
#include "platform/engine/SceneNode.h"

class GameApp;
namespace platform {
class Component;
struct ComponentTypeInfo;
struct FieldInfo;
struct MethodInfo;
}  // namespace platform

// What a console line names in the running game, looked up when the line runs: objects by
// address, the live component of a type, its fields and its methods. Every command goes
// through here, so each form is understood and each failure worded the same way everywhere.
//
// Addresses: `Type.field`, `Type.field[i]`, either followed by `/child/child…`, or
// `/Root/child/…`.
class ConsoleLookup {
public:
    // A field of the live component of its type.
    struct LiveField {
        const platform::FieldInfo& field;
        platform::Component& component;
    };

    explicit ConsoleLookup(GameApp& app) : app_(app) {}

    [[nodiscard]] platform::SceneNode& Node(std::string_view address) const;
    // The widget of type T on the object at `address`; `kind` names it in the message.
    template <class T>
    [[nodiscard]] T& Widget(std::string_view address, const char* kind) const {
        if (T* widget = Node(address).GetComponent<T>()) return *widget;
        throw ScriptError{fmt::format("{} is not a {}", address, kind)};
    }

    [[nodiscard]] const platform::ComponentTypeInfo& Type(std::string_view typeName) const;
    // The type's registered instance if it has one, else the first one found.
    [[nodiscard]] platform::Component& Live(std::string_view typeName) const;
    [[nodiscard]] LiveField Field(std::string_view typeName, std::string_view fieldName) const;
    [[nodiscard]] const platform::MethodInfo& Method(std::string_view typeName, std::string_view methodName) const;

    // `Type.member` split at its first dot; none without a dot.
    using Member = std::pair<std::string_view, std::string_view>;
    [[nodiscard]] static std::optional<Member> SplitMember(std::string_view text);

private:
    GameApp& app_;
};
