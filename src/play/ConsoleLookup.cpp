#include "play/ConsoleLookup.h"

#include <cstddef>
#include <string>

#include "play/ConsoleLine.h"
#include "play/GameApp.h"
#include "platform/content/ComponentRegistry.h"

std::optional<ConsoleLookup::Member> ConsoleLookup::SplitMember(std::string_view text) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, dot), text.substr(dot + 1)};
}

const platform::ComponentTypeInfo& ConsoleLookup::Type(std::string_view typeName) const {
    const platform::ComponentTypeInfo* type = app_.Registry().FindComponent(typeName);
    if (type == nullptr) throw ScriptError{fmt::format("unknown component type {}", typeName)};
    return *type;
}

platform::Component& ConsoleLookup::Live(std::string_view typeName) const {
    platform::Component* component = app_.Registry().LiveComponent(app_.GetEngine(), typeName);
    if (component == nullptr) throw ScriptError{fmt::format("no live {}", typeName)};
    return *component;
}

ConsoleLookup::LiveField ConsoleLookup::Field(std::string_view typeName, std::string_view fieldName) const {
    const platform::FieldInfo* field = Type(typeName).FindField(fieldName);
    if (field == nullptr) throw ScriptError{fmt::format("{} has no field {}", typeName, fieldName)};
    return {*field, Live(typeName)};
}

const platform::MethodInfo& ConsoleLookup::Method(std::string_view typeName, std::string_view methodName) const {
    const platform::MethodInfo* method = Type(typeName).FindMethod(methodName);
    if (method == nullptr) throw ScriptError{fmt::format("{} has no callable method {}", typeName, methodName)};
    return *method;
}

platform::SceneNode& ConsoleLookup::Node(std::string_view address) const {
    if (address.empty()) throw ScriptError{"an address is needed"};
    if (address.front() == '/') {
        if (platform::SceneNode* node = app_.GetEngine().FindByPath(address)) return *node;
        throw ScriptError{fmt::format("no object at {}", address)};
    }
    const auto member = SplitMember(address);
    if (!member) throw ScriptError{fmt::format("not an address: {} (use Type.field or /Root/child)", address)};
    const auto [typeName, rest] = *member;
    const auto slash = rest.find('/');
    std::string_view fieldName = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);

    std::optional<std::size_t> index;
    if (const auto bracket = fieldName.find('['); bracket != std::string_view::npos) {
        if (fieldName.back() != ']') throw ScriptError{fmt::format("bad index in {}", address)};
        index = static_cast<std::size_t>(
            ParseIndex(std::string(fieldName.substr(bracket + 1, fieldName.size() - bracket - 2)), "an index"));
        fieldName = fieldName.substr(0, bracket);
    }
    const LiveField target = Field(typeName, fieldName);
    if (index && !target.field.array) {
        throw ScriptError{fmt::format("{}.{} is not an array: it takes no [index]", typeName, fieldName)};
    }
    platform::SceneNode* node = target.field.node(&target.component, index);
    if (node == nullptr) {
        throw ScriptError{fmt::format("{}.{}{} refers to no object", typeName, fieldName,
                                      index ? fmt::format("[{}]", *index) : "")};
    }
    if (!path.empty()) {
        node = node->FindPath(path);
        if (node == nullptr) throw ScriptError{fmt::format("no object at {}", address)};
    }
    return *node;
}
