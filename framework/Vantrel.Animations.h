#pragma once

#include "Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Vantrel {

enum class TAniKind : std::uint8_t { akIn, akOut, akInOut };
enum class TAniFunctionKind : std::uint8_t {
    afkLinear, afkQuadratic, afkCubic, afkQuartic, afkQuintic, afkBack, afkBounce, afkExpo, afkSine, afkCircle
};

using TAniSyncProc = std::function<void(int Value)>;
using TAniDoneProc = std::function<void()>;
/// An easing curve: progress 0..1 to curve value.
using TAniFunction = float (*)(float P);

/// The easing curve of a kind and a function kind; nullptr for values outside either enumeration.
TAniFunction AniFunctionFor(TAniKind Kind, TAniFunctionKind FunctionKind);

/// A wait that a stop can cut short and a pause can hold, shared by the animation workers and the
/// thread that controls them.
class TAnimationGate {
public:
    /// Ends every wait at once and keeps them from starting.
    void Cancel();
    bool Canceled() const;
    void SetPaused(bool value);
    /// Opens the gate again for a new run.
    void Reset();

    /// Sleeps ms milliseconds; false when canceled meanwhile.
    bool Sleep(int ms);
    /// Holds while paused; false when canceled.
    bool WaitWhilePaused();

private:
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    bool FCanceled = false;
    bool FPaused = false;
};

/// A worker thread that walks an integer from StartValue to EndValue along an easing curve in Step
/// steps over Duration milliseconds, handing every value to the UI thread (OnSync) and ending with
/// OnDone. A run always completes all its steps: Terminate does not shorten it. Destroying the
/// object while it runs ends the run early without further callbacks.
/// Set the properties and events before Start.
class TIntAni : public Platform::TThread {
public:
    static constexpr std::uint8_t DefaultStep = 25;
    static constexpr std::uint32_t DefaultDuration = 400;

    TIntAni();
    TIntAni(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind, int aStartValue, int aDeltaValue,
            TAniSyncProc aSyncProc, TAniDoneProc aDoneProc);
    ~TIntAni() override;

    /// The value of the last step.
    std::atomic<int> CurrentValue = 0;

    TAniSyncProc OnSync;
    TAniDoneProc OnDone;

    std::uint8_t Step() const { return FStep; }
    void SetStep(std::uint8_t value) { FStep = value; }
    TAniKind AniKind() const { return FAniKind; }
    void SetAniKind(TAniKind value) { FAniKind = value; }
    TAniFunctionKind AniFunctionKind() const { return FAniFunctionKind; }
    void SetAniFunctionKind(TAniFunctionKind value) { FAniFunctionKind = value; }
    std::uint32_t DelayStartTime() const { return FDelayStartTime; }
    void SetDelayStartTime(std::uint32_t value) { FDelayStartTime = value; }
    std::uint32_t Duration() const { return FDuration; }
    void SetDuration(std::uint32_t value) { FDuration = value; }
    int StartValue() const { return FStartValue; }
    void SetStartValue(int value) { FStartValue = value; }
    int DeltaValue() const { return FDeltaValue; }
    void SetDeltaValue(int value) { FDeltaValue = value; }
    int EndValue() const { return FStartValue + FDeltaValue; }
    void SetEndValue(int value) { FDeltaValue = value - FStartValue; }
    /// Progress of the last step, 0 to 1; exactly 1 at the last step.
    double Percent() const { return FPercent; }
    bool Running() const { return Started() && !Finished(); }

    /// The curve for AniKind and AniFunctionKind; false (and no curve) when either is out of range.
    bool UpdateFunction();
    TAniFunction AniFunction() const { return FAniFunction; }

protected:
    void Execute() override;

private:
    /// Runs proc on the UI thread unless the object is being destroyed.
    void HandOver(const std::function<void()>& proc);

    std::atomic<std::uint8_t> FStep = DefaultStep;
    std::atomic<TAniKind> FAniKind = TAniKind::akIn;
    std::atomic<TAniFunctionKind> FAniFunctionKind = TAniFunctionKind::afkLinear;
    std::atomic<std::uint32_t> FDelayStartTime = 0;
    std::atomic<std::uint32_t> FDuration = DefaultDuration;
    std::atomic<int> FStartValue = 0;
    std::atomic<int> FDeltaValue = 0;
    std::atomic<double> FPercent = 0;
    std::atomic<TAniFunction> FAniFunction = nullptr;
    TAnimationGate FDestroying;
};

} // namespace Vantrel
