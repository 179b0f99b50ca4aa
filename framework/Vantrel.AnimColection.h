#pragma once

namespace Vantrel {

/// The easing curves of the thread animations: each maps a progress P (0 to 1) to a curve value.
/// In curves start slowly, Out curves end slowly, InOut curves do both around P = 0.5.
class TIntAniCollection {
public:
    static float Linear(float P);

    static float Quadratic_In(float P);
    static float Quadratic_Out(float P);
    static float Quadratic_InOut(float P);

    static float Cubic_In(float P);
    static float Cubic_Out(float P);
    static float Cubic_InOut(float P);

    static float Quartic_In(float P);
    static float Quartic_Out(float P);
    static float Quartic_InOut(float P);

    static float Quintic_In(float P);
    static float Quintic_Out(float P);
    static float Quintic_InOut(float P);

    /// Overshoots backwards before moving (In) or beyond the end before settling (Out).
    static float Back_In(float P);
    static float Back_Out(float P);
    static float Back_InOut(float P);

    static float Bounce_In(float P);
    static float Bounce_Out(float P);
    static float Bounce_InOut(float P);

    /// Starts at 2^-10 rather than 0: the curve has no special case at its ends.
    static float Expo_In(float P);
    static float Expo_Out(float P);
    static float Expo_InOut(float P);

    static float Sine_In(float P);
    static float Sine_Out(float P);
    static float Sine_InOut(float P);

    static float Circle_In(float P);
    static float Circle_Out(float P);
    static float Circle_InOut(float P);
};

} // namespace Vantrel
