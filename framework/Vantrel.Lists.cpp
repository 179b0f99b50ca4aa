/*
 * Implements a scrollable list whose items are plain indexes, a variant that lays them out in rows
 * or columns, one that shows strings, and their accessibility wrapper. FItemRects, FItemSelected
 * and FItemVisible run in parallel, and SetItemCount resizes them together. Layout writes item
 * rectangles in content coordinates, the scroll ranges are derived from them, and the scroll
 * positions are subtracted for display. PaintBuffer records the items on screen, MouseMove
 * searches that record for the hovered item, and MouseDown selects it. In FItemIndex and
 * FItemIndexHover, -1 means no item.
 */
#include "Vantrel.Lists.h"

#include "Accessible.h"
#include "Qor.Registry.h"
#include "Vantrel.Graphics.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStyleHints>

#include <algorithm>
#include <limits>

namespace Vantrel {

using Platform::PublishEnumProperty;
using Platform::PublishObjectProperty;
using Platform::PublishProperty;
using Platform::TCanvas;
using Platform::TColor;
using Platform::TPropertyKind;
using Platform::TPropertyList;
using Platform::TShiftState;
using Platform::TShiftStateFlag;

namespace {

const QString DesktopKey = QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Desktop\\");
const QString WheelLinesValue = QStringLiteral("WheelScrollLines");
/// The stored value that asks for a whole page per wheel notch.
constexpr int WheelPageScroll = -1;
// The three bytes are equal, so the colour is the same in either channel order.
constexpr TColor MidGrey = 0x808080;
constexpr int ListWidth = 350;
constexpr int ListHeight = 250;
constexpr int StringsItemHeight = 40;
// Opacities are cast to std::uint8_t for blending, where 256 would wrap round to 0.
constexpr int MaxOpacity = 255;
// The virtual-key code of a letter equals its upper-case ASCII code, whether or not Shift is down.
constexpr std::uint16_t KeyA = 'A';

bool IsArrowKey(std::uint16_t Key)
{
    return Key == Platform::VK_LEFT || Key == Platform::VK_UP || Key == Platform::VK_RIGHT || Key == Platform::VK_DOWN;
}

/// The animations count in 32 bits; scroll positions beyond that range are out of their reach.
int ToAnimationValue(std::int64_t Value)
{
    // Clamped before the cast, since narrowing a position such as 3000000000 directly would give a
    // negative number.
    return static_cast<int>(std::clamp<std::int64_t>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SetupWheelAnimation(FXIntAnim& Animation)
{
    Animation.SetKind(FXAnimationKind::ReverseExpo);
    Animation.SetDuration(1);
    Animation.SetLatencyAdjustments(true);
    Animation.SetLatencyCanSkipSteps(true);
}

} // namespace

// Prefers the stored desktop setting and falls back to Qt's style hint when the value is absent,
// is not a number or lies below -1. Nothing is cached here, so every wheel notch asks again.
int WheelScrollLines()
{
    Qor::TWinRegistry registry;
    if (registry.GetValueExists(DesktopKey, WheelLinesValue)) {
        bool number = false;
        const int lines = registry.GetStringValue(DesktopKey, WheelLinesValue).trimmed().toInt(&number);
        // 0 is accepted too; DoMouseWheel then works out an amount of 0.
        if (number && lines >= WheelPageScroll)
            return lines;
    }
    return QGuiApplication::styleHints()->wheelScrollLines();
}

// ---- FXDrawList

FXDrawList::FXDrawList(TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FCustomColors(std::make_unique<FXColorSets>(this)),
      FAnimX(std::make_unique<FXIntAnim>(nullptr)),
      FAnimY(std::make_unique<FXIntAnim>(nullptr)),
      FVertScroll(new FXDrawListScrollBar(this)),
      FHorzScroll(new FXDrawListScrollBar(this))
{
    SetupWheelAnimation(*FAnimX);
    SetupWheelAnimation(*FAnimY);
    // A step only sets the position of the bar; redrawing is left to the bar's OnChangeValue
    // handler below.
    FAnimX->OnStep = [this](TComponent*, int, int) {
        if (!IsDetached())
            FHorzScroll->SetPosition(FAnimX->CurrentValue());
    };
    FAnimY->OnStep = [this](TComponent*, int, int) {
        if (!IsDetached())
            FVertScroll->SetPosition(FAnimY->CurrentValue());
    };

    FHorzScroll->SetTag(1);
    FHorzScroll->SetOrientation(FXOrientation::Horizontal);
    for (FXDrawListScrollBar* bar : {FVertScroll, FHorzScroll}) {
        // Both bars start hidden and without a range. UpdateScrollRanges and PlaceScrollbars bring
        // them up once the items overflow.
        bar->SetMax(0);
        bar->SetVisible(false);
        bar->SetParent(this);
        // The user takes over from a running wheel scroll.
        bar->OnChange = [this](TComponent*) { StopWheelAnimations(); };
        bar->OnChangeValue = [this](TComponent*) { RedrawIfReady(); };
    }
    SetBufferedComponent(true);
    SetBounds(Left(), Top(), ListWidth, ListHeight);
    // During construction this runs FXDrawList's own version, even for a derived class, so
    // FDrawColors is filled from the start.
    UpdateColors();
}

FXDrawList::~FXDrawList()
{
    Destroying();
    // The wheel animations move the bars: they end before anything else goes.
    FAnimX.reset();
    FAnimY.reset();
}

const TPropertyList& FXDrawList::PublishedProperties() const
{
    static const TPropertyList list(FXWindowsControl::PublishedProperties(), {
        PublishObjectProperty<FXDrawList, FXColorSets>(QStringLiteral("CustomColors"), &FXDrawList::CustomColors),
        PublishEnumProperty<FXDrawList, FXBackgroundColor>(QStringLiteral("BackgroundColor"), &FXDrawList::BackgroundColor, &FXDrawList::SetBackgroundColor),
        PublishEnumProperty<FXDrawList, FXBackgroundColor>(QStringLiteral("BackgroundColorItems"), &FXDrawList::BackgroundColorItems, &FXDrawList::SetBackgroundColorItems),
        PublishProperty<FXDrawList, QString>(QStringLiteral("NoItemsOutputText"), TPropertyKind::String, &FXDrawList::NoItemsOutputText, &FXDrawList::SetNoItemsOutputText),
        PublishProperty<FXDrawList, bool>(QStringLiteral("ShowScrollbars"), TPropertyKind::Boolean, &FXDrawList::ShowScrollbars, &FXDrawList::SetShowScrollbars),
        PublishProperty<FXDrawList, bool>(QStringLiteral("NoOutOfBoundsDraw"), TPropertyKind::Boolean, &FXDrawList::NoOutOfBoundsDraw, &FXDrawList::SetNoOutOfBoundsDraw),
        PublishProperty<FXDrawList, int>(QStringLiteral("ScrollExtendX"), TPropertyKind::Integer, &FXDrawList::ScrollExtendX, &FXDrawList::SetScrollExtendX),
        PublishProperty<FXDrawList, int>(QStringLiteral("ScrollExtendY"), TPropertyKind::Integer, &FXDrawList::ScrollExtendY, &FXDrawList::SetScrollExtendY),
        PublishProperty<FXDrawList, bool>(QStringLiteral("HandleScrolling"), TPropertyKind::Boolean, &FXDrawList::HandleScrolling, &FXDrawList::SetHandleScrolling),
        PublishProperty<FXDrawList, bool>(QStringLiteral("DefaultDraw"), TPropertyKind::Boolean, &FXDrawList::DefaultDraw, &FXDrawList::SetDefaultDraw),
        PublishProperty<FXDrawList, bool>(QStringLiteral("MultiSelect"), TPropertyKind::Boolean, &FXDrawList::MultiSelect, &FXDrawList::SetMultiSelect),
        PublishProperty<FXDrawList, bool>(QStringLiteral("CanDeselect"), TPropertyKind::Boolean, &FXDrawList::CanDeselect, &FXDrawList::SetCanDeselect),
        PublishProperty<FXDrawList, int>(QStringLiteral("OpacityHover"), TPropertyKind::Integer, &FXDrawList::OpacityHover, &FXDrawList::SetOpacityHover),
        PublishProperty<FXDrawList, int>(QStringLiteral("OpacitySelected"), TPropertyKind::Integer, &FXDrawList::OpacitySelected, &FXDrawList::SetOpacitySelected),
    });
    return list;
}

TColor FXDrawList::Background() const
{
    return FBackground == FXBackgroundColor::Background ? FDrawColors->BackGround() : FDrawColors->BackGroundInterior();
}

// ---- properties

void FXDrawList::SetBackgroundColor(FXBackgroundColor Value)
{
    if (Value == FBackground)
        return;
    FBackground = Value;
    RedrawIfReady();
}

void FXDrawList::SetBackgroundColorItems(FXBackgroundColor Value)
{
    if (Value == FBackgroundItems)
        return;
    FBackgroundItems = Value;
    RedrawIfReady();
}

void FXDrawList::SetNoItemsOutputText(const QString& Value)
{
    if (Value == FNoItemsOutputText)
        return;
    FNoItemsOutputText = Value;
    // The text is painted only in an empty list, so a filled one needs no redraw.
    if (ItemCount() == 0)
        RedrawIfReady();
}

void FXDrawList::SetShowScrollbars(bool Value)
{
    if (Value == FShowScrollbars)
        return;
    FShowScrollbars = Value;
    // The strip kept free for the bars appears or disappears with this setting, so the rectangles
    // are recomputed at once.
    UpdateRects();
    RelayoutIfReady();
}

void FXDrawList::SetScrollExtendX(int Value)
{
    if (Value == FExtendX)
        return;
    FExtendX = Value;
    UpdateRects();
}

void FXDrawList::SetScrollExtendY(int Value)
{
    if (Value == FExtendY)
        return;
    FExtendY = Value;
    UpdateRects();
}

void FXDrawList::SetDefaultDraw(bool Value)
{
    if (Value == FDefaultDraw)
        return;
    FDefaultDraw = Value;
    RedrawIfReady();
}

void FXDrawList::SetOpacityHover(int Value)
{
    // Values outside 0 to 255 are ignored, not clamped: 300 leaves the old opacity in place.
    if (Value < 0 || Value > MaxOpacity || Value == FOpacityHover)
        return;
    FOpacityHover = Value;
    RedrawIfReady();
}

void FXDrawList::SetOpacitySelected(int Value)
{
    if (Value < 0 || Value > MaxOpacity || Value == FOpacitySelected)
        return;
    FOpacitySelected = Value;
    RedrawIfReady();
}

// ---- items

void FXDrawList::SetItemCount(int Value)
{
    // Setting the present count again is not a reset: selection, hover and hidden items stay as
    // they are.
    if (Value < 0 || Value == ItemCount())
        return;
    const bool hadCurrent = FItemIndex != -1;
    const bool hadHover = FItemIndexHover != -1;
    if (hadCurrent) {
        FItemIndex = -1;
        std::fill(FItemSelected.begin(), FItemSelected.end(), false);
    }
    FItemIndexHover = -1;
    const auto count = static_cast<std::size_t>(Value);
    FItemRects.resize(count);
    FItemSelected.resize(count, false);
    // Unlike resize, assign overwrites existing entries as well, so items hidden before become
    // visible again.
    FItemVisible.assign(count, true);
    // The events come after the three vectors have their new size, so a handler sees the new count
    // and no current or hovered item. Layout has not run yet, so the item rectangles are not up to
    // date at this point.
    if (hadCurrent)
        NotifySelect();
    if (hadHover && OnItemHover)
        OnItemHover(this);
    RelayoutIfReady();
}

// Makes Value the current and sole selected item and scrolls it into view, or clears the selection
// with -1. OnItemSelect is not raised here: MouseDown, PressItem and NavigateTo call NotifySelect
// themselves, so code that merely sets the index gets no event.
void FXDrawList::SetItemIndex(int Value)
{
    // For an unchanged index the call ends before the flags are cleared, so other items selected
    // beside the current one stay selected.
    if (Value == FItemIndex || Value < -1 || Value >= ItemCount())
        return;
    std::fill(FItemSelected.begin(), FItemSelected.end(), false);
    FItemIndex = Value;
    if (Value != -1) {
        FItemSelected[static_cast<std::size_t>(Value)] = true;
        ScrollToItem(Value);
    }
    RedrawIfReady();
    Platform::NotifyAccessible(*this, QAccessible::SelectionWithin);
}

void FXDrawList::SetItemIndexHover(int Value)
{
    if (Value == FItemIndexHover)
        return;
    FItemIndexHover = Value;
    RedrawIfReady();
}

bool FXDrawList::ItemSelected(int Index) const
{
    return ValidIndex(Index) && FItemSelected[static_cast<std::size_t>(Index)];
}

// Changes a single flag and leaves the current item alone, so an item can be selected without
// being current. No event is raised.
void FXDrawList::SetItemSelected(int Index, bool Value)
{
    if (!ValidIndex(Index))
        return;
    FItemSelected[static_cast<std::size_t>(Index)] = Value;
    RedrawIfReady();
}

bool FXDrawList::ItemVisible(int Index) const
{
    return ValidIndex(Index) && FItemVisible[static_cast<std::size_t>(Index)];
}

void FXDrawList::SetItemVisible(int Index, bool Value)
{
    if (!ValidIndex(Index) || Value == ItemVisible(Index))
        return;
    FItemVisible[static_cast<std::size_t>(Index)] = Value;
    if (!Value)
        HideItem(Index);
    ItemsChanged();
}

// Applies the whole batch before the one call to ItemsChanged, so hiding 500 items costs a linear
// list one layout request instead of 500. Indexes out of range are skipped.
void FXDrawList::SetVisibility(const std::vector<int>& Items, bool Visible)
{
    for (const int index : Items) {
        if (!ValidIndex(index))
            continue;
        FItemVisible[static_cast<std::size_t>(index)] = Visible;
        if (!Visible)
            HideItem(index);
    }
    ItemsChanged();
}

// Drops the selection, hover and current index that refer to a hidden item. Index must be valid,
// which both callers check beforehand. No event is raised.
void FXDrawList::HideItem(int Index)
{
    FItemSelected[static_cast<std::size_t>(Index)] = false;
    if (FItemIndexHover == Index)
        FItemIndexHover = -1;
    if (FItemIndex == Index)
        FItemIndex = -1;
}

// Reacts to changed visibility. A redraw is enough here, as this class does not place items
// itself; FXCustomLinearDrawList overrides this to lay them out again.
void FXDrawList::ItemsChanged()
{
    RedrawIfReady();
}

int FXDrawList::SelectedItemCount() const
{
    return static_cast<int>(std::count(FItemSelected.begin(), FItemSelected.end(), true));
}

std::vector<int> FXDrawList::GetSelectedItems() const
{
    std::vector<int> selected;
    for (int i = 0; i < ItemCount(); ++i)
        if (FItemSelected[static_cast<std::size_t>(i)])
            selected.push_back(i);
    return selected;
}

void FXDrawList::ClearSelection()
{
    FItemIndex = -1;
    std::fill(FItemSelected.begin(), FItemSelected.end(), false);
    RedrawIfReady();
}

void FXDrawList::ClearHidden()
{
    std::fill(FItemVisible.begin(), FItemVisible.end(), true);
    ItemsChanged();
}

// Marks hidden items as well as visible ones and makes the last item current; in an empty list the
// index becomes -1. Raising the event is left to the caller, as KeyDown does.
void FXDrawList::SelectAll()
{
    std::fill(FItemSelected.begin(), FItemSelected.end(), true);
    FItemIndex = ItemCount() - 1;
    RedrawIfReady();
}

void FXDrawList::NotifySelect()
{
    Platform::NotifyAccessible(*this, QAccessible::SelectionWithin);
    if (OnItemSelect)
        OnItemSelect(this);
}

// Does for an accessible press what a plain mouse click does. OnItemSelect is raised only if the
// current item changed, whereas Click runs in either case.
void FXDrawList::PressItem(int Index)
{
    if (!ValidIndex(Index))
        return;
    const int previous = FItemIndex;
    SetItemIndex(Index);
    if (FItemIndex != previous)
        NotifySelect();
    Click();
}

// ---- geometry

TRect FXDrawList::GetClientRect() const
{
    TRect client = ClientRect();
    // Room for both bars is taken off even while they are hidden. The layout of the items
    // therefore does not depend on whether a bar shows, which itself depends on that layout.
    if (FShowScrollbars) {
        client.Right -= FVertScroll->Width();
        client.Bottom -= FHorzScroll->Height();
    }
    return client;
}

TRect FXDrawList::GetItemRect(int Index) const
{
    return ValidIndex(Index) ? FItemRects[static_cast<std::size_t>(Index)] : TRect{};
}

TRect FXDrawList::GetItemDisplayRect(int Index) const
{
    if (!ValidIndex(Index))
        return {};
    // An item whose top is at 400 in the content appears at 250 when the vertical bar stands at
    // 150.
    return GetItemRect(Index).Offset(-static_cast<int>(FHorzScroll->Position()), -static_cast<int>(FVertScroll->Position()));
}

bool FXDrawList::GetInBounds(int Index) const
{
    return ValidIndex(Index) && GetItemDisplayRect(Index).IntersectsWith(GetClientRect());
}

void FXDrawList::UpdateRects()
{
    FDrawRect = GetClientRect();
    // The ranges have to be current first, because PlaceScrollbars decides by Max whether a bar
    // shows.
    UpdateScrollRanges();
    if (!IsReading())
        PlaceScrollbars();
}

void FXDrawList::UpdateScrollRanges()
{
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ItemCount(); ++i) {
        if (!ItemVisible(i))
            continue;
        right = std::max(right, FItemRects[static_cast<std::size_t>(i)].Right);
        bottom = std::max(bottom, FItemRects[static_cast<std::size_t>(i)].Bottom);
    }
    const TRect base = ClientRect();
    // With a client height of 300 and the lowest item edge at 500, overflowY is 200; a
    // ScrollExtendY of 20 then makes the bar's Max 220.
    const int overflowX = std::max(0, right - base.Width());
    const int overflowY = std::max(0, bottom - base.Height());
    // Content that fits with the bar at its start needs no bar.
    const auto range = [](FXScrollbar& bar, int overflow, int extend) {
        // A bar that is already scrolled keeps overflow + extend as its range, even when overflow
        // has dropped to 0.
        bar.SetMax(overflow > 0 || bar.Position() > 0 ? overflow + extend : 0);
    };
    range(*FHorzScroll, overflowX, FExtendX);
    range(*FVertScroll, overflowY, FExtendY);
}

void FXDrawList::PlaceScrollbars()
{
    const bool showVertical = FShowScrollbars && FVertScroll->Max() > 0;
    const bool showHorizontal = FShowScrollbars && FHorzScroll->Max() > 0;
    const int barWidth = FVertScroll->Width();
    const int barHeight = FHorzScroll->Height();
    FVertScroll->SetBounds(Width() - barWidth, 0, barWidth, Height());
    // The vertical bar takes the full height, and the horizontal one stops short of it, so the two
    // do not overlap in the corner.
    FHorzScroll->SetBounds(0, Height() - barHeight, Width() - (showVertical ? barWidth : 0), barHeight);
    FVertScroll->SetVisible(showVertical);
    FHorzScroll->SetVisible(showHorizontal);
}

void FXDrawList::ScrollToItem(int Index)
{
    // A wheel animation still under way would overwrite the position set below with its next step.
    StopWheelAnimations();
    // Compared in display coordinates: in a client area from 0 to 300, an item from 280 to 320
    // sticks out by 20, so the bar moves on by 20. An item that is fully inside moves nothing.
    const TRect item = GetItemDisplayRect(Index);
    const TRect client = GetClientRect();
    // An item larger than the client area shows its top (left) edge.
    if (item.Top < client.Top)
        FVertScroll->SetPosition(FVertScroll->Position() + item.Top - client.Top);
    else if (item.Bottom > client.Bottom)
        FVertScroll->SetPosition(FVertScroll->Position() + item.Bottom - client.Bottom);
    if (item.Left < client.Left)
        FHorzScroll->SetPosition(FHorzScroll->Position() + item.Left - client.Left);
    else if (item.Right > client.Right)
        FHorzScroll->SetPosition(FHorzScroll->Position() + item.Right - client.Right);
}

void FXDrawList::StopWheelAnimations()
{
    FAnimX->Stop();
    FAnimY->Stop();
}

// ---- colours and painting

void FXDrawList::UpdateColors()
{
    // The order sets the priority: theme colours first, enabled custom colours over them, and last
    // the grey of a disabled list, which therefore also replaces a custom foreground.
    FDrawColors->Assign(*ThemeManager->SystemColor);
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    if (!Enabled())
        FDrawColors->SetForeGround(MidGrey);
}

// Selection outranks hover, so a selected item under the pointer keeps its selected shade. The
// matching opacity is the weight with which the accent colour is blended into base.
TColor FXDrawList::GetItemColor(int Index) const
{
    const TColor base = FBackgroundItems == FXBackgroundColor::Background ? FDrawColors->BackGround()
                                                                          : FDrawColors->BackGroundInterior();
    if (ItemSelected(Index))
        return BlendColors(base, FDrawColors->Accent(), static_cast<std::uint8_t>(FOpacitySelected));
    // Without the test for -1, an index of -1 would count as hovered whenever no item is, since
    // the hover field holds -1 then.
    if (Index != -1 && Index == FItemIndexHover)
        return BlendColors(base, FDrawColors->Accent(), static_cast<std::uint8_t>(FOpacityHover));
    return base;
}

void FXDrawList::PaintBuffer()
{
    SetColor(Background());
    PaintBackground();
    TCanvas& canvas = Buffer();

    // Rebuilt by every paint, so that hit testing follows what was last painted, scroll position
    // included.
    FVisibleList.clear();
    for (int i = 0; i < ItemCount(); ++i) {
        if (!ItemVisible(i))
            continue;
        const TRect rect = GetItemDisplayRect(i);
        const bool inBounds = rect.IntersectsWith(GetClientRect());
        if (inBounds)
            FVisibleList.push_back({i, rect});
        // Items outside the client area are drawn too unless NoOutOfBoundsDraw is set, but they
        // never enter FVisibleList. OnAfterDrawItem below runs for every item that is not hidden,
        // whether or not it was drawn.
        if (inBounds || !FNoOutOfBoundsDraw)
            DrawItem(i, rect, canvas);
        if (OnAfterDrawItem)
            OnAfterDrawItem(this, i, rect, canvas);
    }
    if (ItemCount() == 0 && !FNoItemsOutputText.isEmpty())
        DrawNoItemsText();

    FXWindowsControl::PaintBuffer();
}

// Works in layers: OnBeforeDrawItem, then the filled background if DefaultDraw is on, then
// OnDrawItem on top. With DefaultDraw off, an item's background is up to the handlers. Rect is in
// display coordinates.
void FXDrawList::DrawItem(int Index, TRect Rect, TCanvas& Canvas)
{
    if (OnBeforeDrawItem)
        OnBeforeDrawItem(this, Index, Rect, Canvas);
    if (FDefaultDraw) {
        Canvas.Brush().SetStyle(Platform::TBrushStyle::bsSolid);
        Canvas.Brush().SetColor(GetItemColor(Index));
        Canvas.FillRect(Rect);
    }
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, Canvas);
}

void FXDrawList::DrawNoItemsText()
{
    TCanvas& canvas = Buffer();
    canvas.Font().Assign(TextFont());
    canvas.Font().SetColor(FDrawColors->ForeGround());
    canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    // FDrawRect leaves out the strips kept for the bars, so the text is centred in the remaining
    // area.
    DrawTextFlags(canvas, FDrawRect, FNoItemsOutputText, 0,
                  {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, FXTextFlag::Center});
}

// ---- mouse

void FXDrawList::MouseMove(TShiftState Shift, int X, int Y)
{
    FXWindowsControl::MouseMove(Shift, X, Y);
    const TPoint pointer(X, Y);
    // The entries are in ascending index order, so where rectangles overlap the lowest index is
    // found.
    for (const TRectSet& item : FVisibleList) {
        // An item may have been hidden since the last paint and still be recorded, hence the
        // second look at its visibility.
        if (!ItemVisible(item.Index) || !item.Rectangle.Contains(pointer))
            continue;
        // Updated on every move within an item, not just on entering it, and ahead of OnItemHover
        // so that a handler can read the new value.
        FItemHoverLocalPosition = pointer - item.Rectangle.TopLeft();
        if (item.Index != FItemIndexHover) {
            SetItemIndexHover(item.Index);
            if (OnItemHover)
                OnItemHover(this);
        }
        return;
    }
    // Reached when the pointer is over no item. The hover ends here without an OnItemHover event.
    SetItemIndexHover(-1);
}

void FXDrawList::InteractionStateChanged(FXControlState AState)
{
    // Cleared before the base class handles the new state, so that anything it paints no longer
    // shows a hovered item.
    if (AState == FXControlState::None)
        FItemIndexHover = -1;
    FXWindowsControl::InteractionStateChanged(AState);
}

void FXDrawList::MouseDown(Platform::TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    // The pressed item is the one the last mouse move left as hovered; X and Y are not looked up
    // again.
    const int hovered = FItemIndexHover;
    // A press on empty space is a deselection and needs CanDeselect. If allowed, it gets down to
    // SetItemIndex with -1.
    if (hovered == -1 && !FCanDeselect)
        return;
    const bool multiple = FMultiSelect && hovered != -1;
    // Ctrl toggles this one item and leaves the others alone. The item becomes current even when
    // it is toggled off, so a following Shift press starts its range there.
    if (multiple && Shift.Contains(TShiftStateFlag::ssCtrl)) {
        FItemIndex = hovered;
        FItemSelected[static_cast<std::size_t>(hovered)] = !FItemSelected[static_cast<std::size_t>(hovered)];
        RedrawIfReady();
        NotifySelect();
        return;
    }
    // A range needs a current item as its other end. Without one, the Shift press is treated as a
    // plain press.
    if (multiple && Shift.Contains(TShiftStateFlag::ssShift) && FItemIndex != -1) {
        SelectRange(hovered);
        return;
    }
    const int previous = FItemIndex;
    SetItemIndex(hovered);
    // SetItemIndex raises no event itself, so the change is reported here; pressing the current
    // item again reports nothing.
    if (FItemIndex != previous)
        NotifySelect();
}

// Adds the items between the current one and Hovered to the selection without clearing what was
// selected before. From current item 2 to item 5 with 4 hidden, it marks 2, 3 and 5 and makes 5
// current, so the next range starts at 5. A press on the current item itself changes nothing and
// raises no event.
void FXDrawList::SelectRange(int Hovered)
{
    const int low = std::min(FItemIndex, Hovered);
    const int high = std::max(FItemIndex, Hovered);
    if (low == high)
        return;
    FItemIndex = Hovered;
    for (int i = low; i <= high; ++i)
        if (ItemVisible(i))
            FItemSelected[static_cast<std::size_t>(i)] = true;
    RedrawIfReady();
    NotifySelect();
}

void FXDrawList::Click()
{
    // Reports the current item, wherever the pointer is, and does so before the base class handles
    // the click.
    if (FItemIndex != -1 && OnItemClick)
        OnItemClick(this);
    FXWindowsControl::Click();
}

void FXDrawList::DblClick()
{
    FXWindowsControl::DblClick();
    // The current item must also be the hovered one, so a double click on empty space does not
    // open an item selected elsewhere.
    if (FItemIndex != -1 && FItemIndex == FItemIndexHover && OnItemDoubleClick)
        OnItemDoubleClick(this);
}

bool FXDrawList::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // With Ctrl held, at design time, with HandleScrolling off or without any movement, the wheel
    // is left to the base class and its answer is returned.
    if (ComponentState().Contains(Platform::TComponentStateFlag::csDesigning) || !FHandleScrolling ||
        Shift.Contains(TShiftStateFlag::ssCtrl) || WheelDelta == 0)
        return FXWindowsControl::DoMouseWheel(Shift, WheelDelta, MousePos);

    // A positive delta means the wheel was turned away from the user, which moves towards the
    // start of the list.
    const int direction = WheelDelta > 0 ? -1 : 1;
    const int lines = WheelScrollLines();
    // Worked out in 64 bits, because the line count comes from a setting and its product with the
    // pixels per line could exceed an int. A setting of -1 moves by the height of the client area.
    const std::int64_t amount =
        direction * (lines == WheelPageScroll ? GetClientRect().Height() : std::int64_t{WheelPixelsPerLine} * lines);
    // Shift asks for sideways scrolling, and a list with no vertical range scrolls sideways even
    // without it.
    const bool sideways = Shift.Contains(TShiftStateFlag::ssShift) || FVertScroll->Max() == 0;
    FXIntAnim& animation = sideways ? *FAnimX : *FAnimY;
    const FXScrollbar& bar = sideways ? *FHorzScroll : *FVertScroll;

    const int start = ToAnimationValue(bar.Position());
    // Notches that come while the scroll still runs carry it further.
    const std::int64_t from = animation.Running() ? animation.EndValue() : start;
    // The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
    // does not permit. With Max at 200, a running scroll to 180 and an amount of 60, the target of
    // 240 is cut to 200.
    const int end = ToAnimationValue(std::clamp<std::int64_t>(from + amount, bar.Min(), std::max(bar.Min(), bar.Max())));
    animation.SetStartValue(start);
    animation.SetEndValue(end);
    // The old end value was read above, before it was replaced. Stopping and starting anew runs
    // the animation from the bar's present position to the new target.
    animation.Stop();
    // At the end of the range nothing is left to animate, but the notch is still reported as
    // handled.
    if (start != end)
        animation.Start();
    return true;
}

// ---- keys

void FXDrawList::FilterKeyDown(bool& CanHandle, std::uint16_t Key, TShiftState Shift) const
{
    // The base class answers first, so that its answer can be overruled for the arrow keys, which
    // KeyDown turns into navigation.
    FXWindowsControl::FilterKeyDown(CanHandle, Key, Shift);
    if (FKeyboardNavigation && IsArrowKey(Key))
        CanHandle = false;
}

void FXDrawList::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    FXWindowsControl::KeyDown(Key, Shift);
    if (!FKeyboardNavigation)
        return;
    if (Key == KeyA && Shift.Contains(TShiftStateFlag::ssCtrl)) {
        // Without MultiSelect the key is passed on unchanged; Key is set to 0 only where it has
        // been used.
        if (!FMultiSelect)
            return;
        Key = 0;
        SelectAll();
        NotifySelect();
        return;
    }
    if (!IsArrowKey(Key))
        return;
    const bool forward = Key == Platform::VK_RIGHT || Key == Platform::VK_DOWN;
    // An arrow key is used up even if there is no item to go to, as at either end of the list.
    Key = 0;
    const int target = NearestVisible(FItemIndex, forward);
    if (target != -1)
        NavigateTo(target, FMultiSelect && Shift.Contains(TShiftStateFlag::ssShift));
}

// Looks for the next item that is not hidden, starting beside From and without wrapping round at
// the ends. With item 4 hidden, going forward from 3 gives 5. From -1, going forward starts at
// item 0, while going backward finds nothing and returns -1.
int FXDrawList::NearestVisible(int From, bool Forward) const
{
    const int step = Forward ? 1 : -1;
    for (int i = From + step; i >= 0 && i < ItemCount(); i += step)
        if (ItemVisible(i))
            return i;
    return -1;
}

// With Extend the selection grows or shrinks by one step. Moving from 4 to an unselected 5 adds 5;
// moving back from 5 to 4, which is still selected, removes 5 again. Target must be a valid index,
// which KeyDown makes sure of.
void FXDrawList::NavigateTo(int Target, bool Extend)
{
    if (!Extend) {
        SetItemIndex(Target);
    } else {
        if (ItemSelected(Target)) {
            if (ValidIndex(FItemIndex))
                FItemSelected[static_cast<std::size_t>(FItemIndex)] = false;
        } else {
            FItemSelected[static_cast<std::size_t>(Target)] = true;
        }
        // Set directly, since SetItemIndex would clear the rest of the selection. The scrolling
        // and redraw it would have done follow here.
        FItemIndex = Target;
        ScrollToItem(Target);
        RedrawIfReady();
    }
    // A selection made with the keys is reported as one made with the mouse.
    NotifySelect();
}

// ---- FXCustomLinearDrawList

FXCustomLinearDrawList::FXCustomLinearDrawList(TComponent* AOwner) : FXDrawList(AOwner)
{
}

const TPropertyList& FXCustomLinearDrawList::PublishedProperties() const
{
    static const TPropertyList list(FXDrawList::PublishedProperties(), {
        PublishEnumProperty<FXCustomLinearDrawList, FXOrientation>(QStringLiteral("Orientation"), &FXCustomLinearDrawList::Orientation, &FXCustomLinearDrawList::SetOrientation),
        PublishEnumProperty<FXCustomLinearDrawList, FXContentJustify>(QStringLiteral("JustifyContent"), &FXCustomLinearDrawList::JustifyContent, &FXCustomLinearDrawList::SetJustifyContent),
        PublishProperty<FXCustomLinearDrawList, bool>(QStringLiteral("FullLine"), TPropertyKind::Boolean, &FXCustomLinearDrawList::FullLine, &FXCustomLinearDrawList::SetFullLine),
        PublishProperty<FXCustomLinearDrawList, bool>(QStringLiteral("Wrap"), TPropertyKind::Boolean, &FXCustomLinearDrawList::Wrap, &FXCustomLinearDrawList::SetWrap),
        PublishProperty<FXCustomLinearDrawList, int>(QStringLiteral("SpacingRow"), TPropertyKind::Integer, &FXCustomLinearDrawList::SpacingRow, &FXCustomLinearDrawList::SetSpacingRow),
        PublishProperty<FXCustomLinearDrawList, int>(QStringLiteral("SpacingColumn"), TPropertyKind::Integer, &FXCustomLinearDrawList::SpacingColumn, &FXCustomLinearDrawList::SetSpacingColumn),
        PublishProperty<FXCustomLinearDrawList, int>(QStringLiteral("ItemWidth"), TPropertyKind::Integer, &FXCustomLinearDrawList::ItemWidth, &FXCustomLinearDrawList::SetItemWidth),
        PublishProperty<FXCustomLinearDrawList, int>(QStringLiteral("ItemHeight"), TPropertyKind::Integer, &FXCustomLinearDrawList::ItemHeight, &FXCustomLinearDrawList::SetItemHeight),
    });
    return list;
}

void FXCustomLinearDrawList::SetOrientation(FXOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    // The item rectangles depend on this value, so a redraw alone would show the old arrangement.
    RelayoutIfReady();
}

void FXCustomLinearDrawList::SetJustifyContent(FXContentJustify Value)
{
    if (Value == FJustifyContent)
        return;
    FJustifyContent = Value;
    RelayoutIfReady();
}

void FXCustomLinearDrawList::SetFullLine(bool Value)
{
    if (Value == FFullLine)
        return;
    FFullLine = Value;
    RelayoutIfReady();
}

void FXCustomLinearDrawList::SetWrap(bool Value)
{
    if (Value == FWrap)
        return;
    FWrap = Value;
    RelayoutIfReady();
}

void FXCustomLinearDrawList::SetSpacingRow(int Value)
{
    if (Value == FSpacingRow)
        return;
    FSpacingRow = Value;
    RelayoutIfReady();
}

void FXCustomLinearDrawList::SetSpacingColumn(int Value)
{
    if (Value == FSpacingColumn)
        return;
    FSpacingColumn = Value;
    RelayoutIfReady();
}

void FXCustomLinearDrawList::SetItemWidth(int Value)
{
    // Sizes below 1 are ignored and the old one stays, as PlaceItems lays out nothing without a
    // positive size.
    if (Value < 1 || Value == FItemWidth)
        return;
    FItemWidth = Value;
    RelayoutIfReady();
}

void FXCustomLinearDrawList::SetItemHeight(int Value)
{
    if (Value < 1 || Value == FItemHeight)
        return;
    FItemHeight = Value;
    VertScrollbar().SetSmallChange(Value);
    RelayoutIfReady();
}

void FXCustomLinearDrawList::ItemsChanged()
{
    // Hidden items give up their place, so the items behind them have to move up.
    RelayoutIfReady();
}

void FXCustomLinearDrawList::UpdateRects()
{
    // Reset on every pass, because PlaceItems adds the stretch to it, which would otherwise pile
    // up from layout to layout.
    FActualSize = TPoint(FItemWidth, FItemHeight);
    PlaceItems();
    HorzScrollbar().SetSmallChange(FItemWidth + FSpacingColumn);
    VertScrollbar().SetSmallChange(FItemHeight + FSpacingRow);
    // Comes last, since the base class derives the scroll ranges from the rectangles PlaceItems
    // has just written.
    FXDrawList::UpdateRects();
}

// Fills one line after another: along runs within a line, across from line to line. In the
// vertical orientation the lines are rows going down, otherwise columns going right. Nothing
// limits across, so surplus lines run past the client area and give the list something to scroll.
void FXCustomLinearDrawList::PlaceItems()
{
    if (FItemWidth < 1 || FItemHeight < 1)
        return;
    const TRect client = GetClientRect();
    const bool rows = FOrientation == FXOrientation::Vertical;
    const int extent = rows ? client.Width() : client.Height();
    int size = rows ? FItemWidth : FItemHeight;
    int spacing = rows ? FSpacingColumn : FSpacingRow;
    // A full-line item takes the whole extent, whatever item size is set for that direction.
    if (FFullLine) {
        size = extent;
        spacing = 0;
    }
    // The last item of a line needs no spacing after it, so one spacing is added to the extent
    // before dividing. An extent of 340 with items of 100 and a spacing of 10 gives 350 / 110,
    // that is 3 per line.
    const int pitch = size + spacing;
    // Whole-line items in a client area without width have no pitch to divide by: one per line.
    const int perLine = pitch > 0 ? std::max(1, (extent + spacing) / pitch) : 1;
    // In that example 340 - (330 - 10) leaves 20. The result is negative when a single item
    // exceeds the extent: 60 for an item of 100 leaves -40, so Center starts it at -20 and it
    // overhangs on both sides.
    const int freeSpace = extent - std::max(0, perLine * pitch - spacing);

    int start = 0;
    int gap = 0;
    int stretch = 0;
    // Shares out freeSpace. For 20 and three items per line, Center starts at 10, SpaceBetween
    // adds gaps of 10, SpaceAround starts at 4 with gaps of 6, SpaceEvenly uses 5 for both, Ending
    // starts at 20, and Stretch lengthens each item by 6. Remainders of the integer divisions stay
    // unused at the end of the line.
    switch (FJustifyContent) {
    case FXContentJustify::Start:
        break;
    case FXContentJustify::Center:
        start = freeSpace / 2;
        break;
    case FXContentJustify::SpaceBetween:
        // A line with one item has no gap to widen, and the division would be by zero; the item
        // then stays at the start.
        if (perLine > 1)
            gap = freeSpace / (perLine - 1);
        break;
    case FXContentJustify::SpaceAround:
        if (perLine > 1) {
            start = freeSpace / (2 * perLine - 1);
            gap = (freeSpace - 2 * start) / (perLine - 1);
        }
        break;
    case FXContentJustify::SpaceEvenly:
        start = gap = freeSpace / (perLine + 1);
        break;
    case FXContentJustify::Ending:
        start = freeSpace;
        break;
    case FXContentJustify::Stretch:
        stretch = freeSpace / perLine;
        (rows ? FActualSize.rx() : FActualSize.ry()) += stretch;
        break;
    }

    const int length = size + stretch;
    const int crossSize = rows ? FItemHeight : FItemWidth;
    const int crossStep = rows ? FItemHeight + FSpacingRow : FItemWidth + FSpacingColumn;
    const int lineStart = (rows ? client.Left : client.Top) + start;
    const int lineEnd = rows ? client.Right : client.Bottom;
    int along = lineStart;
    int across = rows ? client.Top : client.Left;
    for (int i = 0; i < ItemCount(); ++i) {
        if (!ItemVisible(i)) {
            // A hidden item gets an empty rectangle and does not move along, so it leaves no hole
            // in the line.
            FItemRects[static_cast<std::size_t>(i)] = {};
            continue;
        }
        FItemRects[static_cast<std::size_t>(i)] = rows ? TRect{along, across, along + length, across + crossSize}
                                                       : TRect{across, along, across + crossSize, along + length};
        along += length + spacing + gap;
        // A line ends when the next item would cross lineEnd. Full-line items need their own test,
        // because in a client area without width 0 > 0 never holds and the items would all land on
        // one line.
        if (FFullLine || along + length > lineEnd) {
            along = lineStart;
            across += crossStep;
        }
    }
}

// ---- FXLinearStringsList

FXLinearStringsList::FXLinearStringsList(TComponent* AOwner)
    : FXCustomLinearDrawList(AOwner),
      FItemMargins(std::make_unique<FXSideValues>(this))
{
    // The margins move only the text within an item, not the item itself, so a redraw is enough.
    FItemMargins->OnChange = [this] { RedrawIfReady(); };
    SetFullLine(true);
    SetItemHeight(StringsItemHeight);
}

const TPropertyList& FXLinearStringsList::PublishedProperties() const
{
    static const TPropertyList list(FXCustomLinearDrawList::PublishedProperties(), {
        PublishProperty<FXLinearStringsList, QString>(QStringLiteral("Items"), TPropertyKind::String, &FXLinearStringsList::ItemsText, &FXLinearStringsList::SetItemsText),
        PublishObjectProperty<FXLinearStringsList, FXSideValues>(QStringLiteral("ItemMargins"), &FXLinearStringsList::ItemMargins),
    });
    return list;
}

void FXLinearStringsList::SetItems(const QStringList& Value)
{
    if (Value == FStrings)
        return;
    // Stored before SetItemCount runs, because its events may lead a handler to read the strings.
    FStrings = Value;
    const int count = static_cast<int>(FStrings.size());
    // With an equal count, selection and hidden items stay attached to their indexes although the
    // texts have changed.
    if (count == ItemCount())
        RedrawIfReady();
    else
        SetItemCount(count);
}

// Joins with LF whatever breaks were used when setting the text, and adds none after the last
// line.
QString FXLinearStringsList::ItemsText() const
{
    return FStrings.join(QLatin1Char('\n'));
}

void FXLinearStringsList::SetItemsText(QString Value)
{
    // CR LF stands first in the pattern, so the pair matches as one break and not as two.
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n"));
    // The text "a", CR LF, "b", LF splits into "a", "b" and an empty piece, which is removed
    // below. An empty text leaves no lines at all.
    QStringList lines = Value.split(LineBreak);
    // A break at the end closes the last line; it opens no new one.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    SetItems(lines);
}

void FXLinearStringsList::DrawItem(int Index, TRect Rect, TCanvas& Canvas)
{
    // The inherited drawing fills the background and runs OnDrawItem, so it goes first and the
    // text lands on top.
    FXCustomLinearDrawList::DrawItem(Index, Rect, Canvas);
    // The item count is kept apart from the strings, so the index is checked before FStrings is
    // read.
    if (Index < 0 || Index >= FStrings.size())
        return;
    Canvas.Font().Assign(TextFont());
    Canvas.Font().SetColor(DrawColors().ForeGround());
    Canvas.Brush().SetStyle(Platform::TBrushStyle::bsClear);
    DrawTextFlags(Canvas, FItemMargins->RectangleInflate(Rect), FStrings[Index], 0,
                  {FXTextFlag::VerticalCenter, FXTextFlag::Left});
}

// Presents the list to assistive technology with one part per item. Hidden items are included, so
// that part numbers and item indexes are the same. Its answers are taken from the list at each
// call.
class FXDrawListAccessible : public Platform::TAccessibleControl {
public:
    explicit FXDrawListAccessible(FXDrawList& List) : TAccessibleControl(List, QAccessible::List), FList(List) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessibleControl::state();
        state.multiSelectable = FList.MultiSelect();
        return state;
    }

protected:
    int PartCount() const override { return FList.ItemCount(); }
    QAccessible::Role PartRole(int) const override { return QAccessible::ListItem; }
    QString PartName(int Index) const override { return Platform::SpokenText(FList.ItemText(Index)); }
    QRect PartRect(int Index) const override { return FList.ItemDisplayRect(Index).ToQRect(); }
    QAccessible::State PartState(int Index) const override
    {
        QAccessible::State state = TAccessibleControl::PartState(Index);
        state.selectable = true;
        state.selected = FList.ItemSelected(Index);
        state.focusable = true;
        // An item counts as focused only while the list has the focus and the item is the current
        // one.
        state.focused = FList.Focused() && FList.ItemIndex() == Index;
        // Keeps the base class's own reason for being invisible and adds the item's hidden flag.
        // An item that is merely scrolled out is marked as off screen instead.
        state.invisible = state.invisible || !FList.ItemVisible(Index);
        state.offscreen = !FList.ItemInBounds(Index);
        return state;
    }
    QStringList PartActions(int) const override { return {QAccessibleActionInterface::pressAction()}; }
    // The action name is not examined, as pressing is the one action offered. A disabled list
    // ignores the request.
    void PerformPart(int Index, const QString&) override
    {
        if (FList.Enabled())
            FList.PressItem(Index);
    }

private:
    FXDrawList& FList;
};

QAccessibleInterface* FXDrawList::CreateAccessible()
{
    return new FXDrawListAccessible(*this);
}

} // namespace Vantrel
