#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/LoadContext.h"
#include "platform/engine/Component.h"

namespace platform {

class Engine;
class SceneCheck;
class SceneNode;

class ComponentRegistry;

// One designer field of a component or record type.
struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field of `object`.
    std::function<void(void* object, const nlohmann::ordered_json& value, const LoadContext& at)> load;
    // The field's value as text (numbers in the game's formats, paths for references).
    std::function<std::string(const void* object, const ComponentRegistry& registry)> describe;
    // For reference fields (or arrays of them): the object referred to, element `index` of an
    // array; null when the field refers to nothing or is not a reference.
    std::function<SceneNode*(const void* object, std::optional<std::size_t> index)> node;
    // Set for a required field (a reference, or an array of them, that the designer must set):
    // the parts of it that refer to nothing, the field itself (no index: a null reference or an
    // empty array) or an element of the array; none when it is set.
    std::function<std::vector<std::optional<std::size_t>>(const void* object)> unset;
    // An array field: its elements are reached by index.
    bool array = false;

    [[nodiscard]] bool Required() const { return static_cast<bool>(unset); }
};

// An argument of a method bound by name: none, a number, a text or an enumeration value name.
using MethodArg = std::variant<std::monostate, double, std::string>;

enum class ArgKind { None, Number, Text, Enumeration };

// A public method that a button, a slider or the console may call by name.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string enumName;  // for ArgKind::Enumeration, when the enumeration was registered first
    bool wholeNumber = false;  // ArgKind::Number whose parameter is an int
    std::type_index enumType{typeid(void)};  // for ArgKind::Enumeration
    // Throws std::invalid_argument for an argument of the wrong kind or an unknown enum name.
    std::function<void(Component& target, const MethodArg& arg)> invoke;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    // The registered singleton instance of the type, if the type has one.
    std::function<Component*(const Engine&)> liveInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Run on each component of the type once a scene file is built, its paths resolved; throws
    // SceneLoadError through the SceneCheck to stop the load.
    std::function<void(Component&, const SceneCheck&)> check;

    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view method) const;
};

struct RecordTypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    // A default record, for tools and tests that walk the registry; its fields take the
    // record's address (get()).
    std::function<std::shared_ptr<void>()> create;
    std::vector<FieldInfo> fields;
    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
};

struct EnumTypeInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    [[nodiscard]] std::optional<int> ValueOf(std::string_view valueName) const;
    [[nodiscard]] std::string NameOf(int value) const;  // the number as text when unnamed
};

template <class T>
struct FieldCodec;  // see FieldCodec.h

// The field types that refer to objects or widgets: Ref<T> and arrays of them.
template <class M>
struct IsReferenceField : std::false_type {};
template <class T>
struct IsReferenceField<Ref<T>> : std::true_type {};
template <class T>
struct IsReferenceField<std::vector<Ref<T>>> : std::true_type {};

class ComponentRegistry;

template <class T>
class ComponentTypeBuilder {
public:
    ComponentTypeBuilder(ComponentRegistry& registry, ComponentTypeInfo& info) : registry_(registry), info_(info) {}

    template <class C, class M>
        requires std::is_base_of_v<C, T>
    ComponentTypeBuilder& Field(std::string name, M C::*member);
    // A reference (or an array of them) that the designer must set: once a scene is built, the
    // engine logs each one that refers to nothing, naming the object and the field.
    template <class C, class M>
        requires std::is_base_of_v<C, T> && IsReferenceField<M>::value
    ComponentTypeBuilder& RequiredField(std::string name, M C::*member);

    ComponentTypeBuilder& Method(std::string name, void (T::*method)());
    ComponentTypeBuilder& Method(std::string name, void (T::*method)(int));
    ComponentTypeBuilder& Method(std::string name, void (T::*method)(float));
    ComponentTypeBuilder& Method(std::string name, void (T::*method)(const std::string&));
    template <class E>
        requires std::is_enum_v<E>
    ComponentTypeBuilder& Method(std::string name, void (T::*method)(E));

    // The type's static instance accessor (singletons).
    ComponentTypeBuilder& Instance(T* (*accessor)(const Engine&));
    // A check of each component of the type in a built scene file (see SceneCheck).
    ComponentTypeBuilder& Check(void (*check)(T&, const SceneCheck&)) {
        info_.check = [check](Component& c, const SceneCheck& at) { check(static_cast<T&>(c), at); };
        return *this;
    }

    // A field with its own load and describe (one behind a setter, a handler list).
    ComponentTypeBuilder& CustomField(FieldInfo field) {
        info_.fields.push_back(std::move(field));
        return *this;
    }

private:
    // "Type.Method", for the messages of a bad argument.
    [[nodiscard]] std::string Qualified(const std::string& method) const { return info_.name + "." + method; }
    MethodInfo& AddMethod(std::string name, ArgKind kind,
                          std::function<void(platform::Component&, const MethodArg&)> invoke);

    ComponentRegistry& registry_;
    ComponentTypeInfo& info_;
};

template <class T>
class RecordTypeBuilder {
public:
    explicit RecordTypeBuilder(RecordTypeInfo& info) : info_(info) {}
    template <class M>
    RecordTypeBuilder& Field(std::string name, M T::*member);

private:
    RecordTypeInfo& info_;
};

// The component, record and enumeration types that scene files may name, with their designer
// fields and their methods callable by name. Filled once at start-up by explicit registration
// functions (no static self-registration, which static libraries would silently drop).
class ComponentRegistry {
public:
    template <class T>
    ComponentTypeBuilder<T> Component(std::string name) {
        if (FindComponent(name) != nullptr) throw std::logic_error("component type registered twice: " + name);
        auto& info = components_.emplace_back(std::make_unique<ComponentTypeInfo>());
        info->name = std::move(name);
        info->type = std::type_index(typeid(T));
        info->create = [] { return std::make_unique<T>(); };
        info->isInstance = [](const platform::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return ComponentTypeBuilder<T>(*this, *info);
    }
    template <class T>
    RecordTypeBuilder<T> Record(std::string name) {
        auto& info = records_[std::type_index(typeid(T))];
        info = std::make_unique<RecordTypeInfo>();
        info->name = std::move(name);
        info->type = std::type_index(typeid(T));
        info->create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        return RecordTypeBuilder<T>(*info);
    }
    template <class E>
        requires std::is_enum_v<E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
        auto& info = enums_[std::type_index(typeid(E))];
        info = std::make_unique<EnumTypeInfo>();
        info->name = std::move(name);
        for (auto& [valueName, value] : values) info->values.emplace_back(std::move(valueName), static_cast<int>(value));
    }

    [[nodiscard]] const ComponentTypeInfo* FindComponent(std::string_view name) const;
    [[nodiscard]] const ComponentTypeInfo* FindComponentOf(const platform::Component& component) const;
    [[nodiscard]] const RecordTypeInfo* FindRecord(std::type_index type) const;
    [[nodiscard]] const EnumTypeInfo* FindEnum(std::type_index type) const;
    [[nodiscard]] const EnumTypeInfo* FindEnumByName(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<ComponentTypeInfo>>& Components() const { return components_; }
    // Every record type, by name.
    [[nodiscard]] std::vector<const RecordTypeInfo*> Records() const;

    // The live component of a type: its registered instance if it has one, else the first one
    // found in frame order; null when none lives.
    [[nodiscard]] platform::Component* LiveComponent(const class Engine& engine, std::string_view typeName) const;

private:
    std::vector<std::unique_ptr<ComponentTypeInfo>> components_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordTypeInfo>> records_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumTypeInfo>> enums_;
};

}  // namespace platform

#include "platform/content/FieldCodec.h"

namespace platform {

template <class M>
struct IsArrayField : std::false_type {};
template <class T>
struct IsArrayField<std::vector<T>> : std::true_type {};

// `access` and `read` reach the field from the object (void*, const void*). They are taken as
// they come, not as std::function: each of the three functions below then holds its accessor in
// place, with no allocation per field at start-up and one call less per field loaded.
template <class M, class Access, class Read>
FieldInfo MakeFieldInfo(std::string name, Access access, Read read) {
    FieldInfo field;
    field.name = std::move(name);
    field.array = IsArrayField<M>::value;
    field.load = [access](void* object, const nlohmann::ordered_json& value, const LoadContext& at) {
        FieldCodec<M>::Load(value, access(object), at);
    };
    field.describe = [read](const void* object, const ComponentRegistry& registry) {
        return FieldCodec<M>::Describe(read(object), registry);
    };
    field.node = [read](const void* object, std::optional<std::size_t> index) {
        return FieldCodec<M>::Node(read(object), index);
    };
    return field;
}

template <class T>
template <class C, class M>
    requires std::is_base_of_v<C, T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Field(std::string name, M C::*member) {
    info_.fields.push_back(MakeFieldInfo<M>(
        std::move(name), [member](void* o) -> M& { return static_cast<T*>(static_cast<platform::Component*>(o))->*member; },
        [member](const void* o) -> const M& {
            return static_cast<const T*>(static_cast<const platform::Component*>(o))->*member;
        }));
    return *this;
}

namespace detail {
template <class T>
std::vector<std::optional<std::size_t>> UnsetParts(const Ref<T>& reference) {
    if (reference.IsNull()) return {std::nullopt};
    return {};
}
template <class T>
std::vector<std::optional<std::size_t>> UnsetParts(const std::vector<Ref<T>>& references) {
    if (references.empty()) return {std::nullopt};
    std::vector<std::optional<std::size_t>> parts;
    for (std::size_t i = 0; i < references.size(); ++i) {
        if (references[i].IsNull()) parts.emplace_back(i);
    }
    return parts;
}
}  // namespace detail

template <class T>
template <class C, class M>
    requires std::is_base_of_v<C, T> && IsReferenceField<M>::value
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::RequiredField(std::string name, M C::*member) {
    Field(std::move(name), member);
    info_.fields.back().unset = [member](const void* o) {
        return detail::UnsetParts(static_cast<const T*>(static_cast<const platform::Component*>(o))->*member);
    };
    return *this;
}

template <class T>
template <class M>
RecordTypeBuilder<T>& RecordTypeBuilder<T>::Field(std::string name, M T::*member) {
    info_.fields.push_back(MakeFieldInfo<M>(
        std::move(name), [member](void* o) -> M& { return static_cast<T*>(o)->*member; },
        [member](const void* o) -> const M& { return static_cast<const T*>(o)->*member; }));
    return *this;
}

// A designer field whose loaded value must pass `valid`; otherwise the load stops, naming the
// field's place, what it must be ("must be `rule`") and what it was. The value is read in
// place, so references in a list are fixed up later pointing at the member's own elements.
template <class T, class M, class Valid>
FieldInfo CheckedFieldInfo(std::string name, M T::*member, Valid valid, std::string rule) {
    auto constSelf = [](const void* o) -> const T& { return static_cast<const T&>(*static_cast<const platform::Component*>(o)); };
    FieldInfo field = MakeFieldInfo<M>(
        name, [member](void* o) -> M& { return static_cast<T&>(*static_cast<platform::Component*>(o)).*member; },
        [member](const void* o) -> const M& {
            return static_cast<const T&>(*static_cast<const platform::Component*>(o)).*member;
        });
    field.load = [load = std::move(field.load), member, valid, constSelf, rule = name + " must be " + std::move(rule)](
                     void* o, const nlohmann::ordered_json& value, const LoadContext& at) {
        load(o, value, at);
        const M& loaded = constSelf(o).*member;
        if (!valid(loaded)) at.Fail(rule + ", not " + FieldCodec<M>::Describe(loaded, at.Registry()));
    };
    return field;
}

namespace detail {
double NumberArg(const MethodArg& arg, std::string_view method);
// NumberArg narrowed without undefined conversions: a whole number in int range, a float in range.
int IntArg(const MethodArg& arg, std::string_view method);
float FloatArg(const MethodArg& arg, std::string_view method);
const std::string& TextArg(const MethodArg& arg, std::string_view method);
void NoArg(const MethodArg& arg, std::string_view method);
int EnumArg(const ComponentRegistry& registry, std::type_index type, const MethodArg& arg, std::string_view method);
}  // namespace detail

template <class T>
MethodInfo& ComponentTypeBuilder<T>::AddMethod(std::string name, ArgKind kind,
                                              std::function<void(platform::Component&, const MethodArg&)> invoke) {
    MethodInfo& method = info_.methods.emplace_back();
    method.name = std::move(name);
    method.arg = kind;
    method.invoke = std::move(invoke);
    return method;
}

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Method(std::string name, void (T::*method)()) {
    AddMethod(name, ArgKind::None, [method, name = Qualified(name)](platform::Component& c, const MethodArg& arg) {
        detail::NoArg(arg, name);
        (static_cast<T&>(c).*method)();
    });
    return *this;
}

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Method(std::string name, void (T::*method)(int)) {
    AddMethod(name, ArgKind::Number, [method, name = Qualified(name)](platform::Component& c, const MethodArg& arg) {
        (static_cast<T&>(c).*method)(detail::IntArg(arg, name));
    }).wholeNumber = true;
    return *this;
}

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Method(std::string name, void (T::*method)(float)) {
    AddMethod(name, ArgKind::Number, [method, name = Qualified(name)](platform::Component& c, const MethodArg& arg) {
        (static_cast<T&>(c).*method)(detail::FloatArg(arg, name));
    });
    return *this;
}

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Method(std::string name, void (T::*method)(const std::string&)) {
    AddMethod(name, ArgKind::Text, [method, name = Qualified(name)](platform::Component& c, const MethodArg& arg) {
        (static_cast<T&>(c).*method)(detail::TextArg(arg, name));
    });
    return *this;
}

template <class T>
template <class E>
    requires std::is_enum_v<E>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Method(std::string name, void (T::*method)(E)) {
    const EnumTypeInfo* info = registry_.FindEnum(std::type_index(typeid(E)));
    ComponentRegistry* registry = &registry_;
    MethodInfo& added = AddMethod(
        name, ArgKind::Enumeration,
        [method, name = Qualified(name), registry](platform::Component& c, const MethodArg& arg) {
            const int value = detail::EnumArg(*registry, std::type_index(typeid(E)), arg, name);
            (static_cast<T&>(c).*method)(static_cast<E>(value));
        });
    added.enumName = info ? info->name : std::string{};
    added.enumType = std::type_index(typeid(E));
    return *this;
}

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Instance(T* (*accessor)(const Engine&)) {
    info_.liveInstance = [accessor](const Engine& engine) -> platform::Component* { return accessor(engine); };
    return *this;
}

}  // namespace platform
