#pragma once

#include "Vantrel.Animations.h"
#include "Vantrel.Types.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace Vantrel {

/// Offset from the start value at Step of TotalSteps for a move of Delta along the curve of Kind.
/// Step 0 gives 0; the last step (TotalSteps - 1) gives Delta for the moving kinds, 0 for Wobbly and
/// Pulse, which return to the start.
double AnimationOffset(FXAnimationKind Kind, int Step, int TotalSteps, int Delta);

/// How many steps a run takes and how long it sleeps between them.
struct FXStepPlan {
    int TotalStep = 0;
    int SleepStep = 0;
    bool operator==(const FXStepPlan&) const = default;
};

/// Steps 0 plans one step per 10 ms of Duration (seconds); otherwise Steps steps spread over it.
/// Every plan has at least two steps (start and end).
FXStepPlan PlanSteps(int Steps, float Duration);

/// A delay cut into equal segments, so that a stop ends it within one segment.
struct FXDelaySegments {
    int Segment = 0; ///< milliseconds
    int Count = 0;
    bool operator==(const FXDelaySegments&) const = default;
};

/// The longest of 100, 10 and 1 ms that divides the delay (seconds, rounded to whole ms) exactly.
FXDelaySegments DelaySegments(float Delay);

/// Sleeps Delay seconds in segments through sleep (false from sleep ends the wait); false when cut short.
bool WaitDelay(float Delay, const std::function<bool(int ms)>& sleep);

/// What one pass of the step loop is told and calls; every hook returning false means "canceled".
struct FXStepLoop {
    FXStepPlan Plan;
    bool LatencyAdjust = false;
    bool LatencyCanSkipSteps = true;
    std::function<bool()> Canceled;
    std::function<bool()> WaitWhilePaused;
    std::function<void(int Step)> ComputeStep;
    std::function<bool()> StepCallback;
    std::function<bool(int ms)> Sleep;
};

/// Runs the steps 0 to TotalStep - 1; with latency adjustment a slow step callback shortens the next
/// sleep and may skip the steps that fell into it. False when canceled.
bool RunStepLoop(const FXStepLoop& Loop);

/// The timing every step animation shares: its curve, delay, duration, direction and step plan,
/// and the counters of the current run.
class FXAnimationTiming {
public:
    static constexpr float DefaultDuration = 2.0f;
    static constexpr int DefaultDelayMaxSegment = 2;

    FXAnimationKind Kind() const { return FKind; }
    void SetKind(FXAnimationKind value) { FKind = value; }
    /// Seconds before the first step.
    float Delay() const { return FDelay; }
    void SetDelay(float value) { FDelay = value; }
    /// Kept for the stored settings; the delay's segments follow from its length.
    int DelayMaxSegment() const { return FDelayMaxSegment; }
    void SetDelayMaxSegment(int value);
    /// Seconds from the first step to the last.
    float Duration() const { return FDuration; }
    void SetDuration(float value);
    /// Runs from the end value back to the start value.
    bool Inverse() const { return FInverse; }
    void SetInverse(bool value) { FInverse = value; }
    /// 0 plans the steps from Duration.
    int Steps() const { return FSteps; }
    bool LatencyAdjustments() const { return FLatencyAdjust; }
    void SetLatencyAdjustments(bool value) { FLatencyAdjust = value; }
    bool LatencyCanSkipSteps() const { return FLatencyCanSkipSteps; }
    void SetLatencyCanSkipSteps(bool value) { FLatencyCanSkipSteps = value; }
    int StepValue() const { return FStepValue; }
    int TotalStep() const { return FTotalStep; }
    int SleepStep() const { return FSleepStep; }
    FXTaskStatus Status() const { return FStatus; }
    bool Running() const { return FStatus == FXTaskStatus::Running; }
    bool Paused() const { return FStatus == FXTaskStatus::Paused; }

protected:
    ~FXAnimationTiming() = default;

    /// Plans the steps of a new run from Steps and Duration.
    void PlanRun();
    /// The step a run has reached (0 to TotalStep - 1).
    void SetStepValue(int value) { FStepValue = value; }

    int FSteps = 0;
    std::atomic<FXTaskStatus> FStatus = FXTaskStatus::Stopped;

private:
    FXAnimationKind FKind = FXAnimationKind::Linear;
    float FDelay = 0;
    int FDelayMaxSegment = DefaultDelayMaxSegment;
    float FDuration = DefaultDuration;
    bool FInverse = false;
    bool FLatencyAdjust = false;
    bool FLatencyCanSkipSteps = true;
    // Read by the thread a run reports to while another one may run it.
    std::atomic<int> FStepValue = 0;
    std::atomic<int> FTotalStep = 0;
    std::atomic<int> FSleepStep = 0;
};

/// A step animation that runs to its end inside Start, on the calling thread; its callbacks run there
/// too. Stop (from a callback or another thread) ends the run without OnFinish.
class FXAsyncAnim : public FXAnimationTiming {
public:
    FXAsyncAnim() = default;
    virtual ~FXAsyncAnim() = default;
    FXAsyncAnim(const FXAsyncAnim&) = delete;
    FXAsyncAnim& operator=(const FXAsyncAnim&) = delete;

    /// Runs the animation; returns when it finished or was stopped. Only when stopped.
    void Start();
    /// Ends the run before its next step; OnFinish does not run.
    void Stop();

    void SetRunning(bool value);
    /// While running or paused: holds the run before its next step, or lets it go on.
    void SetPaused(bool value);
    /// StepValue / TotalStep while running, else 1.
    double Percent() const;

    /// The object frees itself after a run that was not stopped (it must come from new).
    bool FreeOnFinish() const { return FFreeOnFinish; }
    void SetFreeOnFinish(bool value) { FFreeOnFinish = value; }
    /// Values below 1 are ignored.
    void SetSteps(int value);

    std::function<void()> OnStart;
    std::function<void()> OnStep;
    std::function<void()> OnFinish;

protected:
    /// Waits the delay, then OnStart and the step loop. Returns when the run ended.
    virtual void Run();
    /// Works out the value of step StepValue.
    virtual void ComputeStep() {}

    bool Canceled() const { return FGate.Canceled(); }

private:
    bool FFreeOnFinish = false;
    TAnimationGate FGate;
};

/// An FXAsyncAnim that moves an integer from StartValue to EndValue (or back, when Inverse) and hands
/// each value to OnValue.
class FXAsyncIntAnim : public FXAsyncAnim {
public:
    using TValueCall = std::function<void(int Value)>;

    int StartValue() const { return FStartValue; }
    void SetStartValue(int value) { FStartValue = value; }
    int EndValue() const { return FEndValue; }
    void SetEndValue(int value) { FEndValue = value; }
    int CurrentValue() const { return FCurrentValue; }

    TValueCall OnValue;

protected:
    void Run() override;
    void ComputeStep() override;

private:
    int FStartValue = 0;
    int FEndValue = 0;
    int FDelta = 0;
    std::atomic<int> FCurrentValue = 0;
};

} // namespace Vantrel
