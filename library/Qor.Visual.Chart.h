#pragma once

#include "Qor.Components.h"
#include "Color.h"
#include "Timer.h"
#include "TransparentControl.h"

#include <functional>
#include <memory>

namespace Qor {

using Platform::TColor;

enum class CAccentColor : std::uint8_t { None, Accent, AccentAdjust, AccentCustom };
enum class CChartPresets : std::uint8_t { ccpNone, ccpPie, ccpPieSimple, ccpBorderPie, ccpBorderPieModern };

/// The system's accent colour as the library's charts read it, shared by all of them.
struct TAccentColorState {
    TColor Raw = Platform::RGB(0, 120, 215);
    TColor Adjusted = Platform::RGB(0, 120, 215);
    TColor Custom = Platform::RGB(23, 117, 197);
    /// A host program sets this to read the registry at every request.
    bool ForceRefresh = false;
    /// Called after each reading.
    std::function<void()> OnRefresh;
};
TAccentColorState& AccentColorState();

/// The accent colour of a kind; reads the registry at the first request, when forced and when the
/// last reading is more than 30 seconds old. None gives RGB(0, 120, 212).
TColor GetAccentColor(CAccentColor kind);
/// Reads the accent colour again: the raw value of "AccentColor" without its alpha byte, and an
/// adjusted copy whose grey level lies in 110..155.
void RefreshAccentColor();

/// Colour C with N added to each channel, each clamped to 0..255.
TColor ShiftColor(TColor color, int amount);

class CChart;
using CChartChange = std::function<void(CChart* Sender, int Position, int Max)>;

/// The chart's options: nothing yet, kept as the property the form files know.
class CChartOptions : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    QString ClassName() const override { return QStringLiteral("CChartOptions"); }
};

/// The chart's animation settings.
class CChartAnimate : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    QString ClassName() const override { return QStringLiteral("CChartAnimate"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    bool Animations() const { return FAnimations; }
    void SetAnimations(bool value) { FAnimations = value; }
    int Interval() const { return FInterval; }
    void SetInterval(int value) { FInterval = value; }
    int Step() const { return FStep; }
    void SetStep(int value) { FStep = value; }

private:
    friend class CChart;

    bool FAnimations = true;
    int FInterval = 1;
    int FStep = 1;
    int FAnimateTo = 0; ///< target of the running animation
};

/// A donut (or pie) chart of one value out of MaxValue, animated towards new positions, with
/// presets and optional accent colours. It paints only inside its circle. Color is the colour of
/// the value's share; it does not follow the parent's colour.
class CChart : public Platform::TCustomTransparentControl {
public:
    explicit CChart(Platform::TComponent* AOwner);
    ~CChart() override;

    QString ClassName() const override { return QStringLiteral("CChart"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A chart named by its AccessibleName and described by its Hint.
    QAccessibleInterface* CreateAccessible() override;

    CChartChange OnChange;

    bool FormSyncedColor() const { return FSyncBgColor; }
    void SetFormSyncedColor(bool value) { FSyncBgColor = value; }
    CAccentColor AccentColor() const { return FAccent; }
    void SetAccentColor(CAccentColor value);
    bool ColorEmptyEnable() const { return FEnableEColor; }
    void SetColorEmptyEnable(bool value);
    bool AutoStartAngle() const { return FAutoAngle; }
    void SetAutoStartAngle(bool value) { FAutoAngle = value; }
    CChartPresets Presets() const { return FPreset; }
    void SetPresets(CChartPresets value);
    CChartOptions& Options() { return *FOptions; }
    void SetOptions(const CChartOptions& value) { FOptions->Assign(value); }
    TColor ColorEmpty() const { return FEmptyColor; }
    void SetColorEmpty(TColor value);
    /// Thickness of the ring in percent of the radius; 100 is a full pie.
    int ChartWidth() const { return FWid; }
    void SetChartWidth(int value);
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor value);
    int PenWidth() const { return FPenWid; }
    void SetPenWidth(int value);
    int MaxValue() const { return FMax; }
    void SetMaxValue(int value);
    int Position() const { return FPosition; }
    /// Moves to value, step by step when animations are on; a value above MaxValue is ignored.
    void SetPosition(int value);
    int StartingAngle() const { return FStartAngle; }
    void SetStartingAngle(int value);
    TColor ColorBackGround() const { return FColorBG; }
    void SetColorBackGround(TColor value);
    CChartAnimate& Animations() { return *FAnimation; }
    void SetAnimations(const CChartAnimate& value) { FAnimation->Assign(value); }
    const QString& Author() const { return FAuthor; }
    const QString& Site() const { return FSite; }
    const QString& Version() const { return FVersion; }

protected:
    void Paint() override;

private:
    void AnimationTick();
    void ApplyAccent();
    void ApplyPreset();
    TColor BackgroundColor() const;

    bool FSyncBgColor = true;
    CAccentColor FAccent = CAccentColor::AccentAdjust;
    bool FEnableEColor = false;
    bool FAutoAngle = true;
    CChartPresets FPreset = CChartPresets::ccpNone;
    std::unique_ptr<CChartOptions> FOptions;
    TColor FEmptyColor = Platform::clSilver;
    int FWid = 100;
    TColor FPenColor = Platform::RGB(17, 86, 142);
    int FPenWid = 3;
    int FMax = 100;
    int FPosition = 75;
    int FStartAngle = 90;
    TColor FColorBG = Platform::clBtnFace;
    std::unique_ptr<CChartAnimate> FAnimation;
    std::unique_ptr<Platform::TTimer> FAnimationTimer;
    bool FAnimateDown = false;
    const QString FAuthor = QStringLiteral("Quorvel Software");
    const QString FSite = QStringLiteral("quorvel.example");
    const QString FVersion = QStringLiteral("1.0");
};

} // namespace Qor
