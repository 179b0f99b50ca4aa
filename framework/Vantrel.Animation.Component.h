#pragma once

#include "Component.h"
#include "Thread.h"
#include "Vantrel.Animation.Main.h"
#include "Vantrel.Animations.h"
#include "Vantrel.Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace Vantrel {

class FXAnimationController;

using TAniStepEvent = std::function<void(Platform::TComponent* Sender, int Step, int TotalSteps)>;
using TAniNotifyEvent = std::function<void(Platform::TComponent* Sender)>;
using TPropertyKinds = Platform::TSet<Platform::TPropertyKind, std::uint8_t>;

/// The published property a path ("Left", "Margins.Left") names on an object.
struct FXPropertyTarget {
    Platform::TPersistent* Object = nullptr;
    const Platform::TPropertyInfo* Property = nullptr;
    explicit operator bool() const { return Property != nullptr; }
};

/// Follows PropertyName through published object properties; empty when any part does not resolve.
FXPropertyTarget ResolvePropertyPath(Platform::TPersistent* Root, const QString& PropertyName);

/// What a run of a controller works on: its own copy of the settings and counters, so that the
/// worker and the UI thread never share a field.
struct TAnimationRun {
    FXAnimationKind Kind = FXAnimationKind::Linear;
    float Delay = 0;
    bool Inverse = false;
    bool LoopDelay = false;
    bool LatencyAdjust = false;
    bool LatencyCanSkipSteps = true;
    bool ComponentBased = false;
    FXStepPlan Plan;
    int StepValue = 0;
    int StartValue = 0;
    int EndValue = 0;
    int Delta = 0;
};

/// The worker of one controller run. Whatever it hands to the UI thread is dropped once the run was
/// canceled, so a stopped or freed controller hears nothing more from it.
class TAnimationThread : public Platform::TThread {
public:
    TAnimationThread(FXAnimationController* AAnimation, const TAnimationRun& ARun);
    ~TAnimationThread() override;

    /// Asks the worker to end and wakes it from any sleep or pause.
    void Cancel();
    TAnimationGate& Gate() { return FGate; }

    TAnimationRun Run;

protected:
    void Execute() override;

private:
    friend class FXAnimationController;

    FXAnimationController* FAnimation;
    TAnimationGate FGate;
    // UI thread only: how deep the UI thread is inside this worker's hand-overs, and whether the
    // controller let go of the worker (it freed itself from within one).
    int FInHandOver = 0;
    bool FDetached = false;
};

/// A component that animates a published property of another component on a worker thread, along the
/// curve of Kind, over Duration seconds after Delay seconds. Every step, event and property write runs
/// on the UI thread; the worker only computes and sleeps. Stop does not wait; freeing the controller
/// (or its target) ends the worker first.
class FXAnimationController : public Platform::TComponent, public FXAnimationTiming {
public:
    explicit FXAnimationController(Platform::TComponent* AOwner);
    ~FXAnimationController() override;

    QString ClassName() const override { return QStringLiteral("FXAnimationController"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    /// Starts a run when stopped and the target property can be animated.
    void Start();
    /// When stopped: flips Inverse, then starts.
    void StartInverse();
    /// Ends the run without OnFinish; does not wait for the worker.
    void Stop();
    void Restart();

    void SetRunning(bool value);
    /// When running or paused: holds the worker before its next step, or lets it go on.
    void SetPaused(bool value);
    /// StepValue / (TotalStep - 1) while running, else 1.
    double Percent() const;

    /// Negative values are ignored.
    void SetSteps(int value);
    bool Loop() const { return FLoop; }
    void SetLoop(bool value) { FLoop = value; }
    bool LoopInverse() const { return FLoopInverse; }
    void SetLoopInverse(bool value) { FLoopInverse = value; }
    bool LoopDelay() const { return FLoopDelay; }
    void SetLoopDelay(bool value) { FLoopDelay = value; }
    bool StartFromCurrent() const { return FStartFromCurrent; }
    void SetStartFromCurrent(bool value) { FStartFromCurrent = value; }
    const QString& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const QString& value) { FPropertyName = value; }
    Platform::TComponent* Component() const { return FComponent; }
    void SetComponent(Platform::TComponent* value);

    TAniNotifyEvent OnStart;
    TAniNotifyEvent OnFinish;
    TAniNotifyEvent OnLoop;
    TAniStepEvent OnStep;

protected:
    /// The worker's body: delay, OnStart, the step loop and the loops.
    virtual void ExecuteAnimation(TAnimationThread& Worker);
    /// Works out (and applies) the value of Worker.Run.StepValue.
    virtual void DoStepValue(TAnimationThread& /*Worker*/) {}

    void Notification(Platform::TComponent* component, Platform::TOperation operation) override;

    /// Runs work on the UI thread for Worker unless its run was canceled; false once it was. After a
    /// false answer the controller may be gone: touch nothing of it.
    bool HandOver(TAnimationThread& Worker, const std::function<void()>& work);
    /// Cancels every worker and waits for it (or lets it free itself when the UI thread is inside one
    /// of its hand-overs). Derived destructors call it first, while their members still exist.
    void EndWorkers();
    /// The target's property, resolved now; empty without target.
    FXPropertyTarget Target() const;

    TPropertyKinds ValueKinds;

private:
    friend class TAnimationThread;

    bool CanAnimate() const;
    /// Frees finished workers and cancels the current one, keeping it until it ended.
    void RetireWorker();

    bool FComponentBased = false;
    bool FLoop = false;
    bool FLoopInverse = false;
    bool FLoopDelay = false;
    bool FStartFromCurrent = false;
    QString FPropertyName;
    Platform::TComponent* FComponent = nullptr;
    std::unique_ptr<TAnimationThread> FThread;
    std::vector<std::unique_ptr<TAnimationThread>> FRetired;
};

/// Animates an integer property from StartValue to EndValue (or back, when Inverse).
class FXIntAnim : public FXAnimationController {
public:
    explicit FXIntAnim(Platform::TComponent* AOwner);
    ~FXIntAnim() override;

    QString ClassName() const override { return QStringLiteral("FXIntAnim"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    int StartValue() const { return FStartValue; }
    void SetStartValue(int value) { FStartValue = value; }
    int EndValue() const { return FEndValue; }
    void SetEndValue(int value) { FEndValue = value; }
    int CurrentValue() const { return FCurrentValue; }

protected:
    void ExecuteAnimation(TAnimationThread& Worker) override;
    void DoStepValue(TAnimationThread& Worker) override;

private:
    int FStartValue = 0;
    int FEndValue = 0;
    int FDelta = 0;
    int FCurrentValue = 0;
};

} // namespace Vantrel
