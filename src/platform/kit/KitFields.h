#pragma once

#include <string>
#include <utility>

#include "platform/content/ComponentRegistry.h"

namespace platform {

// The checked designer fields the kit's components and the fight's share: a value outside its
// rule stops the scene file's load, naming the field and the rule.

template <class T, class M>
[[nodiscard]] FieldInfo NotNegative(std::string name, M T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](const M& v) { return v >= M{0}; }, "0 or more");
}

template <class T>
[[nodiscard]] FieldInfo Positive(std::string name, float T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](float v) { return v > 0.0f; }, "above 0");
}

template <class T>
[[nodiscard]] FieldInfo Share(std::string name, float T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](float v) { return v >= 0.0f && v <= 1.0f; }, "within 0..1");
}

template <class T>
[[nodiscard]] FieldInfo Angle(std::string name, float T::*member, float most) {
    return CheckedFieldInfo(
        std::move(name), member, [most](float v) { return v >= 0.0f && v <= most; },
        "an angle of 0 up to " + std::to_string(static_cast<int>(most)) + " degrees");
}

}  // namespace platform
