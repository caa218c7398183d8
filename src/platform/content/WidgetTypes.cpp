/*
 * Tells the registry which widget types scene files may use and how each field is loaded and
 * described. Fields that are plain members are registered by member pointer. Those that need a
 * range check, a setter or handlers get a FieldInfo made here, whose load lambda receives the
 * component as an untyped pointer and recovers its type with As. Loading follows registration
 * order, and the slider's value depends on that.
 */
#include "platform/content/WidgetTypes.h"

#include <memory>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/HandlerBinding.h"
#include "platform/engine/Format.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace platform {

namespace {

// The pointer must have been made from a Component*, so it is cast back to that first; going
// straight from void* to T would give a wrong address if the Component part were not at the start
// of T. Nothing checks the type, so the object must really be a T.
template <class T>
T& As(void* object) {
    return static_cast<T&>(*static_cast<Component*>(object));
}

template <class T>
const T& As(const void* object) {
    return static_cast<const T&>(*static_cast<const Component*>(object));
}

// Shared by the fields here, none of which refers to a scene node.
SceneNode* NoNode(const void*, std::optional<std::size_t>) { return nullptr; }

FieldInfo FillAmountField() {
    FieldInfo field;
    field.name = "fillAmount";
    field.load = [](void* object, const nlohmann::ordered_json& value, const LoadContext& at) {
        // Loaded into a local first, so that a refused amount never reaches the image. Both 0 and
        // 1 are accepted.
        float amount = 0.0f;
        FieldCodec<float>::Load(value, amount, at);
        if (amount < 0.0f || amount > 1.0f) at.Fail("a fill amount is within 0..1");
        As<UiImage>(object).SetFillAmount(amount);
    };
    field.describe = [](const void* object, const ComponentRegistry&) {
        return FormatFloat(As<UiImage>(object).FillAmount());
    };
    field.node = NoNode;
    return field;
}

// After minValue and maxValue (fields load in registration order).
FieldInfo SliderValueField() {
    FieldInfo field;
    field.name = "value";
    field.load = [](void* object, const nlohmann::ordered_json& value, const LoadContext& at) {
        auto& slider = As<UiSlider>(object);
        float v = 0.0f;
        FieldCodec<float>::Load(value, v, at);
        // Needs both bounds to be loaded already. With bounds 0 and 10, a value of 12 fails and 10
        // passes; equal bounds are allowed and leave one valid value.
        if (slider.minValue > slider.maxValue) at.Fail("the slider's minValue is above its maxValue");
        if (v < slider.minValue || v > slider.maxValue) {
            at.Fail("value " + FormatFloat(v) + " is outside minValue..maxValue (" + FormatFloat(slider.minValue) +
                    ".." + FormatFloat(slider.maxValue) + ")");
        }
        // The handlers field is registered after this one, so no handler from the file is attached
        // yet.
        slider.SetValueWithoutNotify(v);
    };
    field.describe = [](const void* object, const ComponentRegistry&) { return FormatFloat(As<UiSlider>(object).Value()); };
    field.node = NoNode;
    return field;
}

FieldInfo OnClickField() {
    FieldInfo field;
    field.name = "onClick";
    field.load = [](void* object, const nlohmann::ordered_json& value, const LoadContext& at) {
        if (!value.is_array()) at.Fail("expected an array of handlers: [\"Type.Method\", ...]");
        auto& button = As<UiButton>(object);
        // The listener outlives this load call, so it captures the engine's address and not the
        // load context. The engine must therefore outlive the button's listeners.
        Engine* engine = &at.Holder().GetEngine();
        for (std::size_t i = 0; i < value.size(); ++i) {
            HandlerBinding binding = HandlerBinding::Read(value[i], HandlerBinding::Source::Button, at.At(i));
            // Taken before the binding is moved into the listener, since afterwards it could no
            // longer be relied on to describe itself.
            std::string description = binding.Description();
            button.AddListener([binding = std::move(binding), engine] { binding.Call(*engine); },
                               std::move(description));
        }
    };
    field.describe = [](const void* object, const ComponentRegistry&) {
        std::string text = "[";
        for (const auto& d : As<UiButton>(object).ListenerDescriptions()) {
            // A size above 1 means that something already follows the bracket, so a separator is
            // due: two handlers give "[A, B]" and none give "[]".
            text += (text.size() > 1 ? ", " : "") + d;
        }
        return text + "]";
    };
    field.node = NoNode;
    return field;
}

FieldInfo OnValueChangedField() {
    FieldInfo field;
    field.name = "onValueChanged";
    field.load = [](void* object, const nlohmann::ordered_json& value, const LoadContext& at) {
        if (!value.is_array()) at.Fail("expected an array of handlers: [\"Type.Method\", ...]");
        auto& slider = As<UiSlider>(object);
        Engine* engine = &at.Holder().GetEngine();
        for (std::size_t i = 0; i < value.size(); ++i) {
            HandlerBinding binding = HandlerBinding::Read(value[i], HandlerBinding::Source::Slider, at.At(i));
            // The handler receives the number the slider reports, whereas a button's handler is
            // called with the engine alone.
            slider.AddListener([binding = std::move(binding), engine](float v) { binding.Call(*engine, v); });
        }
    };
    // The slider keeps no names of its handlers.
    field.describe = [](const void*, const ComponentRegistry&) { return std::string("[...]"); };
    field.node = NoNode;
    return field;
}

}  // namespace

// The strings are the names that scene files write, so changing one breaks the files that use it,
// even if the C++ member keeps its name.
void RegisterWidgetTypes(ComponentRegistry& registry) {
    registry.Component<UiText>("UiText")
        .Field("text", &UiText::text)
        .Field("fontSize", &UiText::fontSize)
        .Field("color", &UiText::color)
        .CustomField(CheckedFieldInfo(
            "alignment", &UiText::alignment, [](int a) { return a >= -1 && a <= 1; }, "-1 (left), 0 (centre) or 1 (right)"));
    registry.Component<UiImage>("UiImage")
        .Field("sprite", &UiImage::sprite)
        .Field("color", &UiImage::color)
        .Field("filled", &UiImage::filled)
        .CustomField(FillAmountField())
        .Method("SetNativeSize", &UiImage::SetNativeSize);
    registry.Component<UiButton>("UiButton").Field("interactable", &UiButton::interactable).CustomField(OnClickField());
    // The bounds must stay ahead of value. Otherwise a file with maxValue 100 and value 50 would
    // be checked against whatever bounds the slider was constructed with.
    registry.Component<UiSlider>("UiSlider")
        .Field("minValue", &UiSlider::minValue)
        .Field("maxValue", &UiSlider::maxValue)
        .CustomField(SliderValueField())
        .Field("interactable", &UiSlider::interactable)
        .CustomField(OnValueChangedField());
}

}  // namespace platform
