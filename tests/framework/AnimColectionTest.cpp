/*
 * Checks the easing curves and the lookup that turns a kind and a function into a curve. A table
 * pairs each curve with its expected values at 0 and 1, and two tests walk it to check the ends,
 * the smoothness and the middle of the in-out curves. The bounce and back curves get tests of
 * their own for how they may or must leave the range. The lookup is checked by comparing function
 * pointers, with no curve evaluated.
 */
#include "Vantrel.AnimColection.h"
#include "Vantrel.Animations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

using namespace Vantrel;

namespace {

// A curve with its expected ends. The defaults are 0 and 1, so a row names AtOne only where the
// curve stops short of it.
struct Curve {
    const char* Name;
    TAniFunction Function;
    float AtZero = 0;
    float AtOne = 1;
};

using C = TIntAniCollection;

const Curve Curves[] = {
    {"Linear", C::Linear, 0},
    {"Quadratic_In", C::Quadratic_In, 0}, {"Quadratic_Out", C::Quadratic_Out, 0}, {"Quadratic_InOut", C::Quadratic_InOut, 0},
    {"Cubic_In", C::Cubic_In, 0}, {"Cubic_Out", C::Cubic_Out, 0}, {"Cubic_InOut", C::Cubic_InOut, 0},
    {"Quartic_In", C::Quartic_In, 0}, {"Quartic_Out", C::Quartic_Out, 0}, {"Quartic_InOut", C::Quartic_InOut, 0},
    {"Quintic_In", C::Quintic_In, 0}, {"Quintic_Out", C::Quintic_Out, 0}, {"Quintic_InOut", C::Quintic_InOut, 0},
    {"Back_In", C::Back_In, 0}, {"Back_Out", C::Back_Out, 0}, {"Back_InOut", C::Back_InOut, 0},
    {"Bounce_In", C::Bounce_In, 0}, {"Bounce_Out", C::Bounce_Out, 0}, {"Bounce_InOut", C::Bounce_InOut, 0},
    // The exponential curves have no special case at their ends: they stay 2^-10 off them.
    {"Expo_In", C::Expo_In, 1.0f / 1024}, {"Expo_Out", C::Expo_Out, 0, 1 - 1.0f / 1024},
    {"Expo_InOut", C::Expo_InOut, 0.5f / 1024, 1 - 0.5f / 1024},
    {"Sine_In", C::Sine_In, 0}, {"Sine_Out", C::Sine_Out, 0}, {"Sine_InOut", C::Sine_InOut, 0},
    {"Circle_In", C::Circle_In, 0}, {"Circle_Out", C::Circle_Out, 0}, {"Circle_InOut", C::Circle_InOut, 0},
};

// Far smaller than the 1/1024, about 0.00098, by which the exponential curves miss their ends, so
// those offsets have to stand in the table for the end checks to pass.
constexpr float Tolerance = 1e-5f;
constexpr int Samples = 2000;

} // namespace

TEST(AnimColection, EveryCurveStartsAtItsStartAndEndsAtOne)
{
    for (const Curve& curve : Curves) {
        SCOPED_TRACE(curve.Name);
        EXPECT_NEAR(curve.Function(0), curve.AtZero, Tolerance);
        EXPECT_NEAR(curve.Function(1), curve.AtOne, Tolerance);
    }
}

TEST(AnimColection, EveryCurveIsContinuousAndTheInOutCurvesMeetAtOneHalf)
{
    // The steepest curves (expo, circle near its ends, bounce) move less than this per sample.
    constexpr float MaxJump = 0.06f;
    // Neighbouring samples are 1/2000 = 0.0005 apart, so a jump of 0.06 would mean a slope of 120.
    // Lowering Samples widens the gap and makes steep but continuous curves fail.
    for (const Curve& curve : Curves) {
        SCOPED_TRACE(curve.Name);
        float previous = curve.Function(0);
        for (int i = 1; i <= Samples; ++i) {
            const float value = curve.Function(static_cast<float>(i) / Samples);
            ASSERT_TRUE(std::isfinite(value)) << "at " << i;
            ASSERT_LT(std::abs(value - previous), MaxJump) << "at " << i;
            previous = value;
        }
        if (std::string_view(curve.Name).ends_with("_InOut")) {
            EXPECT_NEAR(curve.Function(0.5f), 0.5f, Tolerance);
            // The largest float below one half still falls in the first half of the curve, so both
            // halves are checked where they join.
            EXPECT_NEAR(curve.Function(std::nextafter(0.5f, 0.0f)), 0.5f, 1e-3f); // the circle is steep there
        }
    }
}

TEST(AnimColection, TheBounceCurvesNeverPassTheEnd)
{
    // Only the upper bound is checked, with both ends included; Tolerance leaves room for rounding
    // where a bounce touches 1.
    for (const TAniFunction bounce : {C::Bounce_In, C::Bounce_Out, C::Bounce_InOut})
        for (int i = 0; i <= Samples; ++i)
            EXPECT_LE(bounce(static_cast<float>(i) / Samples), 1.0f + Tolerance) << "at " << i;
}

TEST(AnimColection, TheBackCurvesOvershoot)
{
    // One point on each curve is enough: the in curve dips below its start before it rises, and
    // the out curve passes 1 before it settles.
    EXPECT_LT(C::Back_In(0.2f), 0);
    EXPECT_GT(C::Back_Out(0.8f), 1);
}

TEST(AnimColection, KindsSelectTheirCurveAndOutOfRangeSelectsNone)
{
    EXPECT_EQ(AniFunctionFor(TAniKind::akOut, TAniFunctionKind::afkQuartic), C::Quartic_Out);
    EXPECT_EQ(AniFunctionFor(TAniKind::akInOut, TAniFunctionKind::afkCircle), C::Circle_InOut);
    EXPECT_EQ(AniFunctionFor(TAniKind::akIn, TAniFunctionKind::afkLinear), C::Linear);
    // Each call has one argument outside its range and the other valid, so the two range checks
    // are tested separately. The answer is a null pointer, which a caller has to check before
    // calling the curve.
    EXPECT_EQ(AniFunctionFor(static_cast<TAniKind>(3), TAniFunctionKind::afkLinear), nullptr);
    EXPECT_EQ(AniFunctionFor(TAniKind::akIn, static_cast<TAniFunctionKind>(10)), nullptr);
}
