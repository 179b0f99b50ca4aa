/*
 * Draws a progress bar whose filled part either stands for a value from 0 to 100 or, in the
 * Intermediate kind, runs along the track. Property changes lead to UpdateRects, which derives the
 * two rectangles that PaintBuffer later fills. The value slide and the intermediate run each have
 * a worker thread that only keeps time: their frames run on the UI thread through Synchronize, so
 * FValueAdd, FOffset and FInterSize are shared without a lock. Workers are started and ended
 * through StartWorker and StopWorker, because one stopped from inside its own frame must not be
 * destroyed there.
 */
#include "Vantrel.Progress.h"

#include "Accessible.h"
#include "DateTime.h"
#include "Thread.h"
#include "Vantrel.GDI.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <algorithm>
#include <cmath>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::RGB;
using Platform::TPropertyKind;

// A thread that runs Frame on the UI thread at intervals until Frame returns false or Stop is
// called. Destroying it blocks until the thread has ended.
class FXProgress::TFrameWorker : public Platform::TThread {
public:
    explicit TFrameWorker(std::function<bool()> Frame) : FFrame(std::move(Frame)) {}
    ~TFrameWorker() override
    {
        // Stop must come first: without it WaitFor would last until the frames ended by
        // themselves, and an intermediate run has no end of its own.
        Stop();
        WaitFor();
    }

    /// From now on no frame starts; a frame running on the UI thread finishes.
    void Stop() { FGate.Cancel(); }

protected:
    void Execute() override
    {
        for (;;) {
            bool more = false;
            if (FGate.Canceled())
                return;
            Synchronize([this, &more] {
                // The gate is tested again here because Stop may be called after the test above,
                // while this call is still waiting for its turn on the UI thread.
                if (!FGate.Canceled())
                    more = FFrame();
            });
            // The pause starts after the frame has finished, so the real period is FrameTime plus
            // the time the frame took.
            if (!more || !FGate.Sleep(static_cast<int>(FrameTime.count())))
                return;
        }
    }

private:
    const std::function<bool()> FFrame;
    TAnimationGate FGate;
};

FXProgress::FXProgress(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FOtherColors(std::make_unique<FXColorSet>(this)),
      FCustomOtherColors(std::make_unique<FXColorSets>(this, false))
{
    SetAutoFocusLine(true);
    SetBufferedComponent(true);
    SetTabStop(false);
    SetBounds(Left(), Top(), 200, 20);
}

FXProgress::~FXProgress()
{
    // The workers' frames reach into this control: none may run once its destruction begins.
    StopWorker(FProgressThread);
    StopWorker(FAnimateThread);
    // Comes last because StopWorker may have moved a worker into FRetired. Clearing the list waits
    // for those threads too.
    FRetired.clear();
}

const Platform::TPropertyList& FXProgress::PublishedProperties() const
{
    // Built once, at the first call, and shared by all instances; it extends the base class's
    // list.
    static const Platform::TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXProgress, FXCompleteColorSets>(QStringLiteral("CustomColors"), &FXProgress::CustomColors),
        PublishObjectProperty<FXProgress, FXColorSets>(QStringLiteral("CustomOtherColors"), &FXProgress::CustomOtherColors),
        PublishProperty<FXProgress, FXPercent>(QStringLiteral("Value"), TPropertyKind::Float, &FXProgress::Value, &FXProgress::SetValue),
        PublishProperty<FXProgress, bool>(QStringLiteral("Animations"), TPropertyKind::Boolean, &FXProgress::Animations, &FXProgress::SetAnimations),
        PublishEnumProperty<FXProgress, FXOrientation>(QStringLiteral("Orientation"), &FXProgress::Orientation, &FXProgress::SetOrientation),
        PublishEnumProperty<FXProgress, FXProgressKind>(QStringLiteral("ProgressKind"), &FXProgress::ProgressKind, &FXProgress::SetProgressKind),
        PublishProperty<FXProgress, int>(QStringLiteral("ProgressActiveLineSize"), TPropertyKind::Integer, &FXProgress::ProgressActiveLineSize, &FXProgress::SetProgressActiveLineSize),
        PublishProperty<FXProgress, int>(QStringLiteral("ProgressLineSize"), TPropertyKind::Integer, &FXProgress::ProgressLineSize, &FXProgress::SetProgressLineSize),
    });
    return list;
}

// ---- properties

void FXProgress::SetValue(FXPercent AValue)
{
    // A value outside 0 to 100 is ignored, not clamped: setting 120 at 40 leaves 40.
    if (AValue == FValue || AValue < 0 || AValue > 100)
        return;
    const FXPercent old = FValue;
    FValue = AValue;
    // Runs after FValue is set, since StartSlide takes the difference from it, and before the
    // relayout, so that a new slide's first layout still shows the old value. Values read from a
    // stream appear without a slide.
    if (FAnimations && !IsReading())
        StartSlide(old);
    RelayoutIfReady();
    Platform::NotifyAccessibleValue(*this, FValue);
}

void FXProgress::SetOrientation(FXOrientation AValue)
{
    if (AValue == FOrientation)
        return;
    FOrientation = AValue;
    // Width and height change places, so a 200 by 20 bar becomes 20 by 200.
    if (IsReady())
        SetBounds(Left(), Top(), Height(), Width());
}

void FXProgress::SetProgressKind(FXProgressKind AValue)
{
    if (AValue == FProgressKind)
        return;
    // Changes among the other kinds pass through here without effect, as the run is already
    // inactive.
    SetIntermediateActive(AValue == FXProgressKind::Intermediate);
    FProgressKind = AValue;
    RelayoutIfReady();
}

void FXProgress::SetProgressActiveLineSize(int AValue)
{
    if (AValue == FProgressActiveLineSize)
        return;
    FProgressActiveLineSize = AValue;
    RelayoutIfReady();
}

void FXProgress::SetProgressLineSize(int AValue)
{
    if (AValue == FProgressLineSize)
        return;
    FProgressLineSize = AValue;
    RelayoutIfReady();
}

void FXProgress::Reset()
{
    SetIntermediateActive(false);
    FValue = 0;
    FValueAdd = 0;
    FOffset = 0;
    FInterSize = 0;
    Relayout();
}

// ---- workers

void FXProgress::StartWorker(std::unique_ptr<TFrameWorker>& Worker, std::function<bool()> Frame)
{
    StopWorker(Worker);
    // Frees retired workers whose threads have ended. The one whose frame is on the call stack
    // stays, because its closure is still executing.
    std::erase_if(FRetired, [this](const auto& retired) { return retired.get() != FHandingOver && retired->Finished(); });
    Worker = std::make_unique<TFrameWorker>([this, Frame = std::move(Frame), &Worker] {
        // FHandingOver marks the worker whose frame is now running, which lets StopWorker
        // recognise a call made from within that frame. The former mark is put back in case frames
        // nest.
        const TFrameWorker* outer = FHandingOver;
        FHandingOver = Worker.get();
        const bool more = Frame();
        FHandingOver = outer;
        return more;
    });
    Worker->Start();
}

void FXProgress::StopWorker(std::unique_ptr<TFrameWorker>& Worker)
{
    if (!Worker)
        return;
    Worker->Stop();
    // The destructor waits for the thread, and the thread waits for this frame to return, so
    // destroying the worker here would deadlock. It is parked in FRetired instead; the slot is
    // then already null and the reset below does nothing.
    if (Worker.get() == FHandingOver)
        FRetired.push_back(std::move(Worker));
    Worker.reset();
}

// ---- value slide

void FXProgress::StartSlide(FXPercent OldValue)
{
    // A running slide notices the new value at its next frame and slides on from its old target.
    if (FSliding)
        return;
    // The offset makes the drawn value start at the old one: from 20 to 70 it is -50, and 70 - 50
    // draws 20. SlideFrame shrinks it to 0.
    FValueAdd = OldValue - FValue;
    FValueAddMax = FValueAdd;
    FProgressPos = 0;
    FSlideTarget = FValue;
    FSliding = true;
    StartWorker(FProgressThread, [this] { return SlideFrame(); });
}

bool FXProgress::SlideFrame()
{
    // The target moved during the slide. Going to 70 and then set to 90, the offset becomes 70 -
    // 90 = -20, so the bar continues from 70 with a full count of frames.
    if (FValue != FSlideTarget) {
        FValueAdd = FSlideTarget - FValue;
        FValueAddMax = FValueAdd;
        FProgressPos = 0;
        FSlideTarget = FValue;
    }
    if (FProgressPos >= SlideFrames) {
        FSliding = false;
        FValueAdd = 0;
        Relayout();
        return false;
    }
    // Linear: with an initial offset of -50, halfway through the frames the offset is -25.
    // Position 0 gives the full offset, and the end is handled above.
    FValueAdd = static_cast<float>(SlideFrames - FProgressPos) / SlideFrames * FValueAddMax;
    Relayout();
    ++FProgressPos;
    return true;
}

// ---- intermediate run

int FXProgress::TrackLength() const
{
    const TRect client = ClientRect();
    return FOrientation == FXOrientation::Horizontal ? client.Width() : client.Height();
}

void FXProgress::SetIntermediateActive(bool AValue)
{
    if (AValue == FThreadActive)
        return;
    FThreadActive = AValue;
    if (!AValue) {
        StopWorker(FAnimateThread);
        return;
    }
    FOffset = 0;
    if (ComponentState().Contains(Platform::TComponentStateFlag::csDesigning)) {
        // A designer shows a full, still bar instead of the run.
        FInterSize = TrackLength();
        return;
    }
    FValueAdd = 0;
    StartWorker(FAnimateThread, [this] { return IntermediateFrame(); });
}

bool FXProgress::IntermediateFrame()
{
    if (!FThreadActive)
        return false;
    const int length = TrackLength();
    // The step depends on the pass: for a length of 200 it is 6 pixels in state 0 and 10 in state
    // 1.
    const int step = FLengthState == 0 ? length / 30 : FLengthState == 1 ? length / 20 : length / 25;
    FOffset += step;
    const bool wrapped = FOffset >= length;
    // Each wrap switches between states 0 and 1, before the size is computed, so the new pass has
    // its own bar length: for 200 pixels, 67 in state 0 and 91 in state 1.
    if (wrapped && ++FLengthState > 1)
        FLengthState = 0;
    FInterSize = FLengthState == 0   ? static_cast<int>(std::ceil(length / 3.0))
                 : FLengthState == 1 ? static_cast<int>(std::ceil(length / 2.2))
                                     : length;
    // Starts the next pass just before the track, so the bar slides into view; with a size of 91
    // the offset is -91.
    if (wrapped)
        FOffset = -FInterSize;
    Relayout();
    return FThreadActive;
}

// ---- layout and painting

void FXProgress::Relayout()
{
    UpdateRects();
    RedrawIfReady();
}

void FXProgress::UpdateRects()
{
    const TRect client = ClientRect();
    const int active = FProgressActiveLineSize;
    const int line = FProgressLineSize;
    // The share drawn, not the share set: during a slide FValueAdd holds it back towards the old
    // value.
    const double share = (FValue + FValueAdd) / 100.0;
    const auto part = [share](int length) { return static_cast<int>(Platform::Round(length * share)); };

    TRect filled = client;
    TRect track = client;
    if (FOrientation == FXOrientation::Horizontal) {
        filled.Bottom = filled.Top + active;
        filled.Right = filled.Left + client.Width() - 1;
        filled = filled.Offset(0, (client.Height() - active) / 2);
        // For a client 200 wide at 25 percent, the usable width is 199 and the filled part
        // round(49.75) = 50.
        filled.Right = filled.Left + part(filled.Width());
        track.Bottom = track.Top + line;
        track = track.Offset(0, (client.Height() - line) / 2);
        // The run replaces the value's length with its own offset and size; the thickness and
        // centring from above remain.
        if (FProgressKind == FXProgressKind::Intermediate) {
            filled = filled.Offset(FOffset, 0);
            filled.Right = filled.Left + FInterSize;
        }
    } else {
        // The same steps with the axes exchanged; the bar fills from the top downwards.
        filled.Right = filled.Left + active;
        filled.Bottom = filled.Top + client.Height() - 1;
        filled = filled.Offset((client.Width() - active) / 2, 0);
        filled.Bottom = filled.Top + part(filled.Height());
        track.Right = track.Left + line;
        track = track.Offset((client.Width() - line) / 2, 0);
        if (FProgressKind == FXProgressKind::Intermediate) {
            filled = filled.Offset(0, FOffset);
            filled.Bottom = filled.Top + FInterSize;
        }
    }
    FFilledRect = filled;
    FLineRect = track;
}

void FXProgress::UpdateColors()
{
    if (!ThemeManager)
        return;
    const bool dark = ThemeManager->DarkTheme();
    FDrawColors->Assign(*ThemeManager->SystemColor);
    // A disabled bar gets a grey accent made from the system accent; custom colors are not
    // applied.
    if (!Enabled()) {
        FDrawColors->SetAccent(GreyColor(FDrawColors->Accent()));
        return;
    }
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, dark);
    } else {
        FDrawColors->LoadFrom(*ThemeManager->SystemColorSet, dark);
        // PaintBuffer uses this color for the track, so it must follow LoadFrom, which loads the
        // set's colors.
        FDrawColors->SetBackGroundInterior(dark ? RGB(251, 251, 251) : RGB(43, 43, 43));
    }
    // The two slots serve as bar colors: BackGround for the Error kind, ForeGround for Paused.
    if (FCustomOtherColors->Enabled()) {
        FOtherColors->LoadFrom(*FCustomOtherColors, dark);
    } else if (dark) {
        FOtherColors->SetBackGround(RGB(255, 153, 164));
        FOtherColors->SetForeGround(RGB(252, 225, 0));
    } else {
        FOtherColors->SetBackGround(RGB(196, 43, 28));
        FOtherColors->SetForeGround(RGB(157, 93, 0));
    }
}

void FXProgress::InteractionStateChanged(FXControlState AState)
{
    FXWindowsControl::InteractionStateChanged(AState);
    Redraw();
}

namespace {

/// Fills rect with fully rounded ends; nothing for an empty one.
void FillPill(Platform::TCanvas& canvas, const TRect& rect, Platform::TColor color)
{
    // A value of 0 gives a rectangle without width or height, so only the track shows.
    if (rect.IsEmpty())
        return;
    DrawRoundedRect(canvas, TRoundedRect(rect, std::min(rect.Width(), rect.Height())), SolidBrush(ColorToArgb(color)),
                    std::nullopt);
}

} // namespace

void FXProgress::PaintBuffer()
{
    SetColor(FDrawColors->BackGround());
    PaintBackground();
    // During an intermediate run only the moving bar is drawn, without the track.
    if (FProgressKind != FXProgressKind::Intermediate)
        FillPill(Buffer(), FLineRect, FDrawColors->BackGroundInterior());
    const Platform::TColor bar = FProgressKind == FXProgressKind::Paused  ? FOtherColors->ForeGround()
                                 : FProgressKind == FXProgressKind::Error ? FOtherColors->BackGround()
                                                                          : FDrawColors->Accent();
    FillPill(Buffer(), FFilledRect, bar);
    FXWindowsControl::PaintBuffer();
}

namespace {

class FXProgressAccessible : public Platform::TAccessibleControl, public QAccessibleValueInterface {
public:
    explicit FXProgressAccessible(FXProgress& Progress) : TAccessibleControl(Progress, QAccessible::ProgressBar), FProgress(Progress) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessibleControl::state();
        state.busy = FProgress.ProgressKind() == FXProgressKind::Intermediate;
        return state;
    }
    QString text(QAccessible::Text Type) const override
    {
        // The text is rounded to a whole number, so 42.6 reads as "43%".
        if (Type == QAccessible::Value && Control())
            return QStringLiteral("%1%").arg(std::lround(FProgress.Value()));
        return TAccessibleControl::text(Type);
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // The cast matters: with two base classes the value interface lies at its own address
        // within the object, and a plain this converted to void* would point elsewhere.
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return TAccessibleControl::interface_cast(Type);
    }

    // Reports the value set, not the sliding one on screen.
    QVariant currentValue() const override { return static_cast<double>(FProgress.Value()); }
    /// The bar shows the work's progress; nobody sets it from outside.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    FXProgress& FProgress;
};

} // namespace

QAccessibleInterface* FXProgress::CreateAccessible()
{
    return new FXProgressAccessible(*this);
}

} // namespace Vantrel
