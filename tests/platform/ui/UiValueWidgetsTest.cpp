/*
 * Drives a slider and an image through tables of inputs, including NaN and the infinities, and
 * checks the stored value and what listeners hear. The fixture builds both widgets in a started
 * scene and registers one listener that appends to a shared vector; what earlier calls notified
 * stays there until a test clears it. Table rows run on one widget in order, so a row starts from
 * the value the row before it left.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct WidgetWorld : TestWorld {
    WidgetWorld() {
        StartIn("Menu", [this](Engine&, Scene& s) {
            SceneNode& node = Root(s, "Settings");
            slider = &node.AddComponent<UiSlider>();
            image = &node.AddComponent<UiImage>();
        });
        // Registered after StartIn because slider is null until the scene lambda has run.
        slider->AddListener([this](float v) { notified.push_back(v); });
    }
    UiSlider* slider = nullptr;
    UiImage* image = nullptr;
    std::vector<float> notified;
};

class UiValueWidgetsTest : public ::testing::Test, public WidgetWorld {};

TEST_F(UiValueWidgetsTest, SliderClampsAndNotifiesOnlyWhenTheValueChanges) {
    struct Step {
        float set;
        bool notify;  // SetValue, else SetValueWithoutNotify
        float value;
        std::vector<float> notified;
    };
    // The order matters: 5 clamps to 1, which the 2 before it already left there, so nobody is
    // told. The 1 after a quiet 9 is silent for the same reason, and NaN keeps the 0 left by -3.
    const Step steps[] = {
        {0.5f, true, 0.5f, {0.5f}},   {0.5f, true, 0.5f, {}},    {2.0f, true, 1.0f, {1.0f}},
        {5.0f, true, 1.0f, {}},       {-3.0f, true, 0.0f, {0.0f}}, {kNaN, true, 0.0f, {}},
        {0.7f, false, 0.7f, {}},      {9.0f, false, 1.0f, {}},   {1.0f, true, 1.0f, {}},
        {kInf, true, 1.0f, {}},       {-kInf, true, 0.0f, {0.0f}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.set << (step.notify ? " notified" : " quietly"));
        notified.clear();
        if (step.notify) {
            slider->SetValue(step.set);
        } else {
            slider->SetValueWithoutNotify(step.set);
        }
        EXPECT_EQ(slider->Value(), step.value);
        EXPECT_EQ(notified, step.notified);
    }
}

TEST_F(UiValueWidgetsTest, SliderRangeIsTheDesignersAndAThrowingHandlerDoesNotStopTheNext) {
    slider->minValue = 1.0f;
    slider->maxValue = 10.0f;
    // Set quietly so that notified stays empty, and away from 1 so that clamping 0 to 1 below
    // counts as a change.
    slider->SetValueWithoutNotify(5.0f);
    std::vector<float> after;
    slider->AddListener([](float) { throw std::runtime_error("sensitivity out of range"); });
    slider->AddListener([&](float v) { after.push_back(v); });

    slider->SetValue(0.0f);
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_THAT(notified, ElementsAre(1.0f));
    EXPECT_THAT(after, ElementsAre(1.0f));
    // The exception ends up in the log instead of reaching the caller of SetValue.
    EXPECT_THAT(TakeLog(), ElementsAre(HasSubstr("sensitivity out of range")));
}

TEST_F(UiValueWidgetsTest, DestroyedSliderNotifiesNobody) {
    slider->SetValue(0.5f);
    notified.clear();
    engine.Destroy(slider->Node());
    slider->SetValue(0.8f);  // still in memory until the frame ends
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(slider->Value(), 0.5f);
}

TEST_F(UiValueWidgetsTest, ImageFillAmountIsClampedToZeroToOneAndNaNLeavesIt) {
    struct Case {
        float set;
        float fill;
    };
    // 0.25 stands before NaN so that a kept value can be told from a reset to 0 or 1.
    const Case cases[] = {
        {0.45f, 0.45f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {1.5f, 1.0f},
        {0.25f, 0.25f}, {kNaN, 0.25f}, {kInf, 1.0f}, {-kInf, 0.0f},
    };
    EXPECT_EQ(image->FillAmount(), 1.0f) << "a new image is drawn whole";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        image->SetFillAmount(c.set);
        EXPECT_EQ(image->FillAmount(), c.fill);
    }
}

}  // namespace
}  // namespace platform::test
