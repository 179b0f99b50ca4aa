/*
 * Looks up easing curves, implements the gate that animation sleeps and pauses wait on, and runs
 * an integer animation on a thread. A run of TIntAni resolves its curve, waits out the start
 * delay, then passes each computed value to OnSync through HandOver and ends with OnDone. The gate
 * keeps its flags under a mutex and wakes its waiters through a condition variable. The destructor
 * depends on that: it cancels the gate first, which cuts waits short and silences callbacks, and
 * only then waits for the thread.
 */
#include "Vantrel.Animations.h"

#include "DateTime.h"
#include "Vantrel.AnimColection.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace Vantrel {

namespace {

using TCurves = std::array<TAniFunction, 3>; // In, Out, InOut

// Rows are indexed by TAniFunctionKind and columns by TAniKind, so their order must follow those
// enums. Linear fills all three columns, as direction makes no difference to it.
constexpr std::array<TCurves, 10> Curves = {{
    {TIntAniCollection::Linear, TIntAniCollection::Linear, TIntAniCollection::Linear},
    {TIntAniCollection::Quadratic_In, TIntAniCollection::Quadratic_Out, TIntAniCollection::Quadratic_InOut},
    {TIntAniCollection::Cubic_In, TIntAniCollection::Cubic_Out, TIntAniCollection::Cubic_InOut},
    {TIntAniCollection::Quartic_In, TIntAniCollection::Quartic_Out, TIntAniCollection::Quartic_InOut},
    {TIntAniCollection::Quintic_In, TIntAniCollection::Quintic_Out, TIntAniCollection::Quintic_InOut},
    {TIntAniCollection::Back_In, TIntAniCollection::Back_Out, TIntAniCollection::Back_InOut},
    {TIntAniCollection::Bounce_In, TIntAniCollection::Bounce_Out, TIntAniCollection::Bounce_InOut},
    {TIntAniCollection::Expo_In, TIntAniCollection::Expo_Out, TIntAniCollection::Expo_InOut},
    {TIntAniCollection::Sine_In, TIntAniCollection::Sine_Out, TIntAniCollection::Sine_InOut},
    {TIntAniCollection::Circle_In, TIntAniCollection::Circle_Out, TIntAniCollection::Circle_InOut},
}};

} // namespace

TAniFunction AniFunctionFor(TAniKind Kind, TAniFunctionKind FunctionKind)
{
    const auto kind = static_cast<std::size_t>(Kind);
    const auto function = static_cast<std::size_t>(FunctionKind);
    if (kind >= TCurves{}.size() || function >= Curves.size())
        return nullptr;
    return Curves[function][kind];
}

void TAnimationGate::Cancel()
{
    {
        const std::lock_guard lock(FMutex);
        FCanceled = true;
    }
    FChanged.notify_all();
}

bool TAnimationGate::Canceled() const
{
    const std::lock_guard lock(FMutex);
    return FCanceled;
}

void TAnimationGate::SetPaused(bool value)
{
    {
        const std::lock_guard lock(FMutex);
        FPaused = value;
    }
    FChanged.notify_all();
}

void TAnimationGate::Reset()
{
    const std::lock_guard lock(FMutex);
    FCanceled = false;
    FPaused = false;
}

bool TAnimationGate::Sleep(int ms)
{
    // Only a cancel ends the wait early. A pause wakes it too, but the predicate sends it back to
    // sleep, so pausing takes effect at the next WaitWhilePaused.
    std::unique_lock lock(FMutex);
    if (ms > 0)
        FChanged.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FCanceled; });
    return !FCanceled;
}

bool TAnimationGate::WaitWhilePaused()
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return FCanceled || !FPaused; });
    return !FCanceled;
}

TIntAni::TIntAni()
{
    UpdateFunction();
}

TIntAni::TIntAni(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind, int aStartValue,
                 int aDeltaValue, TAniSyncProc aSyncProc, TAniDoneProc aDoneProc)
    : OnSync(std::move(aSyncProc)), OnDone(std::move(aDoneProc)), FAniKind(aAniKind),
      FAniFunctionKind(aAniFunctionKind), FStartValue(aStartValue), FDeltaValue(aDeltaValue)
{
    FreeOnTerminate = FreeOnFinish;
    UpdateFunction();
}

TIntAni::~TIntAni()
{
    // The callbacks usually reach into the owner that is freeing us: none may run from now on.
    FDestroying.Cancel();
    WaitFor();
}

bool TIntAni::UpdateFunction()
{
    FAniFunction = AniFunctionFor(FAniKind, FAniFunctionKind);
    return FAniFunction != nullptr;
}

void TIntAni::HandOver(const std::function<void()>& proc)
{
    if (FDestroying.Canceled())
        return;
    // The flag is tested again inside the call because destruction may begin while it is waiting
    // to run. The lambda holds proc by reference, so it relies on Synchronize not returning before
    // it has run.
    Synchronize([this, &proc] {
        if (!FDestroying.Canceled())
            proc();
    });
}

void TIntAni::Execute()
{
    if (!UpdateFunction())
        return;
    const TAniFunction curve = FAniFunction;
    const std::uint32_t duration = FDuration;
    const int startValue = FStartValue;
    const int deltaValue = FDeltaValue;
    // The cap keeps a large unsigned delay from turning negative, which Sleep would treat as no
    // wait at all.
    if (!FDestroying.Sleep(static_cast<int>(std::min<std::uint32_t>(FDelayStartTime, INT32_MAX))))
        return;

    // At least one step, and the progress counts steps rather than milliseconds, so that the last
    // step lands exactly on the end value whatever the duration and a zero duration divides nothing.
    const int steps = std::max<int>(FStep, 1);
    const int timeout = static_cast<int>(Platform::Round(static_cast<double>(duration) / steps));
    for (int i = 1; i <= steps; ++i) {
        const double percent = static_cast<double>(i) / steps;
        FPercent = percent;
        // With a start of 100 and a delta of 40, a curve result of 0.5 gives 120.
        CurrentValue = startValue +
                       static_cast<int>(Platform::Round(static_cast<double>(curve(static_cast<float>(percent))) * deltaValue));
        HandOver([this] {
            if (OnSync)
                OnSync(CurrentValue);
        });
        // The result is ignored: after a cancel the remaining steps pass without waiting, and
        // HandOver drops their callbacks.
        FDestroying.Sleep(timeout);
    }
    HandOver([this] {
        if (OnSync)
            OnSync(CurrentValue);
    });
    HandOver([this] {
        if (OnDone)
            OnDone();
    });
}

} // namespace Vantrel
