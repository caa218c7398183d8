/*
 * Looks up descriptions of component, record and enumeration types by name or by C++ type, and
 * finds a live component in the engine. Failed lookups return null or nothing instead of throwing.
 * The detail functions turn one loosely typed method argument into the type a method takes and
 * throw std::invalid_argument, naming the method and the value received, when it does not fit.
 * Number conversions all pass through NumberArg, so its checks hold for IntArg and FloatArg too.
 */
#include "platform/content/ComponentRegistry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/FromChars.h"

namespace platform {

// The result points into this type's own field list, so it must not outlive that list. Null means
// no field has exactly this name; case counts.
const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const MethodInfo* ComponentTypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

const FieldInfo* RecordTypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

std::optional<int> EnumTypeInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [n, value] : values) {
        if (n == valueName) return value;
    }
    return std::nullopt;
}

// When several names share a value, the first listed wins. An unlisted value comes back as its
// digits, which ValueOf will not accept unless a name is spelled that way.
std::string EnumTypeInfo::NameOf(int value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return n;
    }
    return FormatInt(value);
}

const ComponentTypeInfo* ComponentRegistry::FindComponent(std::string_view name) const {
    for (const auto& info : components_) {
        if (info->name == name) return info.get();
    }
    return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::FindComponentOf(const platform::Component& component) const {
    // The exact type first: a derived type registered on its own wins over its registered base.
    const std::type_index exact(typeid(component));
    for (const auto& info : components_) {
        if (info->type == exact) return info.get();
    }
    // Reached only when the exact type is not registered. The first entry that accepts the
    // component wins, so with several registered bases the list order decides.
    for (const auto& info : components_) {
        if (info->isInstance(component)) return info.get();
    }
    return nullptr;
}

const RecordTypeInfo* ComponentRegistry::FindRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

std::vector<const RecordTypeInfo*> ComponentRegistry::Records() const {
    std::vector<const RecordTypeInfo*> records;
    for (const auto& [type, info] : records_) records.push_back(info.get());
    // The order of type_index keys is unspecified and may differ between runs; sorting by name
    // gives callers a stable list.
    std::sort(records.begin(), records.end(),
              [](const RecordTypeInfo* a, const RecordTypeInfo* b) { return a->name < b->name; });
    return records;
}

const EnumTypeInfo* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

const EnumTypeInfo* ComponentRegistry::FindEnumByName(std::string_view name) const {
    for (const auto& [type, info] : enums_) {
        if (info->name == name) return info.get();
    }
    return nullptr;
}

platform::Component* ComponentRegistry::LiveComponent(const Engine& engine, std::string_view typeName) const {
    const ComponentTypeInfo* info = FindComponent(typeName);
    if (info == nullptr) return nullptr;
    // The type's own lookup is optional and is tried first; if it is absent or yields null, the
    // engine's components are searched.
    if (info->liveInstance) {
        if (platform::Component* instance = info->liveInstance(engine)) return instance;
    }
    platform::Component* found = nullptr;
    engine.ForEachComponent([&](platform::Component& c) {
        // The null test keeps the first match, because the visitor is still called for later
        // components.
        if (found == nullptr && info->isInstance(c)) found = &c;
    });
    return found;
}

namespace detail {

namespace {

// The final std::get relies on the two earlier returns: only text can be left by then.
std::string Describe(const MethodArg& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return "no argument";
    if (const double* number = std::get_if<double>(&arg)) return "the number " + FormatFloat(*number);
    return "the text \"" + std::get<std::string>(arg) + "\"";
}

// A number given as text (the console's arguments) must be all number.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    // Parsing must consume the whole text: "12px" stops at the p, so ptr falls short of end and
    // nothing is returned.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

double NumberArg(const MethodArg& arg, std::string_view method) {
    std::optional<double> number;
    if (const double* d = std::get_if<double>(&arg)) number = *d;
    if (const std::string* text = std::get_if<std::string>(&arg)) number = ParseNumber(*text);
    // No argument leaves number empty and is refused here. Infinity and NaN are refused too;
    // FloatArg depends on that, since a NaN would slip past its range comparison.
    if (!number || !std::isfinite(*number)) {
        throw std::invalid_argument(std::string(method) + " takes a number, not " + Describe(arg));
    }
    return *number;
}

int IntArg(const MethodArg& arg, std::string_view method) {
    const double number = NumberArg(arg, method);
    // The range is tested before the cast, as converting an out-of-range double to int is
    // undefined. So 2.5 fails against its truncation 2, and 2147483648 exceeds the maximum by one.
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        throw std::invalid_argument(std::string(method) + " takes a whole number (32-bit), not " + Describe(arg));
    }
    return static_cast<int>(number);
}

float FloatArg(const MethodArg& arg, std::string_view method) {
    const double number = NumberArg(arg, method);
    // Only magnitude is checked: 1e39 is refused, while 0.1 passes and is rounded to the nearest
    // float.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        throw std::invalid_argument(std::string(method) + " takes a number in the range of a float, not " +
                                    Describe(arg));
    }
    return static_cast<float>(number);
}

// Returns a reference into the argument, so the caller must keep that alive. Numbers are not
// converted to text.
const std::string& TextArg(const MethodArg& arg, std::string_view method) {
    if (const std::string* text = std::get_if<std::string>(&arg)) return *text;
    throw std::invalid_argument(std::string(method) + " takes a text, not " + Describe(arg));
}

void NoArg(const MethodArg& arg, std::string_view method) {
    if (!std::holds_alternative<std::monostate>(arg)) {
        throw std::invalid_argument(std::string(method) + " takes no argument, not " + Describe(arg));
    }
}

// Accepts value names only; a number is refused even if it matches a listed value. The error lists
// the valid names.
int EnumArg(const ComponentRegistry& registry, std::type_index type, const MethodArg& arg, std::string_view method) {
    const EnumTypeInfo* info = registry.FindEnum(type);
    if (info == nullptr) throw std::invalid_argument(std::string(method) + " takes an enumeration that is not registered");
    if (const std::string* name = std::get_if<std::string>(&arg)) {
        if (auto value = info->ValueOf(*name)) return *value;
    }
    std::string names;
    for (const auto& [n, value] : info->values) names += (names.empty() ? "" : ", ") + n;
    throw std::invalid_argument(std::string(method) + " takes a value of " + info->name + " (" + names + "), not " +
                                Describe(arg));
}

}  // namespace detail

}  // namespace platform
