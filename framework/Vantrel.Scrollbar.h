#pragma once

#include "Timer.h"
#include "Vantrel.Animation.Component.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"

#include <cstdint>
#include <memory>

namespace Vantrel {

/// A thin, rounded scroll bar with a 64-bit range. The slider's length follows the page size; the
/// arrow buttons step by SmallChange and repeat while held; the slider can be dragged. While the
/// pointer is away the bar shows only a half-thick slider (minimised) and fades its track in when
/// the pointer comes back.
class FXScrollbar : public FXWindowsControl {
public:
    static constexpr unsigned RepeatFirstDelayMs = 500;
    static constexpr unsigned RepeatIntervalMs = 50;

    explicit FXScrollbar(TComponent* AOwner);
    ~FXScrollbar() override;

    QString ClassName() const override { return QStringLiteral("FXScrollbar"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A scroll bar whose value is Position in Min..Max; Increase and Decrease step by SmallChange
    /// as the arrow buttons do.
    QAccessibleInterface* CreateAccessible() override;
    Platform::TColor Background() const override { return FDrawColors->BackGround(); }

    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    FXOrientation Orientation() const { return FOrientation; }
    /// On a placed bar the width and height swap, so it turns on the spot.
    void SetOrientation(FXOrientation AValue);
    std::int64_t Position() const { return FPosition; }
    /// Clamped into Min..Max (Min first); OnChangeValue fires on a change.
    void SetPosition(std::int64_t AValue);
    std::int64_t Min() const { return FMin; }
    /// Raises the position and Max when they lie below.
    void SetMin(std::int64_t AValue);
    std::int64_t Max() const { return FMax; }
    /// Lowers the position when it lies above; Min stays.
    void SetMax(std::int64_t AValue);
    int SmallChange() const { return FSmallChange; }
    /// Values below 1 are ignored.
    void SetSmallChange(int AValue);
    int PageSize() const { return FPageSize; }
    /// Values below 1 are ignored.
    void SetPageSize(int AValue);
    int CustomScrollbarSize() const { return FCustomScrollBarHeight; }
    /// A fixed slider length when above 0; values not below the control's height are ignored.
    void SetCustomScrollbarSize(int AValue);
    bool EnableButtons() const { return FEnableButtons; }
    void SetEnableButtons(bool AValue);
    bool AutoMinimise() const { return FAutoMinimise; }
    void SetAutoMinimise(bool AValue) { FAutoMinimise = AValue; }
    bool Minimised() const { return FMinimised; }
    void SetMinimised(bool AValue);
    bool PreferLeftSide() const { return FPreferLeftSide; }
    void SetPreferLeftSide(bool AValue);
    bool Animation() const { return FAnimation; }
    void SetAnimation(bool AValue) { FAnimation = AValue; }

    /// (Value - Min) / (Max - Min); 0 below Min or for an empty range, above 1 past Max.
    double GetPercentageCustom(std::int64_t Value) const;
    double GetPercentage() const { return GetPercentageCustom(FPosition); }

    TRect DrawRect() const { return FDrawRect; }
    TRect SliderRect() const { return FSliderRect; }
    TRect Button1() const { return FButton1; }
    TRect Button2() const { return FButton2; }
    /// The slider's length of the last layout.
    int ScrollBarHeight() const { return FScrollBarHeight; }
    /// The track's visibility, 0 (hidden) .. 255 (interior colour).
    int TrackLevel() const { return FTrackLevel; }
    bool Dragging() const { return FPressInitiated; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }

    /// Scales the fixed slider length, then the base.
    void ScaleChanged(float Scaling);

    /// After a change by the user (buttons, keys, dragging).
    Platform::TNotifyEvent OnChange;
    /// After every position change.
    Platform::TNotifyEvent OnChangeValue;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void InteractionStateChanged(FXControlState AState) override;
    void MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;
    void MouseUp(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;
    void MouseMove(Platform::TShiftState Shift, int X, int Y) override;
    void KeyPress(QChar& Key) override;

private:
    /// The animated value behind the track's fade: the track animation writes its Value.
    class TTrackLevel;
    friend class FXScrollbarAccessible;

    void SetPositionByUser(std::int64_t AValue);
    void SetTrackLevel(int AValue);
    void RepeatStep();
    void PaintButtons(Platform::TCanvas& Canvas);

    TRect FDrawRect;
    TRect FSliderRect;
    TRect FButton1;
    TRect FButton2;
    FXOrientation FOrientation = FXOrientation::Vertical;
    int FRoundness = 0;
    std::int64_t FPosition = 0;
    std::int64_t FMin = 0;
    std::int64_t FMax = 100;
    int FSmallChange = 1;
    int FScrollBarHeight = 90;
    int FCustomScrollBarHeight = 0;
    int FPageSize = 1;
    int FSliderSpacing = 3;
    bool FEnableButtons = true;
    bool FAutoMinimise = true;
    int FSliderSize = 0;
    bool FMinimised = true;
    bool FPreferLeftSide = false;
    bool FAnimation = true;
    bool FPressInitiated = false;
    bool FContains1 = false;
    bool FContains2 = false;
    int FTrackLevel = 0;
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<Platform::TTimer> FRepeater;
    std::unique_ptr<TTrackLevel> FLevel;
    std::unique_ptr<FXIntAnim> FAnim;
};

} // namespace Vantrel
