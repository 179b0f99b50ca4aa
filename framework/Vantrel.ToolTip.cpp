/*
 * Sizes, shows and paints the framework's hint window. CalcHintRect measures the wrapped text and
 * enlarges the result, ActivateHint stores the text and bounds, and Paint draws from that stored
 * state, so measuring and painting must agree on font, padding and border thickness. The light and
 * dark variants take their two colours from the theme manager when constructed.
 */
#include "Vantrel.ToolTip.h"

#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

namespace Vantrel {

using Platform::TColor;
using Platform::TRect;
using Platform::TTextFormat;
using Platform::TTextFormats;

namespace {

constexpr int OutlineCorner = 5;

} // namespace

FXCustomTooltip::FXCustomTooltip(Platform::TComponent* AOwner) : Platform::TCustomControl(AOwner)
{
    Font().SetName(QStringLiteral("Segoe UI"));
    Font().SetSize(8);
    SetVisible(false);
}

// Only repaints: a hint already on screen keeps its bounds, so a thicker border takes room from
// its text until a new rectangle is calculated and activated.
void FXCustomTooltip::SetBorderThickness(std::uint8_t Value)
{
    FBorderThickness = Value;
    Invalidate();
}

void FXCustomTooltip::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    Invalidate();
}

void FXCustomTooltip::SetBackColor(TColor Value)
{
    FBackColor = Value;
    Invalidate();
}

TRect FXCustomTooltip::CalcHintRect(int MaxWidth, const QString& AHint)
{
    TRect result(0, 0, MaxWidth, 0);
    Canvas().Font().Assign(Font());
    Canvas().TextRect(result, AHint, TTextFormat{TTextFormats::tfCalcRect, TTextFormats::tfLeft, TTextFormats::tfWordBreak});
    // MaxWidth limits the text alone, so the window can be wider: with a border of 2, a text of
    // 100 by 13 needs 118 by 27.
    result.Right += (TooltipHorizontalPadding + FBorderThickness) * 2;
    result.Bottom += (TooltipVerticalPadding + FBorderThickness) * 2;
    return result;
}

void FXCustomTooltip::ActivateHint(const TRect& Rect, const QString& AHint)
{
    SetCaption(AHint);
    SetBoundsRect(Rect);
    Show();
    Invalidate();
}

void FXCustomTooltip::CreateWnd()
{
    Platform::TCustomControl::CreateWnd();
    // A hint window has no frame of its own: the outline is painted.
    Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint;
    if (!FShowShadow)
        flags |= Qt::NoDropShadowWindowHint;
    Handle()->setWindowFlags(flags);
}

void FXCustomTooltip::Paint()
{
    Platform::TCanvas& canvas = Canvas();
    const int width = ClientWidth();
    const int height = ClientHeight();
    canvas.Brush().SetColor(FBackColor);
    canvas.FillRect(TRect(0, 0, width, height));
    OutlineRect(canvas, TRect(0, 0, width, height), FBorderColor, OutlineCorner, FBorderThickness);

    canvas.Font().Assign(Font());
    // The helper's result serves as the text colour here: a white background averages 255, above
    // the limit of 150, and gets 0x202020.
    canvas.Font().SetColor(ContrastBackground(FBackColor));
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    TRect textRect(FBorderThickness + TooltipHorizontalPadding, FBorderThickness + TooltipVerticalPadding,
                   width - TooltipHorizontalPadding - FBorderThickness, height - TooltipVerticalPadding - FBorderThickness);
    canvas.TextRect(textRect, Caption(),
                    TTextFormat{TTextFormats::tfLeft, TTextFormats::tfWordBreak, TTextFormats::tfVerticalCenter,
                                TTextFormats::tfEndEllipsis});
}

FXLightTooltip::FXLightTooltip(Platform::TComponent* AOwner) : FXCustomTooltip(AOwner)
{
    ApplyColor();
}

// Copies the colours, so a later theme change reaches the tooltip only through another call.
// ThemeManager and its FSystemToolTip must exist before construction.
void FXLightTooltip::ApplyColor()
{
    SetBackColor(ThemeManager->FSystemToolTip->LightBackGround());
    SetBorderColor(ThemeManager->FSystemToolTip->LightBackGroundInterior());
}

FXDarkTooltip::FXDarkTooltip(Platform::TComponent* AOwner) : FXCustomTooltip(AOwner)
{
    ApplyColor();
}

void FXDarkTooltip::ApplyColor()
{
    SetBackColor(ThemeManager->FSystemToolTip->DarkBackGround());
    SetBorderColor(ThemeManager->FSystemToolTip->DarkBackGroundInterior());
}

} // namespace Vantrel
