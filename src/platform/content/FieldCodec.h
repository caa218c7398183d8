#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/LoadContext.h"
#include "platform/content/Sprite.h"
#include "platform/engine/Format.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneNode.h"
#include "platform/sound/SoundClip.h"

namespace platform {

class ComponentRegistry;
struct FieldInfo;

// Registry look-ups used by the generic codecs (defined in the content library).
namespace detail {
void LoadRecord(std::type_index type, void* record, const nlohmann::ordered_json& value, const LoadContext& at);
std::string DescribeRecord(std::type_index type, const void* record, const ComponentRegistry& registry);
int LoadEnum(std::type_index type, const nlohmann::ordered_json& value, const LoadContext& at);
std::string DescribeEnum(std::type_index type, int value, const ComponentRegistry& registry);
std::string PathOf(const SceneNode* node);
void RequireComponent(SceneNode& node, const LoadContext& at, bool found, std::string_view typeName);
// Loads a JSON object of fields of `typeName` into `object`. Every key must name one of `fields`;
// the fields given load in the order they were registered (a slider's range before its value).
void LoadFields(const std::vector<FieldInfo>& fields, std::string_view typeName, void* object,
                const nlohmann::ordered_json& value, const LoadContext& at);
// The registered name of a component type, else its C++ name.
std::string ComponentTypeName(const ComponentRegistry& registry, std::type_index type);
}  // namespace detail

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// How one C++ field type is read from a scene file, shown as text, and (for references)
// followed to an object. Unspecialised: registered records (a JSON object of their fields)
// and registered enumerations (a value name, or its number).
template <class T>
struct FieldCodec {
    static void Load(const nlohmann::ordered_json& value, T& out, const LoadContext& at) {
        if constexpr (std::is_enum_v<T>) {
            out = static_cast<T>(detail::LoadEnum(std::type_index(typeid(T)), value, at));
        } else {
            detail::LoadRecord(std::type_index(typeid(T)), &out, value, at);
        }
    }
    static std::string Describe(const T& value, const ComponentRegistry& registry) {
        if constexpr (std::is_enum_v<T>) {
            return detail::DescribeEnum(std::type_index(typeid(T)), static_cast<int>(value), registry);
        } else {
            return detail::DescribeRecord(std::type_index(typeid(T)), &value, registry);
        }
    }
    static SceneNode* Node(const T&, std::optional<std::size_t>) { return nullptr; }
};

template <>
struct FieldCodec<int> {
    static void Load(const nlohmann::ordered_json& value, int& out, const LoadContext& at);
    static std::string Describe(const int& value, const ComponentRegistry&) { return FormatInt(value); }
    static SceneNode* Node(const int&, std::optional<std::size_t>) { return nullptr; }
};

template <>
struct FieldCodec<float> {
    static void Load(const nlohmann::ordered_json& value, float& out, const LoadContext& at);
    static std::string Describe(const float& value, const ComponentRegistry&) { return FormatFloat(value); }
    static SceneNode* Node(const float&, std::optional<std::size_t>) { return nullptr; }
};

template <>
struct FieldCodec<bool> {
    static void Load(const nlohmann::ordered_json& value, bool& out, const LoadContext& at);
    static std::string Describe(const bool& value, const ComponentRegistry&) { return value ? "true" : "false"; }
    static SceneNode* Node(const bool&, std::optional<std::size_t>) { return nullptr; }
};

template <>
struct FieldCodec<std::string> {
    static void Load(const nlohmann::ordered_json& value, std::string& out, const LoadContext& at);
    static std::string Describe(const std::string& value, const ComponentRegistry&) { return value; }
    static SceneNode* Node(const std::string&, std::optional<std::size_t>) { return nullptr; }
};

// [r, g, b, a] as floats 0..1, or {"rgba8": [r, g, b, a]} with 8-bit channels.
template <>
struct FieldCodec<Color> {
    static void Load(const nlohmann::ordered_json& value, Color& out, const LoadContext& at);
    static std::string Describe(const Color& value, const ComponentRegistry&);
    static SceneNode* Node(const Color&, std::optional<std::size_t>) { return nullptr; }
};

// [x, y, z]
template <>
struct FieldCodec<Vec3> {
    static void Load(const nlohmann::ordered_json& value, Vec3& out, const LoadContext& at);
    static std::string Describe(const Vec3& value, const ComponentRegistry&);
    static SceneNode* Node(const Vec3&, std::optional<std::size_t>) { return nullptr; }
};

template <>
struct FieldCodec<Sprite> {
    static void Load(const nlohmann::ordered_json& value, Sprite& out, const LoadContext& at);
    static std::string Describe(const Sprite& value, const ComponentRegistry&) { return value.name; }
    static SceneNode* Node(const Sprite&, std::optional<std::size_t>) { return nullptr; }
};

// A sound clip by name, as listed in the configuration's clips.
template <>
struct FieldCodec<SoundClip> {
    static void Load(const nlohmann::ordered_json& value, SoundClip& out, const LoadContext& at);
    static std::string Describe(const SoundClip& value, const ComponentRegistry&) { return value.Name(); }
    static SceneNode* Node(const SoundClip&, std::optional<std::size_t>) { return nullptr; }
};

// An object template of the file, by name.
template <>
struct FieldCodec<std::shared_ptr<const Prefab>> {
    static void Load(const nlohmann::ordered_json& value, std::shared_ptr<const Prefab>& out, const LoadContext& at);
    static std::string Describe(const std::shared_ptr<const Prefab>& value, const ComponentRegistry&) {
        return value ? value->Name() : "null";
    }
    static SceneNode* Node(const std::shared_ptr<const Prefab>&, std::optional<std::size_t>) { return nullptr; }
};

// A reference to an object (Ref<SceneNode>) or to a component on it (Ref<UiText>...), by
// path; null in the file leaves it empty.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Load(const nlohmann::ordered_json& value, Ref<T>& out, const LoadContext& at) {
        if (value.is_null()) {
            out.Reset();
            return;
        }
        if (!value.is_string()) at.Fail("expected an object path (text) or null");
        at.ResolveLater(value.get<std::string>(), [&out](SceneNode& node, const LoadContext& where) {
            if constexpr (std::is_same_v<T, SceneNode>) {
                out = &node;
            } else {
                T* component = node.GetComponent<T>();
                detail::RequireComponent(node, where, component != nullptr,
                                         detail::ComponentTypeName(where.Registry(), std::type_index(typeid(T))));
                out = component;
            }
        });
    }
    static std::string Describe(const Ref<T>& value, const ComponentRegistry&) {
        return detail::PathOf(Node(value, std::nullopt));
    }
    static SceneNode* Node(const Ref<T>& value, std::optional<std::size_t>) {
        T* target = value.Get();
        if (target == nullptr) return nullptr;
        if constexpr (std::is_same_v<T, SceneNode>) {
            return target;
        } else {
            return &target->Node();
        }
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(const nlohmann::ordered_json& value, std::vector<T>& out, const LoadContext& at) {
        if (!value.is_array()) at.Fail("expected an array");
        out.clear();
        out.resize(value.size());  // sized once: deferred reference fix-ups keep pointing at the elements
        for (std::size_t i = 0; i < value.size(); ++i) FieldCodec<T>::Load(value[i], out[i], at.At(i));
    }
    static std::string Describe(const std::vector<T>& value, const ComponentRegistry& registry) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) text += ", ";
            text += FieldCodec<T>::Describe(value[i], registry);
        }
        return text + "]";
    }
    static SceneNode* Node(const std::vector<T>& value, std::optional<std::size_t> index) {
        if (!index || *index >= value.size()) return nullptr;
        return FieldCodec<T>::Node(value[*index], std::nullopt);
    }
};

}  // namespace platform
