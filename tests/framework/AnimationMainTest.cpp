/*
 * Checks the step and delay planning, the curves that turn a step number into an offset, and an
 * integer animation that runs on the calling thread. PlanSteps, DelaySegments and AnimationOffset
 * are tested through tables of plain values, with no waiting. The FXAsyncIntAnim tests set range,
 * steps, duration and callbacks first and then call Start, which returns when the run has ended,
 * so results can be read right after it. The callbacks write to locals of the test, and only the
 * pause test brings in a second thread.
 */
#include "Vantrel.Animation.Main.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace Vantrel;

TEST(AnimationMain, StepPlanning)
{
    struct Case {
        int Steps;
        float Duration;
        // Steps first, then the sleep per step in milliseconds: 4 steps over 0.1 s give {4, 25},
        // as 100 / 4 = 25.
        FXStepPlan Expected;
    };
    const Case cases[] = {
        {0, 0.5f, {50, 10}},  // one step per 10 ms
        {0, 2.0f, {200, 10}},
        {0, 0.0f, {2, 1}},    // start and end, 1 ms apart
        {0, 0.02f, {2, 10}},  // 2 steps: too few to plan, start and end
        {0, 0.03f, {3, 10}},
        {0, 0.125f, {12, 10}}, // 12.5 rounds to the even 12
        {1, 1.0f, {2, 500}},  // one step is raised to two
        {4, 0.1f, {4, 25}},
        {3, 0.1f, {3, 33}},   // the sleep is truncated
        {1000, 0.1f, {1000, 1}}, // and never below 1 ms
        {5, 0.0f, {5, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanSteps(c.Steps, c.Duration), c.Expected) << c.Steps << " steps over " << c.Duration << " s";
}

TEST(AnimationMain, DelaySegmentation)
{
    struct Case {
        float Delay;
        // Length of one sleep in milliseconds, then how many of them. The longest of 100, 10 and 1
        // ms that divides the delay is expected, so 0.123 s needs 123 sleeps of 1 ms, and a zero
        // or negative delay needs none.
        FXDelaySegments Expected;
    };
    const Case cases[] = {
        {0.25f, {10, 25}}, // 250 is no multiple of 100
        {0.3f, {100, 3}},
        {2.0f, {100, 20}},
        {0.123f, {1, 123}},
        {0.001f, {1, 1}},
        {0.0f, {0, 0}},
        {-1.0f, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelaySegments(c.Delay), c.Expected) << c.Delay << " s";
}

TEST(AnimationMain, ADelayEndsAtTheFirstRefusedSegment)
{
    int slept = 0;
    // 0.3 s is split into three sleeps of 100 ms. The callback accepts the first (100 < 200) and
    // refuses the second (200 is not below 200), so the third must not be asked for.
    EXPECT_FALSE(WaitDelay(0.3f, [&](int ms) {
        slept += ms;
        return slept < 200;
    }));
    EXPECT_EQ(slept, 200);
}

TEST(AnimationMain, CurveEndPoints)
{
    // Steps count from 0, so the last of 50 is step 49 and has to land exactly on the end value.
    constexpr int Total = 50;
    struct Case {
        FXAnimationKind Kind;
        double AtEnd; // as a share of the move
    };
    const Case cases[] = {
        {FXAnimationKind::Linear, 1},   {FXAnimationKind::Exponential, 1}, {FXAnimationKind::ReverseExpo, 1},
        {FXAnimationKind::Sinus, 1},    {FXAnimationKind::SinusArc, 1},
        {FXAnimationKind::Wobbly, 0},   {FXAnimationKind::Pulse, 0}, // both come back to the start
    };
    // Both signs are run because a move may go down as well as up, and the curve has to mirror
    // itself.
    for (const int delta : {300, -300})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.Kind) << ", delta " << delta);
            EXPECT_NEAR(AnimationOffset(c.Kind, 0, Total, delta), 0, 1e-9);
            EXPECT_NEAR(AnimationOffset(c.Kind, Total - 1, Total, delta), c.AtEnd * delta, 1e-9);
        }
    // Truncation is strict here: a result of 6.9999 would become 6 and leave the move one short of
    // its end.
    EXPECT_EQ(std::trunc(AnimationOffset(FXAnimationKind::Linear, 49, 50, 7)), 7);
    // With 99 steps the last is 98, so step 49 is exactly the middle (49 / 98 = 0.5). An even
    // total has no such step.
    EXPECT_NEAR(AnimationOffset(FXAnimationKind::Pulse, 49, 99, 300), 300, 1e-9); // its peak is half way
}

TEST(AnimationMain, TheSpringFirstPullsBackThenArrives)
{
    constexpr int Total = 51; // pulls back over the first fifth: steps 0 to 9
    for (const int delta : {500, -500}) {
        SCOPED_TRACE(delta);
        EXPECT_NEAR(AnimationOffset(FXAnimationKind::Spring, 0, Total, delta), 0, 1e-9);
        const double pulled = AnimationOffset(FXAnimationKind::Spring, 9, Total, delta);
        // The product is negative when offset and move have opposite signs, so one check serves
        // both directions.
        EXPECT_LT(pulled * delta, 0); // against the direction of travel
        // The pull back is limited to about a fifth of the move: 500 / 5 + 1 = 101.
        EXPECT_LT(std::abs(pulled), std::abs(delta) / 5.0 + 1);
        // The spring may end up to 2 away from its target, unlike the curves above, which are held
        // to 1e-9.
        EXPECT_NEAR(AnimationOffset(FXAnimationKind::Spring, Total - 1, Total, delta), delta, 2);
    }
}

TEST(AnimationMain, RandomStaysWithinTheMove)
{
    // step % 20 visits each of the 20 steps ten times, as one draw per step would say little about
    // a random curve.
    for (int step = 0; step < 200; ++step) {
        const double offset = AnimationOffset(FXAnimationKind::Random, step % 20, 20, -40);
        EXPECT_LE(offset, 0);
        EXPECT_GT(offset, -40);
    }
}

TEST(AnimationMain, AnIntAnimRunsInsideStartFromStartToEnd)
{
    FXAsyncIntAnim anim;
    anim.SetStartValue(20);
    anim.SetEndValue(70);
    // Six steps make five moves: (70 - 20) / 5 = 10 per step, with both ends included. The sleep
    // is 30 / 6 = 5 ms.
    anim.SetSteps(6);
    anim.SetDuration(0.03f);
    std::vector<int> values;
    std::vector<double> percents;
    int started = 0;
    int finished = 0;
    anim.OnValue = [&](int value) { values.push_back(value); };
    anim.OnStep = [&] { percents.push_back(anim.Percent()); };
    anim.OnStart = [&] { ++started; };
    anim.OnFinish = [&] { ++finished; };
    anim.Start();
    EXPECT_EQ(values, (std::vector<int>{20, 30, 40, 50, 60, 70}));
    EXPECT_EQ(percents.front(), 0.0);
    // Inside OnStep the share is step / steps, so the last of six reads 5 / 6. It becomes 1.0 once
    // the run has ended.
    EXPECT_DOUBLE_EQ(percents.back(), 5.0 / 6);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(anim.Status(), FXTaskStatus::Stopped);
    EXPECT_EQ(anim.Percent(), 1.0);

    values.clear();
    // The same object and callbacks are used again; only the order of the values turns round.
    anim.SetInverse(true);
    anim.Start();
    EXPECT_EQ(values, (std::vector<int>{70, 60, 50, 40, 30, 20}));
}

TEST(AnimationMain, AStoppedRunEndsWithoutFinishAndCanStartAgain)
{
    FXAsyncIntAnim anim;
    anim.SetEndValue(100);
    anim.SetSteps(10);
    anim.SetDuration(0.01f);
    std::vector<int> values;
    int finished = 0;
    anim.OnValue = [&](int value) {
        values.push_back(value);
        // Stop is called from within the run's own callback, so it must take effect before a
        // fourth value without waiting for the run to end.
        if (values.size() == 3)
            anim.Stop();
    };
    anim.OnFinish = [&] { ++finished; };
    anim.Start();
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(anim.Running());

    // The callback is replaced because the old one would stop the second run at its third value
    // too.
    anim.OnValue = [&](int value) { values.push_back(value); };
    values.clear();
    anim.Start();
    EXPECT_EQ(values.size(), 10u);
    EXPECT_EQ(finished, 1);
}

TEST(AnimationMain, AStopFromAnotherThreadEndsAPausedRun)
{
    FXAsyncIntAnim anim;
    anim.SetEndValue(100);
    anim.SetSteps(10);
    anim.SetDuration(0.01f);
    int values = 0;
    anim.OnValue = [&](int) {
        if (++values == 2)
            anim.SetPaused(true);
    };
    // The thread has to exist before Start, which blocks this one. It spins until the callback has
    // paused the run, so the stop cannot come before the pause.
    std::thread stopper([&] {
        while (!anim.Paused())
            std::this_thread::yield();
        anim.Stop();
    });
    anim.Start(); // holds while paused until the stop arrives
    stopper.join();
    // The pause came with the second value, and a paused run that is stopped must not deliver
    // another.
    EXPECT_EQ(values, 2);
    EXPECT_EQ(anim.Status(), FXTaskStatus::Stopped);
}

TEST(AnimationMain, LatencyAdjustmentSkipsTheStepsASlowCallbackTookButKeepsTheLast)
{
    FXAsyncIntAnim anim;
    anim.SetEndValue(90);
    anim.SetSteps(10);
    anim.SetDuration(0.1f); // 10 ms per step
    anim.SetLatencyAdjustments(true);
    std::vector<int> steps;
    anim.OnStep = [&] {
        steps.push_back(anim.StepValue());
        // The callback takes 30 ms where a step has 10, so the run falls behind every time and has
        // to leave steps out.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    };
    anim.Start();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_LT(steps.size(), 10u);
    EXPECT_EQ(steps.back(), 9);
    EXPECT_EQ(anim.CurrentValue(), 90);
    // Neighbours must differ by at least 2, which shows a skip after each slow callback, also
    // before the last step.
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i], steps[i - 1] + 1) << "step " << steps[i] << " was not skipped to";
}

TEST(AnimationMain, WithoutSkippingEveryStepRuns)
{
    FXAsyncIntAnim anim;
    anim.SetSteps(5);
    anim.SetDuration(0.01f);
    anim.SetLatencyAdjustments(true);
    // Each step has 10 / 5 = 2 ms and the callback takes 10, so the run is late throughout; with
    // skipping off it must still make all five steps.
    anim.SetLatencyCanSkipSteps(false);
    int steps = 0;
    anim.OnStep = [&] {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    anim.Start();
    EXPECT_EQ(steps, 5);
}
