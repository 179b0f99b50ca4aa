#pragma once

#include "Vantrel.Animations.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace Vantrel {

/// A thin-line progress bar: a track line with a thicker rounded bar over it. Value changes slide
/// to the new length over SlideFrames frames; the Intermediate kind runs a segment along the track.
///
/// Both animations tick on worker threads, and every frame (its numbers, layout and paint) runs on
/// the UI thread through a synchronous hand-over, so the control's fields are only ever touched
/// there. A stopped worker hands over nothing more, and the control joins its workers before it goes.
class FXProgress : public FXWindowsControl {
public:
    static constexpr int SlideFrames = 25;
    /// The frame spacing: the 10 ms pause between frames lasts one system timer tick, about 15 ms,
    /// which is the pace the animation was designed for.
    static constexpr std::chrono::milliseconds FrameTime{15};

    explicit FXProgress(TComponent* AOwner);
    ~FXProgress() override;

    QString ClassName() const override { return QStringLiteral("FXProgress"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A progress bar whose value is Value (0..100), busy while it runs the intermediate kind.
    QAccessibleInterface* CreateAccessible() override;
    Platform::TColor Background() const override { return FDrawColors->BackGround(); }

    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    FXColorSets& CustomOtherColors() { return *FCustomOtherColors; }
    FXPercent Value() const { return FValue; }
    /// Values below 0 or above 100 are ignored.
    void SetValue(FXPercent AValue);
    bool Animations() const { return FAnimations; }
    void SetAnimations(bool AValue) { FAnimations = AValue; }
    FXOrientation Orientation() const { return FOrientation; }
    /// On a placed control the width and height swap, so the bar turns on the spot.
    void SetOrientation(FXOrientation AValue);
    FXProgressKind ProgressKind() const { return FProgressKind; }
    void SetProgressKind(FXProgressKind AValue);
    int ProgressActiveLineSize() const { return FProgressActiveLineSize; }
    void SetProgressActiveLineSize(int AValue);
    int ProgressLineSize() const { return FProgressLineSize; }
    void SetProgressLineSize(int AValue);

    /// Stops the intermediate run and empties the bar; the kind stays.
    void Reset();

    /// The bar and the track line of the last layout, and the resolved colours.
    const TRect& FilledRect() const { return FFilledRect; }
    const TRect& LineRect() const { return FLineRect; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    /// The error colour (background) and the paused colour (foreground).
    const FXColorSet& OtherColors() const { return *FOtherColors; }
    /// A value slide is under way.
    bool Sliding() const { return FSliding; }
    bool IntermediateActive() const { return FThreadActive; }

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void InteractionStateChanged(FXControlState AState) override;

private:
    /// Ticks a frame procedure on the UI thread every FrameTime until it answers false or Stop.
    class TFrameWorker;

    void StartSlide(FXPercent OldValue);
    bool SlideFrame();
    void SetIntermediateActive(bool AValue);
    bool IntermediateFrame();
    void StartWorker(std::unique_ptr<TFrameWorker>& Worker, std::function<bool()> Frame);
    /// Stops the worker; it is joined now, or later when its own hand-over is what called this.
    void StopWorker(std::unique_ptr<TFrameWorker>& Worker);
    void Relayout();
    int TrackLength() const;

    TRect FFilledRect;
    TRect FLineRect;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FOtherColors;
    std::unique_ptr<FXColorSets> FCustomOtherColors;
    bool FAnimations = true;
    FXOrientation FOrientation = FXOrientation::Horizontal;
    int FOffset = 0;
    int FInterSize = 0;
    int FLengthState = 0;
    int FProgressPos = 0;
    bool FSliding = false;
    FXPercent FSlideTarget = 0;
    bool FThreadActive = false;
    FXPercent FValue = 0;
    float FValueAdd = 0;
    float FValueAddMax = 0;
    FXProgressKind FProgressKind = FXProgressKind::Normal;
    int FProgressActiveLineSize = 4;
    int FProgressLineSize = 2;
    /// The worker whose frame runs right now, if any.
    const TFrameWorker* FHandingOver = nullptr;
    /// Stopped workers that could not be joined from inside their own hand-over.
    std::vector<std::unique_ptr<TFrameWorker>> FRetired;
    std::unique_ptr<TFrameWorker> FProgressThread;
    std::unique_ptr<TFrameWorker> FAnimateThread;
};

} // namespace Vantrel
