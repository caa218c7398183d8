#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/engine/Ref.h"

namespace platform {

class Component;
class Engine;
class LoadContext;

// A button or slider handler bound by name in a scene file, either
//   "Type.Method"                                   run on the live component of Type at call time
//   {"call": "Type.Method", "arg": 3, "target": "path"}   "arg" for a method that takes one;
//                                                   "target" binds to Type on that object at load
// Checked against the registry when it is read, so that a bad binding fails the load, not a click.
class HandlerBinding {
public:
    // Where the binding sits: a slider passes its value, so its methods take a number and no "arg".
    enum class Source { Button, Slider };

    // Reads and checks one binding; a "target" is resolved once every object of the file exists.
    static HandlerBinding Read(const nlohmann::ordered_json& value, Source source, const LoadContext& at);

    // "Type.Method"
    [[nodiscard]] const std::string& Description() const { return call_; }
    // A button's call: the bound argument, if any.
    void Call(Engine& engine) const;
    // A slider's call, with its new value.
    void Call(Engine& engine, float value) const;

private:
    HandlerBinding() = default;
    void Invoke(Engine& engine, const MethodArg& arg) const;

    std::string typeName_;
    std::string call_;
    const ComponentRegistry* registry_ = nullptr;
    std::function<void(Component&, const MethodArg&)> invoke_;
    MethodArg arg_;
    // Set for a binding with a target; filled when the file's paths are resolved.
    std::shared_ptr<Ref<Component>> target_;
};

}  // namespace platform
