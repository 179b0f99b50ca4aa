/*
 * Computes animation curves and step plans, and drives animations step by step on the calling
 * thread. PlanSteps turns a step count or a duration into a number of steps and a sleep,
 * RunStepLoop walks those steps through hooks its caller supplies, and AnimationOffset gives the
 * distance moved at a step. FXAsyncAnim ties them together: Start resets the gate, plans, runs the
 * delay and the loop, and reports the finish unless the run was canceled. Stop and SetPaused act
 * through that same gate.
 */
#include "Vantrel.Animation.Main.h"

#include "DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

namespace Vantrel {

namespace {

constexpr int StepsPerSecond = 100;       // automatic planning: one step per 10 ms
constexpr int AutomaticSleepStep = 10;    // ms
constexpr int MinimumAutomaticSteps = 3;  // below this the run is just start and end
constexpr int MinimumSteps = 2;
constexpr double Pi = std::numbers::pi;
constexpr double SpringPullBack = 5;      // the spring pulls back by about a fifth of the move

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// The bound must be at least 1, as the distribution needs an upper end that is not below 0. Each
// thread owns its generator, so concurrent runs need no lock.
int RandomBelow(int bound)
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, bound - 1)(generator);
}

double SpringOffset(int Step, int TotalSteps, int Delta)
{
    const double sign = Sign(Delta);
    const double r = (TotalSteps - 1) / SpringPullBack;
    const double l = Delta / SpringPullBack;
    const double k = (Delta + l) * sign;
    // With 101 steps and Delta 100, r and l are both 20: step 0 gives 20 - 20 = 0, step 10 about
    // -15.5, and step 20 enters the second branch at 100 - 120 = -20.
    if (Step < r)
        return sign * std::pow(std::abs(l), 1 - Step / r) - l;
    return sign * k - l - std::pow(std::abs(k), 1 - (Step - r) / (TotalSteps - r));
}

} // namespace

double AnimationOffset(FXAnimationKind Kind, int Step, int TotalSteps, int Delta)
{
    const double p = TotalSteps > 1 ? static_cast<double>(Step) / (TotalSteps - 1) : 1.0;
    const double sign = Sign(Delta);
    const double m = std::abs(static_cast<double>(Delta));
    switch (Kind) {
    case FXAnimationKind::Linear:
        return p * Delta;
    case FXAnimationKind::Exponential:
        // With Delta 99, p = 0.5 gives 100^0.5 - 1 = 9, and ReverseExpo mirrors that to 99 - 9 =
        // 90.
        return sign * (std::pow(m + 1, p) - 1);
    case FXAnimationKind::ReverseExpo:
        return Delta - sign * (std::pow(m + 1, 1 - p) - 1);
    case FXAnimationKind::Random:
        return TotalSteps > 0 ? static_cast<double>(Delta) * RandomBelow(TotalSteps) / TotalSteps : 0;
    case FXAnimationKind::Spring:
        return SpringOffset(Step, TotalSteps, Delta);
    case FXAnimationKind::Sinus:
        return std::sin(p * Pi / 2) * Delta;
    case FXAnimationKind::SinusArc:
        // The two halves meet at p = 0.5, where both give Delta / 2.
        return p <= 0.5 ? std::sin(p * Pi) / 2 * Delta : (std::sin((p + 1) * Pi) / 2 + 1) * Delta;
    case FXAnimationKind::Wobbly:
        return std::sin(2 * p * Pi) * Delta;
    case FXAnimationKind::Pulse:
        return std::sin(p * Pi) * Delta;
    }
    return 0;
}

FXStepPlan PlanSteps(int Steps, float Duration)
{
    if (Steps > 0) {
        const int total = std::max(Steps, MinimumSteps);
        // 30 steps over 2 seconds sleep 66 ms each. The floor of 1 ms below means that very many
        // steps outlast Duration, since a sleep of 0 would make the loop skip waiting.
        const int sleep = static_cast<int>(std::trunc(Duration * 1000 / total));
        return {total, std::max(sleep, 1)};
    }
    if (Duration == 0)
        return {MinimumSteps, 1};
    const auto total = static_cast<int>(Platform::Round(static_cast<double>(Duration) * StepsPerSecond));
    return {total >= MinimumAutomaticSteps ? total : MinimumSteps, AutomaticSleepStep};
}

FXDelaySegments DelaySegments(float Delay)
{
    const auto ms = static_cast<int>(Platform::Round(static_cast<double>(Delay) * 1000));
    if (ms <= 0)
        return {};
    // 1500 ms becomes 15 segments of 100, 250 ms 25 of 10, and 1234 ms falls through to 1234 of 1.
    for (const int segment : {100, 10})
        if (ms % segment == 0)
            return {segment, ms / segment};
    return {1, ms};
}

bool WaitDelay(float Delay, const std::function<bool(int ms)>& sleep)
{
    const FXDelaySegments delay = DelaySegments(Delay);
    for (int i = 0; i < delay.Count; ++i)
        if (!sleep(delay.Segment))
            return false;
    return true;
}

bool RunStepLoop(const FXStepLoop& Loop)
{
    using Clock = std::chrono::steady_clock;
    const int total = Loop.Plan.TotalStep;
    const int sleepStep = Loop.Plan.SleepStep;
    for (int step = 0; step < total; ++step) {
        if (Loop.Canceled() || !Loop.WaitWhilePaused())
            return false;
        Loop.ComputeStep(step);
        if (Loop.Canceled())
            return false;
        // The clock starts after ComputeStep, so only the time spent in StepCallback counts as
        // latency.
        const Clock::time_point stepStart = Clock::now();
        if (!Loop.StepCallback())
            return false;
        if (step < total - 1 && sleepStep > 0) {
            int wait = sleepStep;
            if (Loop.LatencyAdjust) {
                const auto elapsed = static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stepStart).count());
                wait = std::max(0, sleepStep - elapsed);
                // With a sleep of 10 ms and 35 ms elapsed at step 4, step becomes 6 and the loop
                // goes on with 7, dropping 5 and 6. The cap at total - 2 makes sure that the last
                // step still runs.
                if (Loop.LatencyCanSkipSteps && elapsed >= 2 * sleepStep)
                    step = std::min(step + elapsed / sleepStep - 1, total - 2);
            }
            if (!Loop.Sleep(wait))
                return false;
        }
    }
    return true;
}

void FXAnimationTiming::SetDelayMaxSegment(int value)
{
    if (value >= 0)
        FDelayMaxSegment = value;
}

void FXAnimationTiming::SetDuration(float value)
{
    // The comparison also turns away NaN, which would otherwise reach the step planning.
    if (value >= 0)
        FDuration = value;
}

void FXAnimationTiming::PlanRun()
{
    const FXStepPlan plan = PlanSteps(FSteps, FDuration);
    FStepValue = 0;
    FTotalStep = plan.TotalStep;
    FSleepStep = plan.SleepStep;
}

void FXAsyncAnim::Start()
{
    if (FStatus != FXTaskStatus::Stopped)
        return;
    // A cancel left over from the previous run would end this one at once.
    FGate.Reset();
    PlanRun();
    FStatus = FXTaskStatus::Running;
    Run();
    // The outcome is read before the status turns to Stopped, because from then on a new Start may
    // reset the gate.
    const bool finished = !Canceled();
    FStatus = FXTaskStatus::Stopped;
    if (!finished)
        return;
    if (OnFinish)
        OnFinish();
    if (FFreeOnFinish)
        delete this;
}

void FXAsyncAnim::Stop()
{
    FGate.Cancel();
}

void FXAsyncAnim::SetRunning(bool value)
{
    if (value)
        Start();
    else
        Stop();
}

void FXAsyncAnim::SetPaused(bool value)
{
    FXTaskStatus current = FStatus;
    if (current == FXTaskStatus::Stopped)
        return;
    const FXTaskStatus wanted = value ? FXTaskStatus::Paused : FXTaskStatus::Running;
    // If the run ends after the status was read, the exchange fails, so a late pause can't
    // overwrite Stopped or touch the gate.
    if (FStatus.compare_exchange_strong(current, wanted))
        FGate.SetPaused(value);
}

double FXAsyncAnim::Percent() const
{
    const int total = TotalStep();
    if (FStatus != FXTaskStatus::Running || total == 0)
        return 1;
    return static_cast<double>(StepValue()) / total;
}

void FXAsyncAnim::SetSteps(int value)
{
    if (value >= 1)
        FSteps = value;
}

void FXAsyncAnim::Run()
{
    const auto sleep = [this](int ms) { return FGate.Sleep(ms); };
    // A zero delay never calls sleep, so WaitDelay can't notice a cancel then; the second check
    // does.
    if (!WaitDelay(Delay(), sleep) || Canceled())
        return;
    if (OnStart)
        OnStart();
    RunStepLoop({
        .Plan = {TotalStep(), SleepStep()},
        .LatencyAdjust = LatencyAdjustments(),
        .LatencyCanSkipSteps = LatencyCanSkipSteps(),
        .Canceled = [this] { return Canceled(); },
        .WaitWhilePaused = [this] { return FGate.WaitWhilePaused(); },
        .ComputeStep = [this](int step) {
            SetStepValue(step);
            ComputeStep();
        },
        .StepCallback = [this] {
            if (OnStep)
                OnStep();
            return !Canceled();
        },
        .Sleep = sleep,
    });
}

void FXAsyncIntAnim::Run()
{
    FDelta = FEndValue - FStartValue;
    FXAsyncAnim::Run();
}

void FXAsyncIntAnim::ComputeStep()
{
    const int base = Inverse() ? FEndValue : FStartValue;
    const int delta = Inverse() ? -FDelta : FDelta;
    // Truncation goes toward the base value: from 10 to 20 in 5 linear steps, step 1 gives 10 + 2
    // = 12, and inverse 20 - 2 = 18.
    FCurrentValue = base + static_cast<int>(std::trunc(AnimationOffset(Kind(), StepValue(), TotalStep(), delta)));
    if (OnValue)
        OnValue(FCurrentValue);
}

} // namespace Vantrel
