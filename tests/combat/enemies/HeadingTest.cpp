#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "combat/enemies/Heading.h"

namespace kittest {
namespace {

using combat::Heading;
using platform::Vec3;

// A direction on the ground `degrees` off a heading of `from` degrees, `length` long.
Vec3 Off(float from, double degrees, float length = 5.0f) {
    const double yaw = (from + degrees) * std::numbers::pi / 180.0;
    return {static_cast<float>(std::sin(yaw) * length), 1.3f, static_cast<float>(std::cos(yaw) * length)};
}

// A target off by less than the slack leaves the heading; one off by more takes it to the
// target's own heading, whichever side, across the turn past 360, and behind.
TEST(HeadingTest, ATurnIsMadeOnlyPastTheSlackAndTakesTheTargetsHeading) {
    struct Case {
        const char* name;
        float from;
        double off;      // degrees; negative turns left
        float length;
        bool turns;
    };
    const Case cases[] = {
        {"straight ahead", 30.0f, 0.0, 5.0f, false},
        {"a little right", 30.0f, 0.2, 5.0f, false},
        {"just inside the slack, near enough to ask the angle", 30.0f, 0.245, 5.0f, false},
        {"just past the slack", 30.0f, 0.255, 5.0f, true},
        {"past the slack and the sure margin", 30.0f, 0.3, 5.0f, true},
        {"left past the slack", 30.0f, -0.3, 5.0f, true},
        {"left inside it", 30.0f, -0.2, 5.0f, false},
        {"a quarter turn", 30.0f, 90.0, 5.0f, true},
        {"behind", 30.0f, 180.0, 5.0f, true},
        {"across 360, inside the slack", 359.9f, 0.2, 5.0f, false},
        {"across 360, past it", 359.9f, 0.4, 5.0f, true},
        {"too near to tell", 30.0f, 90.0, 0.005f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heading heading(c.from);
        const Vec3 toward = Off(c.from, c.off, c.length);
        EXPECT_EQ(heading.TurnToward(toward), c.turns);
        EXPECT_FLOAT_EQ(heading.Degrees(), c.turns ? platform::YawOf(toward) : std::fmod(c.from, 360.0f));
    }
}

// After a turn the heading judges the next target from where it now faces: the same target again
// needs none, one the slack further on does.
TEST(HeadingTest, ATurnIsJudgedFromTheHeadingItLeftAndAHeadingIsBroughtIntoOneTurn) {
    Heading heading(-90.0f);
    EXPECT_FLOAT_EQ(heading.Degrees(), 270.0f);
    const Vec3 target = Off(270.0f, 40.0, 8.0f);
    ASSERT_TRUE(heading.TurnToward(target));
    EXPECT_FALSE(heading.TurnToward(target));
    EXPECT_FALSE(heading.TurnToward(target * 3.0f)) << "farther along the same line";
    EXPECT_TRUE(heading.TurnToward(Off(heading.Degrees(), 0.3)));
}

}  // namespace
}  // namespace kittest
