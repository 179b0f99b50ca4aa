#include "VantrelGallery.h"

#include "Vantrel.AnimColection.h"
#include "Vantrel.Animation.Main.h"
#include "Vantrel.Animations.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Layouts.h"
#include "Vantrel.Panels.h"
#include "Vantrel.ThemeManager.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <tuple>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace Vantrel {

using Platform::TCanvas;
using Platform::TComponent;
using Platform::TRect;

namespace {

// Containers: a column right of the other sections.
constexpr int ContainerLeft = 1020;
constexpr int ContainerWidth = 240;
constexpr int ContainerHeight = 120;
constexpr int LayoutHeadingTop = 56;
constexpr int LayoutTop = LayoutHeadingTop + 30;
constexpr int PanelHeadingTop = LayoutTop + ContainerHeight + 18;
constexpr int PanelTop = PanelHeadingTop + 30;
// Check boxes: one per state, under the panel.
constexpr int CheckBoxHeadingTop = PanelTop + ContainerHeight + 18;
constexpr int CheckBoxTop = CheckBoxHeadingTop + 30;
constexpr int CheckBoxHeight = 30;
constexpr int CheckBoxPitch = 36;
// Inside the layout: an icon and a label beside it, clear of the layout's middle.
constexpr int IconViewMargin = 12;
constexpr int IconViewSize = 40;
constexpr int TextBoxLeft = IconViewMargin + IconViewSize + 8;
// Scroll bars: a vertical and a horizontal one under the check boxes.
constexpr int ScrollbarHeadingTop = CheckBoxTop + 4 * CheckBoxPitch + 8;
constexpr int ScrollbarTop = ScrollbarHeadingTop + 30;
constexpr int ScrollbarLength = 180;
constexpr int ScrollbarThickness = 12;
constexpr int ScrollbarPageSize = 20;
// A list of strings in the corner the two scroll bars leave.
constexpr int ListLeft = ContainerLeft + 2 * ScrollbarThickness;
constexpr int ListTop = ScrollbarTop + 2 * ScrollbarThickness;
constexpr int ListWidth = ContainerWidth - 2 * ScrollbarThickness;
constexpr int ListHeight = ScrollbarLength - 2 * ScrollbarThickness;
constexpr int ListItemHeight = 30;
constexpr int ListSpacing = 4;
constexpr int ListTextMargin = 10;
constexpr int ListSelected = 1;
// Standard icons: one per symbol in a row under the scroll bars.
constexpr int StandardIconHeadingTop = ScrollbarTop + ScrollbarLength + 18;
constexpr int StandardIconTop = StandardIconHeadingTop + 30;
constexpr int StandardIconSize = 32;
constexpr int StandardIconPitch = 40;

// Buttons: a column right of the containers.
constexpr int ButtonLeft = ContainerLeft + ContainerWidth + 20;
constexpr int ButtonHeadingTop = LayoutHeadingTop;
constexpr int ButtonTop = ButtonHeadingTop + 30;
constexpr int ButtonWidth = 180;
constexpr int ButtonHeight = 35;
constexpr int ButtonPitch = 44;

constexpr int FormWidth = ButtonLeft + ButtonWidth + 20;
constexpr int FormHeight = 900;
constexpr int Margin = 20;
constexpr int TitleHeight = 56;
constexpr int SectionGap = 18;
constexpr int HeadingHeight = 30;
constexpr int TextSize = 9;
constexpr int SmallTextSize = 8;
constexpr int HeadingSize = 12;
constexpr int TitleSize = 16;

// Colour sets: one row per class, one swatch per colour of the shown theme.
constexpr int RowLabelWidth = 190;
constexpr int SwatchPitch = 116;
constexpr int SwatchWidth = 40;
constexpr int SwatchHeight = 22;
constexpr int SwatchRowHeight = 50;

// Curves: small plots with their value range mapped to the plot's height.
constexpr int PlotWidth = 82;
constexpr int PlotHeight = 56;
constexpr int PlotPitchX = 94;
constexpr int PlotPitchY = 80;
constexpr int PlotSamples = 64;
constexpr int CurveRowLabelWidth = 52;
constexpr int KindSteps = 50;
constexpr int KindDelta = 100;

// Control base: tiles at several opacities; the last one answers the mouse with its states.
constexpr int TileTop = 822;
constexpr int TileWidth = 150;
constexpr int TileHeight = 48;
constexpr int TilePitch = 166;
constexpr int TileCorner = 10;
constexpr int TilesHeadingTop = TileTop - HeadingHeight - 4;

// Progress bars: a column right of the colour sets, with a vertical bar beside it.
constexpr int ProgressLeft = 680;
constexpr int ProgressHeadingTop = 62;
constexpr int ProgressTop = 96;
constexpr int ProgressWidth = 270;
constexpr int ProgressHeight = 20;
constexpr int ProgressPitch = 30;
constexpr int VerticalProgressLeft = ProgressLeft + ProgressWidth + 20;

const QString Title = QStringLiteral("Vantrel gallery");

struct TTileSample {
    QString Caption;
    FXPercent Opacity;
};

const std::array<TTileSample, 5> TileSamples = {{
    {QStringLiteral("Opacity 100 %"), 100},
    {QStringLiteral("Opacity 70 %"), 70},
    {QStringLiteral("Opacity 40 %"), 40},
    {QStringLiteral("Opacity 15 %"), 15},
    {QStringLiteral("Hover or press me"), 100},
}};

struct TProgressSample {
    QString Name;
    FXProgressKind Kind;
    FXPercent Value;
    FXOrientation Orientation;
};

const std::array<TProgressSample, 5> ProgressSamples = {{
    {QStringLiteral("Normal progress"), FXProgressKind::Normal, 65, FXOrientation::Horizontal},
    {QStringLiteral("Paused progress"), FXProgressKind::Paused, 40, FXOrientation::Horizontal},
    {QStringLiteral("Failed progress"), FXProgressKind::Error, 80, FXOrientation::Horizontal},
    {QStringLiteral("Work of unknown length"), FXProgressKind::Intermediate, 0, FXOrientation::Horizontal},
    {QStringLiteral("Vertical progress"), FXProgressKind::Normal, 50, FXOrientation::Vertical},
}};

struct TCheckBoxSample {
    QString Caption;
    FXCheckBoxState State;
    bool Enabled;
};

const std::array<TCheckBoxSample, 4> CheckBoxSamples = {{
    {QStringLiteral("Checked"), FXCheckBoxState::Checked, true},
    {QStringLiteral("Unchecked"), FXCheckBoxState::Unchecked, true},
    {QStringLiteral("Grayed"), FXCheckBoxState::Grayed, true},
    {QStringLiteral("Disabled"), FXCheckBoxState::Checked, false},
}};

struct TButtonSample {
    QString Caption;
    FXButtonKind Kind;
    bool Checked = false;
    FXDetailType Detail = FXDetailType::None;
    bool Icon = false;
    bool Enabled = true;
};

const std::array<TButtonSample, 11> ButtonSamples = {{
    {QStringLiteral("Normal"), FXButtonKind::Normal},
    {QStringLiteral("Accent"), FXButtonKind::Accent},
    {QStringLiteral("Toggle"), FXButtonKind::Toggle},
    {QStringLiteral("Toggle, checked"), FXButtonKind::Toggle, true},
    {QStringLiteral("Flat toggle"), FXButtonKind::FlatToggle},
    {QStringLiteral("Drop-down"), FXButtonKind::Dropdown},
    {QStringLiteral("Link"), FXButtonKind::Link},
    {QStringLiteral("Flat"), FXButtonKind::Flat},
    {QStringLiteral("With an icon"), FXButtonKind::Normal, false, FXDetailType::None, true},
    {QStringLiteral("Underlined"), FXButtonKind::Normal, false, FXDetailType::Underline},
    {QStringLiteral("Disabled"), FXButtonKind::Accent, false, FXDetailType::None, false, false},
}};

// Picture and blur material: under the buttons.
constexpr int PictureHeadingTop =
    ButtonTop + static_cast<int>(std::tuple_size_v<decltype(ButtonSamples)>) * ButtonPitch + 4;
constexpr int PictureTop = PictureHeadingTop + 30;
constexpr int PictureHeight = 100;
constexpr int GlassTop = PictureTop + PictureHeight + 12;
constexpr int GlassHeight = 100;

/// A picture for the picture control: a sun over hills, drawn in code.
QImage SamplePicture()
{
    QImage image(160, 90, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0x2B, 0x6C, 0xB0));
    sky.setColorAt(1, QColor(0xF6, 0xC3, 0x6B));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xE0, 0x66));
    painter.drawEllipse(QPointF(112, 34), 16, 16);
    painter.setBrush(QColor(0x3C, 0x8D, 0x4F));
    painter.drawEllipse(QPointF(40, 110), 90, 45);
    painter.setBrush(QColor(0x2E, 0x6B, 0x3C));
    painter.drawEllipse(QPointF(130, 118), 80, 45);
    return image;
}

struct TColorSetRow {
    QString Label;
    std::function<std::unique_ptr<TPersistent>()> Make;
};

const std::vector<TColorSetRow>& ColorSetRows()
{
    static const std::vector<TColorSetRow> rows = {
        {QStringLiteral("FXColorSets"), [] { return std::make_unique<FXColorSets>(); }},
        {QStringLiteral("FXColorSets (focus)"), [] { return std::make_unique<FXColorSets>(true); }},
        {QStringLiteral("FXCompleteColorSets"), [] { return std::make_unique<FXCompleteColorSets>(); }},
        {QStringLiteral("FXSingleColorStateSets"), [] { return std::make_unique<FXSingleColorStateSets>(); }},
        {QStringLiteral("FXColorStateSets"), [] { return std::make_unique<FXColorStateSets>(); }},
    };
    return rows;
}

const std::array<QString, 10> FunctionNames = {
    QStringLiteral("Linear"), QStringLiteral("Quadratic"), QStringLiteral("Cubic"), QStringLiteral("Quartic"),
    QStringLiteral("Quintic"), QStringLiteral("Back"), QStringLiteral("Bounce"), QStringLiteral("Expo"),
    QStringLiteral("Sine"), QStringLiteral("Circle"),
};
const std::array<QString, 3> EasingNames = {QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("InOut")};
const std::array<QString, 9> KindNames = {
    QStringLiteral("Linear"), QStringLiteral("Exponential"), QStringLiteral("ReverseExpo"), QStringLiteral("Random"),
    QStringLiteral("Spring"), QStringLiteral("Sinus"), QStringLiteral("SinusArc"), QStringLiteral("Wobbly"),
    QStringLiteral("Pulse"),
};

void SetFont(TCanvas& canvas, int size, bool bold, TColor color)
{
    canvas.Font().SetSize(size);
    canvas.Font().SetStyle(bold ? Platform::TFontStyles{Platform::TFontStyle::fsBold} : Platform::TFontStyles{});
    canvas.Font().SetColor(color);
}

void FillBox(TCanvas& canvas, const TRect& rect, TColor fill, TColor frame)
{
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(fill);
    canvas.Pen().SetStyle(Platform::TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(frame);
    canvas.Rectangle(rect);
}

void WriteText(TCanvas& canvas, int x, int y, const QString& text)
{
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    canvas.TextOut(x, y, text);
}

/// A colour property belongs to the shown theme when it names that theme or no theme at all.
bool ShownInTheme(const QString& name, bool dark)
{
    const bool light = name.startsWith(QStringLiteral("Light"));
    const bool darkName = name.startsWith(QStringLiteral("Dark"));
    return dark ? !light : !darkName;
}

QString WithoutTheme(QString name)
{
    for (const QString& prefix : {QStringLiteral("Light"), QStringLiteral("Dark")})
        if (name.startsWith(prefix))
            return name.mid(prefix.size());
    return name;
}

/// Draws curve(p), p from 0 to 1, in a plot whose height spans the values low to high.
void Plot(TCanvas& canvas, const TRect& rect, const std::function<double(double)>& curve, double low, double high,
          const FXCompleteColorSet& colors)
{
    FillBox(canvas, rect, colors.BackGroundInterior(), colors.ForeGround());
    const auto y = [&](double value) {
        return rect.Bottom - 1 - static_cast<int>((value - low) / (high - low) * (rect.Bottom - rect.Top - 2));
    };
    canvas.Pen().SetColor(Platform::ColorToRGB(colors.ForeGround()));
    canvas.Pen().SetStyle(Platform::TPenStyle::psDot);
    canvas.MoveTo(rect.Left + 1, y(0));
    canvas.LineTo(rect.Right - 1, y(0));
    canvas.MoveTo(rect.Left + 1, y(1));
    canvas.LineTo(rect.Right - 1, y(1));

    QPolygon points;
    for (int i = 0; i <= PlotSamples; ++i) {
        const double p = static_cast<double>(i) / PlotSamples;
        points << QPoint(rect.Left + 1 + static_cast<int>(p * (rect.Right - rect.Left - 3)), y(curve(p)));
    }
    canvas.SetClipRect(rect);
    canvas.Pen().SetStyle(Platform::TPenStyle::psSolid);
    canvas.Pen().SetWidth(2);
    canvas.Pen().SetColor(colors.Accent());
    canvas.Polyline(points);
    canvas.ResetClip();
}

void PaintHeadingAt(TCanvas& canvas, int left, int top, const QString& text, const FXCompleteColorSet& colors)
{
    SetFont(canvas, HeadingSize, true, colors.ForeGround());
    WriteText(canvas, left, top, text);
}

int PaintHeading(TCanvas& canvas, int top, const QString& text, const FXCompleteColorSet& colors)
{
    PaintHeadingAt(canvas, Margin, top, text, colors);
    return top + HeadingHeight;
}

int PaintColorSets(TCanvas& canvas, int top, bool dark, const FXCompleteColorSet& colors)
{
    top = PaintHeading(canvas, top, dark ? QStringLiteral("Colour sets, dark theme")
                                         : QStringLiteral("Colour sets, light theme"), colors);
    for (const TColorSetRow& row : ColorSetRows()) {
        const std::unique_ptr<TPersistent> set = row.Make();
        SetFont(canvas, TextSize, false, colors.ForeGround());
        WriteText(canvas, Margin, top + 3, row.Label);
        int x = Margin + RowLabelWidth;
        for (const Platform::TPropertyInfo& property : set->PublishedProperties().Items()) {
            if (property.Kind != Platform::TPropertyKind::Color || !ShownInTheme(property.Name, dark))
                continue;
            const auto color = property.Get(*set).value<TColor>();
            FillBox(canvas, Platform::Rect(x, top, x + SwatchWidth, top + SwatchHeight), color, colors.ForeGround());
            SetFont(canvas, SmallTextSize, false, colors.ForeGround());
            WriteText(canvas, x, top + SwatchHeight + 3, WithoutTheme(property.Name));
            x += SwatchPitch;
        }
        top += SwatchRowHeight;
    }
    return top;
}

int PaintEasingCurves(TCanvas& canvas, int top, const FXCompleteColorSet& colors)
{
    top = PaintHeading(canvas, top, QStringLiteral("Easing curves"), colors);
    const int left = Margin + CurveRowLabelWidth;
    SetFont(canvas, SmallTextSize, false, colors.ForeGround());
    for (std::size_t f = 0; f < FunctionNames.size(); ++f)
        WriteText(canvas, left + static_cast<int>(f) * PlotPitchX, top, FunctionNames[f]);
    top += 18;
    for (std::size_t k = 0; k < EasingNames.size(); ++k) {
        const int rowTop = top + static_cast<int>(k) * PlotPitchY;
        SetFont(canvas, SmallTextSize, false, colors.ForeGround());
        WriteText(canvas, Margin, rowTop + PlotHeight / 2 - 7, EasingNames[k]);
        for (std::size_t f = 0; f < FunctionNames.size(); ++f) {
            const TAniFunction curve = AniFunctionFor(static_cast<TAniKind>(k), static_cast<TAniFunctionKind>(f));
            const int x = left + static_cast<int>(f) * PlotPitchX;
            // Back overshoots both ends: leave room above and below.
            Plot(canvas, Platform::Rect(x, rowTop, x + PlotWidth, rowTop + PlotHeight),
                 [curve](double p) { return curve(static_cast<float>(p)); }, -0.3, 1.3, colors);
        }
    }
    return top + static_cast<int>(EasingNames.size()) * PlotPitchY;
}

int PaintAnimationKinds(TCanvas& canvas, int top, const FXCompleteColorSet& colors)
{
    top = PaintHeading(canvas, top, QStringLiteral("Animation kinds"), colors);
    const int left = Margin + CurveRowLabelWidth;
    for (std::size_t k = 0; k < KindNames.size(); ++k) {
        const int x = left + static_cast<int>(k) * PlotPitchX;
        SetFont(canvas, SmallTextSize, false, colors.ForeGround());
        WriteText(canvas, x, top, KindNames[k]);
        const auto kind = static_cast<FXAnimationKind>(k);
        // Wobbly swings as far back as forward; the spring pulls back first.
        Plot(canvas, Platform::Rect(x, top + 18, x + PlotWidth, top + 18 + PlotHeight),
             [kind](double p) {
                 const int step = static_cast<int>(p * (KindSteps - 1) + 0.5);
                 return AnimationOffset(kind, step, KindSteps, KindDelta) / KindDelta;
             },
             -1.2, 1.2, colors);
    }
    return top + 18 + PlotHeight;
}

} // namespace

TGalleryTile::TGalleryTile(TComponent* AOwner, const QString& ACaption) : FXWindowsControl(AOwner)
{
    SetCaption(ACaption);
}

void TGalleryTile::PaintBuffer()
{
    PaintBackground();
    const bool dark = ThemeManager->DarkTheme();
    TCanvas& canvas = Buffer();
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
    canvas.Brush().SetColor(ThemeManager->SystemGrayControl->GetColor(dark, InteractionState()));
    canvas.Pen().SetStyle(Platform::TPenStyle::psClear);
    canvas.RoundRect(AbsoluteRect(), TileCorner, TileCorner);
    SetFont(canvas, TextSize, false, ThemeManager->SystemColor->ForeGround());
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    TRect text = AbsoluteRect();
    canvas.TextRect(text, Caption(),
                    {Platform::TTextFormats::tfCenter, Platform::TTextFormats::tfVerticalCenter,
                     Platform::TTextFormats::tfSingleLine});
    FXWindowsControl::PaintBuffer();
}

TGalleryForm::TGalleryForm(TComponent* AOwner)
    : FXForm(AOwner), Content(new FXPanel(this)), ThemeSwitch(new Platform::TButton(this)), Board(new Platform::TPaintBox(this)),
      Layout(new Layouts::FXLayout(this)), IconView(new FXIconView(this)), TextBox(new FXTextBox(this)),
      Panel(new FXPanel(this)), StringsList(new FXLinearStringsList(this)), Popup(new TGalleryPopup(this)),
      Picture(new Qor::CImage(this)), Glass(new FXBlurMaterial(this))
{
    SetCaption(Title);
    SetClientWidth(FormWidth);
    SetClientHeight(FormHeight + GetTitlebarHeight());
    Content->SetParent(this);
    Content->SetAlign(Platform::TAlign::alClient);

    Board->SetParent(Content);
    Board->SetAlign(Platform::TAlign::alClient);
    Board->OnPaint = [this](TComponent* Sender) { BoardPaint(Sender); };

    ThemeSwitch->SetParent(Content);
    ThemeSwitch->SetBounds(FormWidth - Margin - 140, Margin - 4, 140, 30);
    ThemeSwitch->OnClick = [this](TComponent* Sender) { ThemeSwitchClick(Sender); };
    ThemeSwitch->SetHint(QStringLiteral("Shows the gallery in the other theme"));
    ThemeSwitch->SetShowHint(true);

    for (std::size_t i = 0; i < TileSamples.size(); ++i) {
        auto* tile = new TGalleryTile(this, TileSamples[i].Caption);
        tile->SetParent(Content);
        tile->SetBounds(Margin + static_cast<int>(i) * TilePitch, TileTop, TileWidth, TileHeight);
        tile->SetOpacity(TileSamples[i].Opacity);
        Tiles.push_back(tile);
    }
    Tiles.back()->SetPopupMenu(Popup);
    for (std::size_t i = 0; i < ProgressSamples.size(); ++i) {
        const TProgressSample& sample = ProgressSamples[i];
        auto* bar = new FXProgress(this);
        bar->SetParent(Content);
        if (sample.Orientation == FXOrientation::Horizontal) {
            bar->SetBounds(ProgressLeft, ProgressTop + static_cast<int>(i) * ProgressPitch, ProgressWidth, ProgressHeight);
        } else {
            bar->SetBounds(VerticalProgressLeft, ProgressTop, ProgressHeight, 4 * ProgressPitch - 10);
            bar->SetOrientation(sample.Orientation);
        }
        // The samples open at their values; later changes slide.
        bar->SetAnimations(false);
        bar->SetValue(sample.Value);
        bar->SetAnimations(true);
        bar->SetProgressKind(sample.Kind);
        bar->SetAccessibleName(sample.Name);
        ProgressBars.push_back(bar);
    }
    Layout->SetParent(Content);
    Layout->SetBounds(ContainerLeft, LayoutTop, ContainerWidth, ContainerHeight);
    Layout->SetBackgroundColor(FXBackgroundColor::Content);
    IconView->SetParent(Layout);
    IconView->SetBounds(IconViewMargin, IconViewMargin, IconViewSize, IconViewSize);
    IconView->Image().SetSelectSegoe(QStringLiteral("\uE73E"));
    IconView->SetUseAccentAsForeground(true);
    TextBox->SetParent(Layout);
    TextBox->SetBounds(TextBoxLeft, IconViewMargin, ContainerWidth - TextBoxLeft - IconViewMargin, IconViewSize);
    TextBox->SetText(QStringLiteral("Text box"));
    Panel->SetParent(Content);
    Panel->SetBounds(ContainerLeft, PanelTop, ContainerWidth, ContainerHeight);
    Panel->SetBackgroundColor(FXBackgroundColor::Content);
    Panel->SetAccentLine(true);
    for (std::size_t i = 0; i < CheckBoxSamples.size(); ++i) {
        const TCheckBoxSample& sample = CheckBoxSamples[i];
        auto* box = new FXCheckBox(this);
        box->SetParent(Content);
        box->SetBounds(ContainerLeft, CheckBoxTop + static_cast<int>(i) * CheckBoxPitch, ContainerWidth, CheckBoxHeight);
        box->SetText(sample.Caption);
        box->SetAllowGrayed(sample.State == FXCheckBoxState::Grayed);
        // The samples open in their state with the mark complete, not drawing it in.
        box->SetAnimationEnabled(false);
        box->SetState(sample.State);
        box->SetAnimationEnabled(true);
        box->SetEnabled(sample.Enabled);
        CheckBoxes.push_back(box);
    }
    for (const FXStandardIconType type : {FXStandardIconType::Checkmark, FXStandardIconType::Error,
                                          FXStandardIconType::Question, FXStandardIconType::Information,
                                          FXStandardIconType::Warning, FXStandardIconType::Star}) {
        auto* icon = new FXStandardIcon(this);
        icon->SetParent(Content);
        icon->SetSelectedIcon(type);
        icon->SetBounds(ContainerLeft + static_cast<int>(StandardIcons.size()) * StandardIconPitch, StandardIconTop,
                        StandardIconSize, StandardIconSize);
        StandardIcons.push_back(icon);
    }
    for (const FXOrientation orientation : {FXOrientation::Vertical, FXOrientation::Horizontal}) {
        auto* bar = new FXScrollbar(this);
        bar->SetParent(Content);
        bar->SetOrientation(orientation);
        if (orientation == FXOrientation::Vertical)
            bar->SetBounds(ContainerLeft, ScrollbarTop, ScrollbarThickness, ScrollbarLength);
        else
            bar->SetBounds(ContainerLeft + 2 * ScrollbarThickness, ScrollbarTop, ScrollbarLength, ScrollbarThickness);
        bar->SetPageSize(ScrollbarPageSize);
        bar->SetAccessibleName(orientation == FXOrientation::Vertical ? QStringLiteral("Vertical scroll bar")
                                                                      : QStringLiteral("Horizontal scroll bar"));
        Scrollbars.push_back(bar);
    }
    for (std::size_t i = 0; i < ButtonSamples.size(); ++i) {
        const TButtonSample& sample = ButtonSamples[i];
        auto* button = new FXButton(this);
        button->SetParent(Content);
        button->SetBounds(ButtonLeft, ButtonTop + static_cast<int>(i) * ButtonPitch, ButtonWidth, ButtonHeight);
        button->SetText(sample.Caption);
        button->SetButtonKind(sample.Kind);
        button->SetChecked(sample.Checked);
        button->SetDetail(sample.Detail);
        if (sample.Icon) {
            button->Image().SetIconType(FXIconType::SegoeIcon);
            button->Image().SetSelectSegoe(QStringLiteral("\uE73E"));
        }
        button->SetEnabled(sample.Enabled);
        Buttons.push_back(button);
    }
    StringsList->SetParent(Content);
    StringsList->SetBounds(ListLeft, ListTop, ListWidth, ListHeight);
    StringsList->SetItemHeight(ListItemHeight);
    StringsList->SetSpacingRow(ListSpacing);
    StringsList->ItemMargins().SetLeft(ListTextMargin);
    StringsList->SetItems({QStringLiteral("Chat archive"), QStringLiteral("Statistics"), QStringLiteral("Heat map"),
                           QStringLiteral("Growth graph"), QStringLiteral("Donut chart"), QStringLiteral("Dashboard")});
    StringsList->SetItemIndex(ListSelected);
    Picture->SetParent(Content);
    Picture->SetBounds(ButtonLeft, PictureTop, ButtonWidth, PictureHeight);
    Platform::TBitmap bitmap;
    bitmap.SetImage(SamplePicture());
    Platform::TPicture picture;
    picture.SetGraphic(&bitmap);
    Picture->SetPicture(picture);
    Picture->SetDrawMode(Qor::TDrawMode::Fit);
    Glass->SetParent(Content);
    Glass->SetBounds(ButtonLeft, GlassTop, ButtonWidth, GlassHeight);
    Glass->SetTabStop(false);
    UpdateTheme(true);
}

bool TGalleryForm::DarkTheme() const
{
    return ThemeManager->DarkTheme();
}

void TGalleryForm::SetDarkTheme(bool value)
{
    // The theme manager hands the change to every open form, this one included.
    ThemeManager->SetDarkThemeMode(value ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
}

void TGalleryForm::UpdateTheme(bool UpdateChildren)
{
    FXForm::UpdateTheme(UpdateChildren);
    ApplyTheme();
}

void TGalleryForm::ApplyTheme()
{
    // The form hands the theme to every framework control it owns; the rest is the gallery's own.
    ThemeSwitch->SetCaption(DarkTheme() ? QStringLiteral("Light theme") : QStringLiteral("Dark theme"));
    Board->Invalidate();
}

void TGalleryForm::WaitForFirstFrames()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto shown = [this] {
        return std::ranges::all_of(ProgressBars, [](const FXProgress* bar) { return !bar->FilledRect().IsEmpty(); });
    };
    while (!shown() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TGalleryForm::ThemeSwitchClick(TComponent*)
{
    SetDarkTheme(!DarkTheme());
}

void TGalleryForm::BoardPaint(TComponent*)
{
    TCanvas& canvas = Board->Canvas();
    const FXCompleteColorSet& colors = *ThemeManager->SystemColor;
    const bool dark = DarkTheme();
    SetFont(canvas, TitleSize, true, colors.ForeGround());
    WriteText(canvas, Margin, Margin - 6, Title);
    int top = TitleHeight;
    top = PaintColorSets(canvas, top, dark, colors) + SectionGap;
    top = PaintEasingCurves(canvas, top, colors) + SectionGap;
    PaintAnimationKinds(canvas, top, colors);
    PaintHeading(canvas, TilesHeadingTop, QStringLiteral("Control base"), colors);
    PaintHeadingAt(canvas, ProgressLeft, ProgressHeadingTop, QStringLiteral("Progress bar"), colors);
    PaintHeadingAt(canvas, ContainerLeft, LayoutHeadingTop, QStringLiteral("Layout"), colors);
    PaintHeadingAt(canvas, ContainerLeft, PanelHeadingTop, QStringLiteral("Panel with accent bar"), colors);
    PaintHeadingAt(canvas, ContainerLeft, CheckBoxHeadingTop, QStringLiteral("Check box"), colors);
    PaintHeadingAt(canvas, ContainerLeft, ScrollbarHeadingTop, QStringLiteral("Scroll bars and list"), colors);
    PaintHeadingAt(canvas, ContainerLeft, StandardIconHeadingTop, QStringLiteral("Standard icons"), colors);
    PaintHeadingAt(canvas, ButtonLeft, ButtonHeadingTop, QStringLiteral("Buttons"), colors);
    PaintHeadingAt(canvas, ButtonLeft, PictureHeadingTop, QStringLiteral("Picture and blur"), colors);
}

} // namespace Vantrel
