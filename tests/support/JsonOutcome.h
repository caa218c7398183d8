#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneLoader.h"

namespace testsupport {

// Equal in type at every node (a signed 5 is not an unsigned 5, -0.0 is not 0.0), in key order
// and in value.
inline bool SameJson(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case nlohmann::ordered_json::value_t::object: {
            if (a.size() != b.size()) return false;
            auto left = a.items().begin();
            auto right = b.items().begin();
            for (; left != a.items().end(); ++left, ++right) {
                if (left.key() != right.key() || !SameJson(left.value(), right.value())) return false;
            }
            return true;
        }
        case nlohmann::ordered_json::value_t::array:
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!SameJson(a[i], b[i])) return false;
            }
            return true;
        case nlohmann::ordered_json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            return x == y && std::signbit(x) == std::signbit(y);
        }
        default:
            return a == b;
    }
}

// A reader's answer: the document, or the message it refused the text with.
using JsonOutcome = std::variant<nlohmann::ordered_json, std::string>;

template <class Read>
JsonOutcome OutcomeOf(Read read) {
    try {
        return read();
    } catch (const platform::SceneLoadError& e) {
        return std::string(e.what());
    }
}

}  // namespace testsupport
