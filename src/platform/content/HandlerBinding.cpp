/*
 * Turns a handler written in a scene file into a call that a button or slider can make. Read takes
 * the JSON apart, looks up the type and method in the registry, checks the argument against what
 * the method takes, and keeps the method's invoke function with that argument. A target path is
 * only queued at that point: its component reaches the binding through a shared slot once the
 * deferred paths are resolved, so such a binding is ready to call only after that. Both Call
 * overloads end in Invoke, which picks the component and runs the function on it.
 */
#include "platform/content/HandlerBinding.h"

#include <string_view>

#include "platform/content/FieldCodec.h"
#include "platform/content/LoadContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"

namespace platform {

namespace {

constexpr std::string_view kForms =
    "a handler is \"Type.Method\" or {\"call\": \"Type.Method\", \"arg\": value, \"target\": \"path\"}";

// Serves the error text only: the names joined as in "Open, Close", or "none" for a type without
// methods.
std::string MethodNames(const ComponentTypeInfo& info) {
    std::string names;
    for (const auto& m : info.methods) names += (names.empty() ? "" : ", ") + m.name;
    return names.empty() ? "none" : names;
}

}  // namespace

HandlerBinding HandlerBinding::Read(const nlohmann::ordered_json& value, Source source, const LoadContext& at) {
    const nlohmann::ordered_json* call = &value;
    const nlohmann::ordered_json* arg = nullptr;
    const nlohmann::ordered_json* target = nullptr;
    // The place blamed for a bad "Type.Method": the value itself in the short form, its "call"
    // member in the object form.
    LoadContext callAt = at;
    if (value.is_object()) {
        // Runs before "call" is looked up, so a misspelt "cal" is reported under its own name and
        // not as a missing "call".
        for (const auto& [key, item] : value.items()) {
            if (key != "call" && key != "arg" && key != "target") {
                at.At(key).Fail("unknown key \"" + key + "\" of a handler (it has call, arg, target)");
            }
        }
        auto it = value.find("call");
        if (it == value.end()) at.Fail("missing \"call\": " + std::string(kForms));
        call = &*it;
        callAt = at.At("call");
        if (auto a = value.find("arg"); a != value.end()) arg = &*a;
        if (auto t = value.find("target"); t != value.end()) target = &*t;
    } else if (!value.is_string()) {
        at.Fail(std::string(kForms));
    }
    if (!call->is_string()) callAt.Fail("expected \"Type.Method\" (text)");

    HandlerBinding binding;
    binding.call_ = call->get<std::string>();
    // Splits at the first dot, and both halves must hold text. "Door.Open" has its dot at 4 and
    // gives "Door" and "Open"; ".Open" fails with the dot at 0, and "Door." fails because 4 + 1
    // equals its size, 5.
    const auto dot = binding.call_.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == binding.call_.size()) {
        callAt.Fail("expected \"Type.Method\", got \"" + binding.call_ + "\"");
    }
    binding.typeName_ = binding.call_.substr(0, dot);
    const std::string methodName = binding.call_.substr(dot + 1);
    // A plain pointer that Invoke uses again when there is no target, so the registry must outlive
    // the binding.
    binding.registry_ = &at.Registry();
    const ComponentTypeInfo* type = binding.registry_->FindComponent(binding.typeName_);
    if (type == nullptr) callAt.Fail("unknown component type \"" + binding.typeName_ + "\" in \"" + binding.call_ + "\"");
    const MethodInfo* method = type->FindMethod(methodName);
    if (method == nullptr) {
        callAt.Fail(binding.typeName_ + " has no method \"" + methodName + "\" to bind (its methods: " +
                    MethodNames(*type) + ")");
    }
    binding.invoke_ = method->invoke;

    const LoadContext argAt = arg != nullptr ? at.At("arg") : at;
    // A slider's number comes with each call, so arg_ keeps its default here, and a whole-number
    // method is refused because the value is a float.
    if (source == Source::Slider) {
        if (arg != nullptr) argAt.Fail("a slider handler gets the slider's value: remove \"arg\"");
        if (method->arg != ArgKind::Number || method->wholeNumber) {
            callAt.Fail(binding.call_ + " does not take a float, and a slider handler gets the slider's value");
        }
    } else {
        switch (method->arg) {
            case ArgKind::None:
                if (arg != nullptr) argAt.Fail(binding.call_ + " takes no argument: remove \"arg\"");
                break;
            case ArgKind::Number:
                if (arg == nullptr) at.Fail(binding.call_ + " takes a number: give it as \"arg\"");
                if (method->wholeNumber) {
                    int number = 0;
                    FieldCodec<int>::Load(*arg, number, argAt);
                    binding.arg_ = static_cast<double>(number);
                } else {
                    float number = 0.0f;
                    // Loaded for the codec's checks alone: arg_ takes the double straight from the
                    // JSON, without a detour through float.
                    FieldCodec<float>::Load(*arg, number, argAt);
                    binding.arg_ = arg->get<double>();
                }
                break;
            case ArgKind::Text:
                if (arg == nullptr) at.Fail(binding.call_ + " takes a text: give it as \"arg\"");
                if (!arg->is_string()) argAt.Fail(binding.call_ + " takes a text");
                binding.arg_ = arg->get<std::string>();
                break;
            case ArgKind::Enumeration: {
                const EnumTypeInfo* enumType = binding.registry_->FindEnum(method->enumType);
                if (enumType == nullptr) {
                    callAt.Fail(binding.call_ + " takes an enumeration that is not registered");
                }
                std::string names;
                for (const auto& [n, v] : enumType->values) names += (names.empty() ? "" : ", ") + n;
                if (arg == nullptr) {
                    at.Fail(binding.call_ + " takes a value of " + enumType->name + " (" + names +
                            "): give it as \"arg\"");
                }
                if (!arg->is_string() || !enumType->ValueOf(arg->get<std::string>())) {
                    argAt.Fail("expected a value of " + enumType->name + " (" + names + ")");
                }
                // Checked against the enumeration above, yet kept as its name, not as the value
                // behind it.
                binding.arg_ = arg->get<std::string>();
                break;
            }
        }
    }

    if (target != nullptr) {
        const LoadContext targetAt = at.At("target");
        if (!target->is_string()) targetAt.Fail("expected an object path (text)");
        // The deferred closure shares this slot instead of pointing at the binding, which is a
        // local of Read and may be copied or moved before the path is resolved.
        binding.target_ = std::make_shared<Ref<Component>>();
        targetAt.ResolveLater(target->get<std::string>(),
                              [slot = binding.target_, type](SceneNode& node, const LoadContext& where) {
                                  Component* found = nullptr;
                                  for (const auto& c : node.Components()) {
                                      // When several components of the object match, the first in
                                      // its order is bound.
                                      if (found == nullptr && type->isInstance(*c)) found = c.get();
                                  }
                                  detail::RequireComponent(node, where, found != nullptr, type->name);
                                  *slot = found;
                              });
    }
    return binding;
}

void HandlerBinding::Call(Engine& engine) const { Invoke(engine, arg_); }

void HandlerBinding::Call(Engine& engine, float value) const { Invoke(engine, static_cast<double>(value)); }

void HandlerBinding::Invoke(Engine& engine, const MethodArg& arg) const {
    // A binding with a target never falls back to the live component. Without one, the lookup is
    // repeated at each call, so the handler follows whichever component the registry reports at
    // that moment.
    Component* component = target_ ? target_->Get() : registry_->LiveComponent(engine, typeName_);
    if (component == nullptr) {
        engine.GetLog().Write("no live " + typeName_ + " for " + call_);
        return;
    }
    invoke_(*component, arg);
}

}  // namespace platform
