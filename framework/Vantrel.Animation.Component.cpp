/*
 * Animates a component's published property from a worker thread. Start copies the settings into a
 * TAnimationRun and starts a TAnimationThread, whose Execute calls back into the controller's
 * virtual ExecuteAnimation. The worker does the waiting and the step arithmetic, while events,
 * property writes and changes to the controller's state pass through HandOver, which runs them by
 * Synchronize and tells the worker whether to go on. Stopping only cancels the worker; its object
 * is kept until it has finished, so the controller must end its workers before its own parts are
 * destroyed.
 */
#include "Vantrel.Animation.Component.h"

#include "ExceptionHandling.h"

#include <cmath>

namespace Vantrel {

using Platform::PublishProperty;
using Platform::TComponent;
using Platform::TPersistent;
using Platform::TPropertyKind;
using Platform::TPropertyList;

namespace {

using T = FXAnimationTiming;

/// A published property of the controller that its timing base holds. The accessors are called on
/// the base itself, so no member pointer has to cross from base to derived class.
template <class V>
Platform::TPropertyInfo TimingProperty(const QString& name, TPropertyKind kind, V (T::*getter)() const,
                                       void (T::*setter)(V))
{
    return {name, kind,
            [getter](const TPersistent& o) {
                const T& timing = static_cast<const FXAnimationController&>(o);
                return QVariant::fromValue((timing.*getter)());
            },
            [setter](TPersistent& o, const QVariant& v) {
                T& timing = static_cast<FXAnimationController&>(o);
                (timing.*setter)(v.value<V>());
            }};
}

Platform::TPropertyInfo KindProperty()
{
    return {QStringLiteral("Kind"), TPropertyKind::Enumeration,
            [](const TPersistent& o) { return QVariant(static_cast<int>(static_cast<const FXAnimationController&>(o).Kind())); },
            [](TPersistent& o, const QVariant& v) {
                static_cast<FXAnimationController&>(o).SetKind(static_cast<FXAnimationKind>(v.toInt()));
            }};
}

} // namespace

// Walks a dotted path: for "Font.Size", Font must be a published property of kind Object on Root,
// and Size is then looked up on the object it holds. An empty target comes back for a null Root,
// an empty name, an unknown part or a null object on the way. The kind of the last property is not
// checked here; CanAnimate does that.
FXPropertyTarget ResolvePropertyPath(TPersistent* Root, const QString& PropertyName)
{
    if (!Root || PropertyName.isEmpty())
        return {};
    const QStringList parts = PropertyName.split(QLatin1Char('.'));
    TPersistent* object = Root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const Platform::TPropertyInfo* info = object->PublishedProperties().Find(parts[i]);
        if (!info || info->Kind != TPropertyKind::Object)
            return {};
        object = info->Get(*object).value<TPersistent*>();
        if (!object)
            return {};
    }
    const Platform::TPropertyInfo* info = object->PublishedProperties().Find(parts.back());
    if (!info)
        return {};
    return {object, info};
}

TAnimationThread::TAnimationThread(FXAnimationController* AAnimation, const TAnimationRun& ARun)
    : Run(ARun), FAnimation(AAnimation)
{
}

// Cancels before waiting, or the wait would last for the rest of the run, without end for a
// looping one. Waiting here keeps Run and FGate alive for as long as Execute uses them.
TAnimationThread::~TAnimationThread()
{
    Cancel();
    WaitFor();
}

void TAnimationThread::Cancel()
{
    // The flag is raised before the gate is canceled, so a worker released from a sleep or pause
    // already finds Terminated() true.
    Terminate();
    FGate.Cancel();
}

void TAnimationThread::Execute()
{
    FAnimation->ExecuteAnimation(*this);
}

FXAnimationController::FXAnimationController(TComponent* AOwner) : TComponent(AOwner) {}

FXAnimationController::~FXAnimationController()
{
    // Workers end before the component is let go, since a step still running may write to it.
    // SetComponent(nullptr) then withdraws the free notification, so the component keeps no link
    // to a destroyed controller.
    Destroying();
    EndWorkers();
    SetComponent(nullptr);
}

const TPropertyList& FXAnimationController::PublishedProperties() const
{
    using C = FXAnimationController;
    // Built once, on the first call, on top of the inherited list. Component travels as a
    // TPersistent pointer; the dynamic_cast in its setter turns an object that is not a TComponent
    // into null, which clears the component.
    static const TPropertyList list(TComponent::PublishedProperties(), {
        KindProperty(),
        TimingProperty<float>(QStringLiteral("Delay"), TPropertyKind::Float, &T::Delay, &T::SetDelay),
        TimingProperty<int>(QStringLiteral("DelayMaxSegment"), TPropertyKind::Integer, &T::DelayMaxSegment, &T::SetDelayMaxSegment),
        TimingProperty<float>(QStringLiteral("Duration"), TPropertyKind::Float, &T::Duration, &T::SetDuration),
        TimingProperty<bool>(QStringLiteral("Inverse"), TPropertyKind::Boolean, &T::Inverse, &T::SetInverse),
        {QStringLiteral("Steps"), TPropertyKind::Integer,
         [](const TPersistent& o) { return QVariant(static_cast<const C&>(o).Steps()); },
         [](TPersistent& o, const QVariant& v) { static_cast<C&>(o).SetSteps(v.toInt()); }},
        TimingProperty<bool>(QStringLiteral("LatencyAdjustments"), TPropertyKind::Boolean, &T::LatencyAdjustments, &T::SetLatencyAdjustments),
        TimingProperty<bool>(QStringLiteral("LatencyCanSkipSteps"), TPropertyKind::Boolean, &T::LatencyCanSkipSteps, &T::SetLatencyCanSkipSteps),
        PublishProperty<C, bool>(QStringLiteral("Loop"), TPropertyKind::Boolean, &C::Loop, &C::SetLoop),
        PublishProperty<C, bool>(QStringLiteral("LoopInverse"), TPropertyKind::Boolean, &C::LoopInverse, &C::SetLoopInverse),
        PublishProperty<C, bool>(QStringLiteral("LoopDelay"), TPropertyKind::Boolean, &C::LoopDelay, &C::SetLoopDelay),
        PublishProperty<C, bool>(QStringLiteral("StartFromCurrent"), TPropertyKind::Boolean, &C::StartFromCurrent, &C::SetStartFromCurrent),
        PublishProperty<C, QString>(QStringLiteral("PropertyName"), TPropertyKind::String, &C::PropertyName, &C::SetPropertyName),
        {QStringLiteral("Component"), TPropertyKind::Object,
         [](const TPersistent& o) { return QVariant::fromValue(static_cast<TPersistent*>(static_cast<const C&>(o).Component())); },
         [](TPersistent& o, const QVariant& v) { static_cast<C&>(o).SetComponent(dynamic_cast<TComponent*>(v.value<TPersistent*>())); }},
    });
    return list;
}

void FXAnimationController::SetSteps(int value)
{
    // A negative count is ignored and the old value stays; 0 is accepted.
    if (value >= 0)
        FSteps = value;
}

void FXAnimationController::SetComponent(TComponent* value)
{
    if (value == FComponent)
        return;
    if (FComponent)
        RemoveFreeNotification(FComponent);
    FComponent = value;
    if (FComponent)
        FreeNotification(FComponent);
}

void FXAnimationController::Notification(TComponent* component, Platform::TOperation operation)
{
    TComponent::Notification(component, operation);
    // Other components' removals arrive here too, hence the comparison. FComponent is cleared
    // directly, as a component being freed needs no RemoveFreeNotification.
    if (operation == Platform::TOperation::opRemove && component == FComponent) {
        // The worker's pending writes are dropped once it is canceled: nothing reaches the freed target.
        Stop();
        FComponent = nullptr;
    }
}

FXPropertyTarget FXAnimationController::Target() const
{
    return ResolvePropertyPath(FComponent, FPropertyName);
}

bool FXAnimationController::CanAnimate() const
{
    const FXPropertyTarget target = Target();
    return target && ValueKinds.Contains(target.Property->Kind);
}

double FXAnimationController::Percent() const
{
    // Fewer than two steps would make the divisor below zero or zero, so they count as complete.
    // With TotalStep 11, step 5 gives 0.5 and step 10 gives 1.
    if (FStatus != FXTaskStatus::Running || TotalStep() < 2)
        return 1;
    return static_cast<double>(StepValue()) / (TotalStep() - 1);
}

void FXAnimationController::Start()
{
    if (FStatus != FXTaskStatus::Stopped)
        return;
    FComponentBased = FComponent != nullptr;
    // With a component, its property must resolve to a kind listed in ValueKinds. Without one the
    // run only counts and raises events, so StartFromCurrent is refused: there is no current value
    // to read.
    if (FComponentBased ? !CanAnimate() : FStartFromCurrent)
        return;
    PlanRun();

    RetireWorker();
    // The worker reads this copy, so a property changed during a run does not disturb the current
    // round. Delay, LoopDelay and Inverse are read afresh between rounds; Kind, the latency
    // settings and the step plan stay fixed until the next Start.
    TAnimationRun run;
    run.Kind = Kind();
    run.Delay = Delay();
    run.Inverse = Inverse();
    run.LatencyAdjust = LatencyAdjustments();
    run.LatencyCanSkipSteps = LatencyCanSkipSteps();
    run.ComponentBased = FComponentBased;
    run.Plan = {TotalStep(), SleepStep()};
    FThread = std::make_unique<TAnimationThread>(this, run);
    FStatus = FXTaskStatus::Running;
    FThread->Start();
}

void FXAnimationController::StartInverse()
{
    if (FStatus != FXTaskStatus::Stopped)
        return;
    // The flip stays in the Inverse property, so successive runs started this way alternate in
    // direction.
    SetInverse(!Inverse());
    Start();
}

void FXAnimationController::Stop()
{
    if (FStatus == FXTaskStatus::Stopped)
        return;
    // Cancels without waiting, because Stop may be called from an event handler inside the
    // worker's own hand-over, where waiting would deadlock. The thread object stays in FThread
    // until the next Start or the destructor deals with it.
    if (FThread)
        FThread->Cancel();
    FStatus = FXTaskStatus::Stopped;
}

void FXAnimationController::Restart()
{
    if (FStatus == FXTaskStatus::Stopped)
        return;
    Stop();
    Start();
}

void FXAnimationController::SetRunning(bool value)
{
    // A paused animation counts as running, so true leaves it paused and false stops it.
    if (value == (FStatus != FXTaskStatus::Stopped))
        return;
    if (value)
        Start();
    else
        Stop();
}

void FXAnimationController::SetPaused(bool value)
{
    if (FStatus == FXTaskStatus::Stopped || value == Paused())
        return;
    if (FThread)
        FThread->Gate().SetPaused(value);
    FStatus = value ? FXTaskStatus::Paused : FXTaskStatus::Running;
}

void FXAnimationController::RetireWorker()
{
    // Destroying a finished worker does not block, so old ones are cleared out at each start and
    // FRetired does not grow with every restart.
    std::erase_if(FRetired, [](const std::unique_ptr<TAnimationThread>& worker) { return worker->Finished(); });
    if (!FThread)
        return;
    if (FThread->Finished()) {
        FThread.reset();
        return;
    }
    // Still running (a restart, or a start from the worker's own finish event): it ends on its own
    // soon; keep it until then so that no worker outlives the controller.
    FThread->Cancel();
    FRetired.push_back(std::move(FThread));
}

void FXAnimationController::EndWorkers()
{
    // The current worker joins the retired ones so that one loop ends them all. A second call
    // finds both empty and does nothing, which lets a derived destructor and the base destructor
    // each call this.
    if (FThread)
        FRetired.push_back(std::move(FThread));
    for (std::unique_ptr<TAnimationThread>& worker : FRetired) {
        worker->Cancel();
        if (worker->FInHandOver > 0) {
            // Freed from inside this worker's own hand-over: the worker waits for us, so we cannot
            // wait for it. It ends as soon as the hand-over returns and then frees itself.
            worker->FDetached = true;
            worker->FreeOnTerminate = true;
            // Ownership is given up without destroying the worker, whose destructor would wait for
            // it and deadlock.
            static_cast<void>(worker.release());
        } else {
            worker->WaitFor();
        }
    }
    FRetired.clear();
}

// Runs work through Synchronize while the worker waits; false means the worker was canceled and
// must return without using the controller again. Terminated is checked again inside, since a
// cancel may come between the request and its turn. Work may even free the controller, so the code
// after it relies on the Worker's fields, and the handler uses the controller only while FDetached
// is false.
bool FXAnimationController::HandOver(TAnimationThread& Worker, const std::function<void()>& work)
{
    if (Worker.Terminated())
        return false;
    Platform::TThread::Synchronize([this, &Worker, &work] {
        if (Worker.Terminated())
            return;
        ++Worker.FInHandOver;
        try {
            work();
        } catch (...) {
            // An exception ends the animation instead of recurring at each step.
            if (!Worker.FDetached)
                Stop();
            Platform::HandleCurrentException(Worker.FDetached ? nullptr : this);
        }
        --Worker.FInHandOver;
    });
    return !Worker.Terminated();
}

void FXAnimationController::ExecuteAnimation(TAnimationThread& Worker)
{
    TAnimationRun& run = Worker.Run;
    const auto sleep = [&Worker](int ms) { return Worker.Gate().Sleep(ms); };
    if (!WaitDelay(run.Delay, sleep) || Worker.Terminated())
        return;
    if (!HandOver(Worker, [this] {
            if (OnStart)
                OnStart(this);
        }))
        return;
    for (;;) {
        const bool completed = RunStepLoop({
            .Plan = run.Plan,
            .LatencyAdjust = run.LatencyAdjust,
            .LatencyCanSkipSteps = run.LatencyCanSkipSteps,
            .Canceled = [&Worker] { return Worker.Terminated(); },
            .WaitWhilePaused = [&Worker] { return Worker.Gate().WaitWhilePaused(); },
            .ComputeStep = [this, &Worker](int step) {
                // The step is kept in the worker's own run and reaches the controller only inside
                // the hand-over below.
                Worker.Run.StepValue = step;
                DoStepValue(Worker);
            },
            .StepCallback = [this, &Worker] {
                return HandOver(Worker, [this, &Worker] {
                    SetStepValue(Worker.Run.StepValue);
                    if (OnStep)
                        OnStep(this, Worker.Run.StepValue, Worker.Run.Plan.TotalStep);
                });
            },
            .Sleep = sleep,
        });
        // A canceled run leaves here, so Stop does not lead to OnFinish.
        if (!completed)
            return;
        bool loop = false;
        if (!HandOver(Worker, [this, &run, &loop] {
                loop = FLoop;
                run.LoopDelay = FLoopDelay;
                run.Delay = Delay();
                if (loop)
                    return;
                // Stopped is set before OnFinish, so the handler can call Start again; that moves
                // this worker to FRetired and a new one takes over.
                FStatus = FXTaskStatus::Stopped;
                if (OnFinish)
                    OnFinish(this);
            }))
            return;
        if (!loop)
            return;
        if (run.LoopDelay && !WaitDelay(run.Delay, sleep))
            return;
        if (!HandOver(Worker, [this, &run] {
                if (FLoopInverse)
                    SetInverse(!Inverse());
                // Copied after the optional flip: with LoopInverse, a round from start to end is
                // followed by one from end to start.
                run.Inverse = Inverse();
                if (OnLoop)
                    OnLoop(this);
            }))
            return;
    }
}

FXIntAnim::FXIntAnim(TComponent* AOwner) : FXAnimationController(AOwner)
{
    ValueKinds = {TPropertyKind::Integer, TPropertyKind::Int64};
}

FXIntAnim::~FXIntAnim()
{
    // Must happen here and not just in the base destructor: a worker still running calls the
    // virtual DoStepValue, which needs this class's part of the object intact.
    EndWorkers();
}

const TPropertyList& FXIntAnim::PublishedProperties() const
{
    static const TPropertyList list(FXAnimationController::PublishedProperties(), {
        PublishProperty<FXIntAnim, int>(QStringLiteral("StartValue"), TPropertyKind::Integer, &FXIntAnim::StartValue, &FXIntAnim::SetStartValue),
        PublishProperty<FXIntAnim, int>(QStringLiteral("EndValue"), TPropertyKind::Integer, &FXIntAnim::EndValue, &FXIntAnim::SetEndValue),
    });
    return list;
}

void FXIntAnim::ExecuteAnimation(TAnimationThread& Worker)
{
    // Taken once per run, before the base class waits out the delay, so later rounds reuse the
    // same range. With StartFromCurrent the value read replaces StartValue itself: a property at
    // 40 and an EndValue of 100 give a delta of 60. If the target cannot be resolved, the old
    // StartValue is used.
    if (!HandOver(Worker, [this, &Worker] {
            if (StartFromCurrent())
                if (const FXPropertyTarget target = Target())
                    FStartValue = target.Property->Get(*target.Object).toInt();
            FDelta = FEndValue - FStartValue;
            Worker.Run.StartValue = FStartValue;
            Worker.Run.EndValue = FEndValue;
            Worker.Run.Delta = FDelta;
        }))
        return;
    FXAnimationController::ExecuteAnimation(Worker);
}

void FXIntAnim::DoStepValue(TAnimationThread& Worker)
{
    const TAnimationRun& run = Worker.Run;
    // An inverse run starts at the end value with the delta negated. Truncation drops the fraction
    // toward the base: from 10 to 50, an offset of 12.7 gives 22, and inverse, an offset of -12.7
    // gives 50 - 12 = 38.
    const int base = run.Inverse ? run.EndValue : run.StartValue;
    const int delta = run.Inverse ? -run.Delta : run.Delta;
    const int value = base + static_cast<int>(std::trunc(AnimationOffset(run.Kind, run.StepValue, run.Plan.TotalStep, delta)));
    HandOver(Worker, [this, &Worker, value] {
        FCurrentValue = value;
        if (!Worker.Run.ComponentBased)
            return;
        // The path is resolved again at each step, so an inner object replaced during the run is
        // followed and no stale pointer is kept; a step without a target changes only
        // FCurrentValue.
        if (const FXPropertyTarget target = Target())
            target.Property->Set(*target.Object, QVariant(value));
    });
}

} // namespace Vantrel
