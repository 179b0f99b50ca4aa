/*
 * Computes easing curves as stateless functions of P, which none of them clamps. Polynomial Out
 * curves mirror their In curve as 1 - In(1 - P). Except for Sine_InOut, a single cosine, the InOut
 * curves join an In-shaped half to an Out-shaped half at P = 0.5, and both halves give 0.5 there.
 */
#include "Vantrel.AnimColection.h"

#include <cmath>
#include <numbers>

namespace Vantrel {

namespace {

constexpr float BackOvershoot = 1.70158f;                  // s
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f; // t
constexpr float Pi = std::numbers::pi_v<float>;

// The bounce is four parabolas that meet the top at x = 1/2.75, 2/2.75, 2.5/2.75 and 1.
constexpr float BounceScale = 7.5625f;
constexpr float BounceSpan = 2.75f;

// Each branch shifts x so that its parabola's lowest point lies mid-interval, then lifts it to
// peak at 1. For x = 0.5 the second branch applies: x becomes about -0.04545, and 7.5625 * x * x +
// 0.75 gives 0.765625.
float BounceOut(float x)
{
    if (x < 1 / BounceSpan)
        return BounceScale * x * x;
    if (x < 2 / BounceSpan) {
        x -= 1.5f / BounceSpan;
        return BounceScale * x * x + 0.75f;
    }
    if (x < 2.5f / BounceSpan) {
        x -= 2.25f / BounceSpan;
        return BounceScale * x * x + 0.9375f;
    }
    x -= 2.625f / BounceSpan;
    return BounceScale * x * x + 0.984375f;
}

// Keeps the sign of a negative base for odd exponents and loses it for even ones. The second
// halves of the InOut curves therefore add the odd powers of P - 1 but subtract the even ones.
float Power(float base, int exponent)
{
    float result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

} // namespace

float TIntAniCollection::Linear(float P) { return P; }

float TIntAniCollection::Quadratic_In(float P) { return P * P; }
float TIntAniCollection::Quadratic_Out(float P) { return 1 - Power(1 - P, 2); }
float TIntAniCollection::Quadratic_InOut(float P)
{
    return P < 0.5f ? 2 * P * P : 1 - 2 * Power(P - 1, 2);
}

float TIntAniCollection::Cubic_In(float P) { return Power(P, 3); }
float TIntAniCollection::Cubic_Out(float P) { return 1 - Power(1 - P, 3); }
float TIntAniCollection::Cubic_InOut(float P)
{
    return P < 0.5f ? 4 * Power(P, 3) : 4 * Power(P - 1, 3) + 1;
}

float TIntAniCollection::Quartic_In(float P) { return Power(P, 4); }
float TIntAniCollection::Quartic_Out(float P) { return 1 - Power(1 - P, 4); }
float TIntAniCollection::Quartic_InOut(float P)
{
    return P < 0.5f ? 8 * Power(P, 4) : 1 - 8 * Power(P - 1, 4);
}

float TIntAniCollection::Quintic_In(float P) { return Power(P, 5); }
float TIntAniCollection::Quintic_Out(float P) { return 1 - Power(1 - P, 5); }
float TIntAniCollection::Quintic_InOut(float P)
{
    return P < 0.5f ? 16 * Power(P, 5) : 16 * Power(P - 1, 5) + 1;
}

float TIntAniCollection::Back_In(float P)
{
    // Negative until P passes 1.70158 / 2.70158, about 0.63; at P = 0.5 the value is about -0.088.
    return P * P * ((BackOvershoot + 1) * P - BackOvershoot);
}
float TIntAniCollection::Back_Out(float P)
{
    const float q = P - 1;
    return q * q * ((BackOvershoot + 1) * q + BackOvershoot) + 1;
}
float TIntAniCollection::Back_InOut(float P)
{
    constexpr float t = BackInOutOvershoot;
    const float a = 2 * P;
    // a runs from 0 to 1 in the first half and e from -1 to 0 in the second.
    if (P < 0.5f)
        return 0.5f * a * a * ((t + 1) * a - t);
    const float e = a - 2;
    return 0.5f * e * e * ((t + 1) * e + t) + 1;
}

float TIntAniCollection::Bounce_In(float P) { return 1 - BounceOut(1 - P); }
float TIntAniCollection::Bounce_Out(float P) { return BounceOut(P); }
float TIntAniCollection::Bounce_InOut(float P)
{
    return P < 0.5f ? 0.5f * (1 - BounceOut(1 - 2 * P)) : 0.5f * (BounceOut(2 * P - 1) + 1);
}

float TIntAniCollection::Expo_In(float P) { return std::exp2(10 * (P - 1)); }
// Ends at 1 - 2^-10, about 0.999, not at 1.
float TIntAniCollection::Expo_Out(float P) { return 1 - std::exp2(-10 * P); }
float TIntAniCollection::Expo_InOut(float P)
{
    return P < 0.5f ? 0.5f * std::exp2(10 * (2 * P - 1)) : 0.5f * (2 - std::exp2(-10 * (2 * P - 1)));
}

float TIntAniCollection::Sine_In(float P) { return 1 - std::cos(P * Pi / 2); }
float TIntAniCollection::Sine_Out(float P) { return std::sin(P * Pi / 2); }
float TIntAniCollection::Sine_InOut(float P) { return 0.5f * (1 - std::cos(P * Pi)); }

// P must stay within -1 to 1, or the root of a negative number gives NaN.
float TIntAniCollection::Circle_In(float P) { return 1 - std::sqrt(1 - P * P); }
float TIntAniCollection::Circle_Out(float P) { return std::sqrt(1 - Power(P - 1, 2)); }
float TIntAniCollection::Circle_InOut(float P)
{
    return P < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * P * P)) : 0.5f * (std::sqrt(1 - Power(2 * P - 2, 2)) + 1);
}

} // namespace Vantrel
