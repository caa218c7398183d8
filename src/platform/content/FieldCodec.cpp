/*
 * Turns JSON values from a scene file into typed C++ fields, and field values back into readable
 * text. Simple types are checked and converted directly, while registered records and enumerations
 * are looked up in the ComponentRegistry by type_index. A record hands its fields to LoadFields,
 * which calls each field's own loader, so nested records recurse through the same path. Bad input
 * ends in LoadContext::Fail, and the code after those calls relies on it not returning. Each step
 * down into a field or array element takes a new context from At, so the error belongs to the
 * innermost value.
 */
#include "platform/content/FieldCodec.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "platform/content/ComponentRegistry.h"

namespace platform {

namespace {

// Reads through double so that the range can be checked before narrowing: 1e39 fits a double but
// is rejected here, since converting it to float would be undefined behaviour. Whole numbers are
// accepted too. Colours and vectors use this for each channel or coordinate.
float ReadFloat(const nlohmann::ordered_json& value, const LoadContext& at) {
    if (!value.is_number()) at.Fail("expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        at.Fail("number out of the range of a float");
    }
    return static_cast<float>(number);
}

// Names what was found, for error messages. A number is shown as its own text, so 2.5 in an int
// field reports "got 2.5" rather than just its type.
std::string KindOf(const nlohmann::ordered_json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "true/false";
    if (value.is_number()) return value.dump();
    if (value.is_string()) return "text";
    if (value.is_array()) return "an array";
    return "an object";
}

std::string FieldNames(const std::vector<FieldInfo>& fields) {
    std::string names;
    for (const auto& field : fields) {
        if (!names.empty()) names += ", ";
        names += field.name;
    }
    return names.empty() ? "none" : names;
}

}  // namespace

// A number written with a fraction or exponent is stored by the JSON library as floating point, so
// even 2.0 is refused here.
void FieldCodec<int>::Load(const nlohmann::ordered_json& value, int& out, const LoadContext& at) {
    if (!value.is_number_integer()) at.Fail("expected a whole number, got " + KindOf(value));
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned values need their own branch: read as a signed 64-bit number, 18446744073709551615
    // would wrap to -1 and slip through the range check below.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) at.Fail("whole number out of the 32-bit range");
        out = static_cast<int>(number);
        return;
    }
    const auto number = value.get<std::int64_t>();
    if (number < kMin || number > kMax) at.Fail("whole number out of the 32-bit range");
    out = static_cast<int>(number);
}

void FieldCodec<float>::Load(const nlohmann::ordered_json& value, float& out, const LoadContext& at) {
    // ReadFloat checks the type as well, but its message can't say what was found instead.
    if (!value.is_number()) at.Fail("expected a number, got " + KindOf(value));
    out = ReadFloat(value, at);
}

void FieldCodec<bool>::Load(const nlohmann::ordered_json& value, bool& out, const LoadContext& at) {
    if (!value.is_boolean()) at.Fail("expected true or false, got " + KindOf(value));
    out = value.get<bool>();
}

void FieldCodec<std::string>::Load(const nlohmann::ordered_json& value, std::string& out, const LoadContext& at) {
    if (!value.is_string()) at.Fail("expected text, got " + KindOf(value));
    out = value.get<std::string>();
}

void FieldCodec<Color>::Load(const nlohmann::ordered_json& value, Color& out, const LoadContext& at) {
    constexpr std::string_view kForms = "a colour is [r, g, b, a] in 0..1 or {\"rgba8\": [r, g, b, a]} in 0..255";
    if (value.is_array()) {
        if (value.size() != 4) at.Fail(std::string("expected four channels: ") + std::string(kForms));
        float channels[4] = {};
        for (std::size_t i = 0; i < 4; ++i) {
            // Channels are collected in a local array, so a bad one fails before the output colour
            // is touched.
            channels[i] = ReadFloat(value[i], at.At(i));
            if (channels[i] < 0.0f || channels[i] > 1.0f) at.At(i).Fail("channel outside 0..1");
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (value.is_object()) {
        auto bytes = value.find("rgba8");
        // The size test makes rgba8 the sole key, so {"rgba8": [...], "a": 1} is rejected instead
        // of the extra key being ignored.
        if (bytes == value.end() || value.size() != 1) at.Fail(std::string(kForms));
        const LoadContext bytesAt = at.At("rgba8");
        if (!bytes->is_array() || bytes->size() != 4) bytesAt.Fail("expected four 8-bit channels [r, g, b, a]");
        int channels[4] = {};
        for (std::size_t i = 0; i < 4; ++i) {
            // The int loader refuses fractions such as 12.5, but lets 300 through, which the
            // channel check after it catches.
            FieldCodec<int>::Load((*bytes)[i], channels[i], bytesAt.At(i));
            if (channels[i] < 0 || channels[i] > 255) bytesAt.At(i).Fail("channel outside 0..255");
        }
        out = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
        return;
    }
    at.Fail(std::string(kForms) + ", got " + KindOf(value));
}

// Always three decimals, so a channel of 0.5 shows as 0.500.
std::string FieldCodec<Color>::Describe(const Color& value, const ComponentRegistry&) {
    return fmt::format("{:.3f} {:.3f} {:.3f} {:.3f}", value.r, value.g, value.b, value.a);
}

void FieldCodec<Vec3>::Load(const nlohmann::ordered_json& value, Vec3& out, const LoadContext& at) {
    if (!value.is_array() || value.size() != 3) at.Fail("expected [x, y, z] (three numbers)");
    out = {ReadFloat(value[0], at.At(std::size_t{0})), ReadFloat(value[1], at.At(std::size_t{1})),
           ReadFloat(value[2], at.At(std::size_t{2}))};
}

std::string FieldCodec<Vec3>::Describe(const Vec3& value, const ComponentRegistry&) {
    return FormatFloat(value.x) + " " + FormatFloat(value.y) + " " + FormatFloat(value.z);
}

// Sets just the name and leaves the rest of the sprite as it was. Unlike sound clips and
// templates, null is an error here.
void FieldCodec<Sprite>::Load(const nlohmann::ordered_json& value, Sprite& out, const LoadContext& at) {
    if (!value.is_string()) at.Fail("expected a sprite name (text), got " + KindOf(value));
    out.name = value.get<std::string>();
}

void FieldCodec<SoundClip>::Load(const nlohmann::ordered_json& value, SoundClip& out, const LoadContext& at) {
    if (value.is_null()) {
        out = SoundClip{};
        return;
    }
    if (!value.is_string()) at.Fail("expected a sound clip name (text) or null, got " + KindOf(value));
    out = SoundClip(value.get<std::string>());
}

void FieldCodec<std::shared_ptr<const Prefab>>::Load(const nlohmann::ordered_json& value, std::shared_ptr<const Prefab>& out,
                                                     const LoadContext& at) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!value.is_string()) at.Fail("expected a template name (text) or null, got " + KindOf(value));
    const auto name = value.get<std::string>();
    // The template is looked up immediately, unlike object references, which are resolved later,
    // so it must already be findable when this field loads. An unknown name leaves the pointer
    // empty before failing.
    out = at.FindTemplate(name);
    if (!out) at.Fail("unknown template \"" + name + "\": add it to this file's \"templates\"");
}

namespace detail {

void LoadFields(const std::vector<FieldInfo>& fields, std::string_view typeName, void* object,
                const nlohmann::ordered_json& value, const LoadContext& at) {
    if (!value.is_object()) at.Fail("expected an object of " + std::string(typeName) + " fields");
    // All keys are checked before any field loads, so a misspelled key fails while the object is
    // still unchanged.
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const bool known = std::any_of(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == key; });
        if (!known) {
            at.At(key).Fail(std::string(typeName) + " has no field \"" + key + "\" (its fields: " + FieldNames(fields) +
                            ")");
        }
    }
    // Walks the registered fields, not the JSON entries, which is what makes the load order
    // independent of the file's. A field absent from the file keeps the value the object already
    // holds.
    for (const FieldInfo& field : fields) {
        auto item = value.find(field.name);
        if (item == value.end()) continue;
        const LoadContext fieldAt = at.At(field.name);
        // A SceneLoadError from a nested value passes through untouched, keeping its more precise
        // location. Other standard exceptions are reported against this field. Handlers are tried
        // in order, so the general one must stay last.
        try {
            field.load(object, *item, fieldAt);
        } catch (const SceneLoadError&) {
            throw;
        } catch (const std::exception& e) {
            fieldAt.Fail(e.what());
        }
    }
}

void LoadRecord(std::type_index type, void* record, const nlohmann::ordered_json& value, const LoadContext& at) {
    const RecordTypeInfo* info = at.Registry().FindRecord(type);
    if (info == nullptr) at.Fail("record type " + ComponentTypeName(at.Registry(), type) + " is not registered");
    // LoadFields would reject a non-object too, but without saying what it got.
    if (!value.is_object()) at.Fail("expected an object of " + info->name + " fields, got " + KindOf(value));
    LoadFields(info->fields, info->name, record, value, at);
}

std::string DescribeRecord(std::type_index type, const void* record, const ComponentRegistry& registry) {
    const RecordTypeInfo* info = registry.FindRecord(type);
    // Describing never fails on a missing registration, unlike loading; the result looks the same
    // as a record without fields.
    if (info == nullptr) return "{}";
    std::string text = "{";
    for (const FieldInfo& field : info->fields) {
        // The text starts with the opening brace, so a length above 1 means a field has already
        // been written and a comma is due.
        if (text.size() > 1) text += ", ";
        text += field.name + ": " + field.describe(record, registry);
    }
    return text + "}";
}

int LoadEnum(std::type_index type, const nlohmann::ordered_json& value, const LoadContext& at) {
    const EnumTypeInfo* info = at.Registry().FindEnum(type);
    if (info == nullptr) at.Fail("enumeration " + ComponentTypeName(at.Registry(), type) + " is not registered");
    std::string names;
    for (const auto& [name, number] : info->values) names += (names.empty() ? "" : ", ") + name;
    if (value.is_string()) {
        // The condition tests whether a value was found, not the number itself, so a name that
        // stands for 0 is accepted.
        if (auto number = info->ValueOf(value.get<std::string>())) return *number;
        at.Fail("\"" + value.get<std::string>() + "\" is not a value of " + info->name + " (" + names + ")");
    }
    if (value.is_number_integer()) {
        int number = 0;
        FieldCodec<int>::Load(value, number, at);
        // A number must name a value too: one past the last would reach the game as a value
        // that no switch over the enumeration handles.
        const bool named = std::any_of(info->values.begin(), info->values.end(),
                                       [number](const auto& entry) { return entry.second == number; });
        if (!named) at.Fail(std::to_string(number) + " is not a value of " + info->name + " (" + names + ")");
        return number;
    }
    // Floating-point numbers end up here as well, so 1.0 is refused even where 1 names a value.
    at.Fail("expected a value name of " + info->name + " (" + names + ") or its number, got " + KindOf(value));
}

std::string DescribeEnum(std::type_index type, int value, const ComponentRegistry& registry) {
    const EnumTypeInfo* info = registry.FindEnum(type);
    return info != nullptr ? info->NameOf(value) : FormatInt(value);
}

std::string PathOf(const SceneNode* node) {
    if (node == nullptr) return "null";
    std::vector<const SceneNode*> chain;
    // Parents are collected from the node upwards, then joined in reverse, so a Label under Panel
    // under Root gives "/Root/Panel/Label".
    for (const SceneNode* n = node; n != nullptr; n = n->Parent()) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->Name();
    return path;
}

// The caller does the typed component lookup and passes in only its outcome, so this needs no
// template.
void RequireComponent(SceneNode& node, const LoadContext& at, bool found, std::string_view typeName) {
    if (!found) at.Fail("object " + PathOf(&node) + " has no " + std::string(typeName) + " component");
}

// Also called for records and enumerations that failed their own look-up; those normally match no
// component and take the demangled name.
std::string ComponentTypeName(const ComponentRegistry& registry, std::type_index type) {
    for (const auto& info : registry.Components()) {
        if (info->type == type) return info->name;
    }
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete. If demangling fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace detail

}  // namespace platform
