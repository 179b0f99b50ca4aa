#pragma once

#include "Vantrel.Animation.Component.h"
#include "Vantrel.Colors.h"
#include "Vantrel.Controls.h"
#include "Vantrel.Scrollbar.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// Owner-drawn lists: a scrolling list of rectangular items with hover and selection, a flow layout
/// of equal items on top of it, and a list of strings drawn in such items.
namespace Vantrel {

/// How the flow layout spreads the free room of a line among its items.
enum class FXContentJustify : std::uint8_t { Start, Center, SpaceBetween, SpaceAround, SpaceEvenly, Ending, Stretch };

/// Draws one item: the list, the item's index, its on-screen rectangle and the canvas to draw on.
using FXDrawListOnDraw = std::function<void(TComponent* Sender, int AIndex, TRect ARect, Platform::TCanvas& Canvas)>;

/// The user's mouse-wheel setting in lines per notch: the stored "WheelScrollLines" value, else the
/// desktop's own setting. -1 means a whole page per notch.
int WheelScrollLines();

/// A scroll bar of a draw list; it behaves as any scroll bar.
class FXDrawListScrollBar : public FXScrollbar {
public:
    using FXScrollbar::FXScrollbar;

    QString ClassName() const override { return QStringLiteral("FXDrawListScrollBar"); }
};

/// A list of rectangular items that subclasses place (FItemRects, in content coordinates) and draw
/// (DrawItem). The list paints the items that show, tracks the item under the pointer, selects with
/// the mouse (Ctrl toggles, Shift extends, with MultiSelect) and the arrow keys (Ctrl+A selects
/// all), hides items on request and scrolls with two built-in bars and a smooth, accumulating wheel.
/// Every index from outside is checked: out-of-range indexes read as nothing and change nothing.
class FXDrawList : public FXWindowsControl {
public:
    /// An item drawn in the last paint with its on-screen rectangle.
    struct TRectSet {
        int Index = -1;
        TRect Rectangle;
    };

    static constexpr int WheelPixelsPerLine = 25;

    explicit FXDrawList(TComponent* AOwner);
    ~FXDrawList() override;

    QString ClassName() const override { return QStringLiteral("FXDrawList"); }
    const Platform::TPropertyList& PublishedProperties() const override;
    /// A list whose items are its children: named by ItemText, selected, current and shown as the
    /// list draws them; pressing one chooses it as a click does.
    QAccessibleInterface* CreateAccessible() override;
    /// What an item shows as text, for assistive technology; lists that draw text answer it.
    virtual QString ItemText(int) const { return {}; }
    Platform::TColor Background() const override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor Value);
    FXBackgroundColor BackgroundColorItems() const { return FBackgroundItems; }
    void SetBackgroundColorItems(FXBackgroundColor Value);
    const QString& NoItemsOutputText() const { return FNoItemsOutputText; }
    void SetNoItemsOutputText(const QString& Value);
    bool ShowScrollbars() const { return FShowScrollbars; }
    void SetShowScrollbars(bool Value);
    bool NoOutOfBoundsDraw() const { return FNoOutOfBoundsDraw; }
    void SetNoOutOfBoundsDraw(bool Value) { FNoOutOfBoundsDraw = Value; }
    int ScrollExtendX() const { return FExtendX; }
    void SetScrollExtendX(int Value);
    int ScrollExtendY() const { return FExtendY; }
    void SetScrollExtendY(int Value);
    bool HandleScrolling() const { return FHandleScrolling; }
    void SetHandleScrolling(bool Value) { FHandleScrolling = Value; }
    bool DefaultDraw() const { return FDefaultDraw; }
    void SetDefaultDraw(bool Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value) { FMultiSelect = Value; }
    bool CanDeselect() const { return FCanDeselect; }
    void SetCanDeselect(bool Value) { FCanDeselect = Value; }
    int OpacityHover() const { return FOpacityHover; }
    /// 0..255: how much accent a hovered item takes; other values are ignored.
    void SetOpacityHover(int Value);
    int OpacitySelected() const { return FOpacitySelected; }
    /// 0..255: how much accent a selected item takes; other values are ignored.
    void SetOpacitySelected(int Value);
    bool KeyboardNavigation() const { return FKeyboardNavigation; }
    void SetKeyboardNavigation(bool Value) { FKeyboardNavigation = Value; }

    int ItemCount() const { return GetItemCount(); }
    /// A new count ends the current item, the selection and the hover; every item shows again.
    void SetItemCount(int Value);
    int ItemIndex() const { return FItemIndex; }
    /// -1 deselects; the item becomes the only selected one and scrolls into view. No event.
    void SetItemIndex(int Value);
    int ItemIndexHover() const { return FItemIndexHover; }
    void SetItemIndexHover(int Value);
    /// The pointer inside the hovered item.
    TPoint ItemHoverLocalPosition() const { return FItemHoverLocalPosition; }
    bool ItemSelected(int Index) const;
    void SetItemSelected(int Index, bool Value);
    bool ItemVisible(int Index) const;
    /// Hiding an item also deselects it, ends its hover and, when current, the current item.
    void SetItemVisible(int Index, bool Value);
    /// SetItemVisible for each index, with one re-layout at the end.
    void SetVisibility(const std::vector<int>& Items, bool Visible);
    bool ItemInBounds(int Index) const { return GetInBounds(Index); }
    TRect ItemRect(int Index) const { return GetItemRect(Index); }
    TRect ItemDisplayRect(int Index) const { return GetItemDisplayRect(Index); }
    int SelectedItemCount() const;
    /// The selected indexes in ascending order.
    std::vector<int> GetSelectedItems() const;

    /// No current item and nothing selected.
    virtual void ClearSelection();
    virtual void ClearHidden();
    /// Selects every item, hidden ones too; the last becomes current.
    virtual void SelectAll();

    /// The client rectangle less the room of the scroll bars (reserved whenever they are enabled).
    virtual TRect GetClientRect() const;
    TRect DrawRect() const { return FDrawRect; }
    const std::vector<TRectSet>& VisibleList() const { return FVisibleList; }
    FXDrawListScrollBar& VertScrollbar() { return *FVertScroll; }
    FXDrawListScrollBar& HorzScrollbar() { return *FHorzScroll; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    /// The colour DrawItem fills an item with: the accent mixed in for a selected or hovered one.
    Platform::TColor ItemColor(int Index) const { return GetItemColor(Index); }

    FXDrawListOnDraw OnDrawItem;
    FXDrawListOnDraw OnBeforeDrawItem;
    FXDrawListOnDraw OnAfterDrawItem;
    Platform::TNotifyEvent OnItemClick;
    Platform::TNotifyEvent OnItemDoubleClick;
    Platform::TNotifyEvent OnItemHover;
    Platform::TNotifyEvent OnItemSelect;

    // Handlers the platform calls.
    /// The arrow keys move the current item (with Shift and MultiSelect they extend the selection);
    /// Ctrl+A selects all with MultiSelect. Handled keys go no further.
    void KeyDown(std::uint16_t& Key, Platform::TShiftState Shift) override;
    /// Scrolls smoothly by the user's wheel setting (Shift: sideways); notches in quick succession add
    /// up. Ctrl or HandleScrolling off leave the turn to the platform.
    bool DoMouseWheel(Platform::TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void MouseMove(Platform::TShiftState Shift, int X, int Y) override;
    void MouseDown(Platform::TMouseButton Button, Platform::TShiftState Shift, int X, int Y) override;
    void Click() override;
    void DblClick() override;

protected:
    virtual Platform::TColor GetItemColor(int Index) const;
    virtual void DrawItem(int Index, TRect Rect, Platform::TCanvas& Canvas);
    virtual void DrawNoItemsText();
    /// After items were added, removed, shown or hidden; the plain list has nothing to place and
    /// only shows the change.
    virtual void ItemsChanged();
    virtual bool GetInBounds(int Index) const;
    virtual int GetItemCount() const { return static_cast<int>(FItemRects.size()); }
    virtual TRect GetItemDisplayRect(int Index) const;
    virtual TRect GetItemRect(int Index) const;

    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void FilterKeyDown(bool& CanHandle, std::uint16_t Key, Platform::TShiftState Shift) const override;
    void InteractionStateChanged(FXControlState AState) override;

    bool ValidIndex(int Index) const { return Index >= 0 && Index < GetItemCount(); }

    /// Item rectangles in content coordinates, one per item; subclasses place them.
    std::vector<TRect> FItemRects;

private:
    friend class FXDrawListAccessible;

    /// What a plain click on the item does: it becomes the only selected and current one.
    void PressItem(int Index);
    void PlaceScrollbars();
    void UpdateScrollRanges();
    void ScrollToItem(int Index);
    void StopWheelAnimations();
    void HideItem(int Index);
    /// The nearest visible item after (Forward) or before From; -1 when there is none.
    int NearestVisible(int From, bool Forward) const;
    void NavigateTo(int Target, bool Extend);
    void SelectRange(int Hovered);
    void NotifySelect();

    TRect FDrawRect;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorSets> FCustomColors;
    bool FNoOutOfBoundsDraw = true;
    std::vector<TRectSet> FVisibleList;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    FXBackgroundColor FBackgroundItems = FXBackgroundColor::Content;
    int FItemIndex = -1;
    int FItemIndexHover = -1;
    bool FMultiSelect = false;
    bool FCanDeselect = false;
    bool FDefaultDraw = true;
    QString FNoItemsOutputText;
    bool FShowScrollbars = true;
    bool FHandleScrolling = true;
    int FExtendX = 100;
    int FExtendY = 100;
    std::vector<bool> FItemVisible;
    std::vector<bool> FItemSelected;
    TPoint FItemHoverLocalPosition;
    int FOpacityHover = 35;
    int FOpacitySelected = 75;
    bool FKeyboardNavigation = true;
    std::unique_ptr<FXIntAnim> FAnimX;
    std::unique_ptr<FXIntAnim> FAnimY;
    // Child controls: they go with the list, as every child goes with its parent.
    FXDrawListScrollBar* FVertScroll;
    FXDrawListScrollBar* FHorzScroll;
};

/// A draw list that places equal items in rows (Vertical) or columns (Horizontal), wrapping at the
/// client area's edge and spreading each line's free room by JustifyContent.
class FXCustomLinearDrawList : public FXDrawList {
public:
    explicit FXCustomLinearDrawList(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXCustomLinearDrawList"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    FXOrientation Orientation() const { return FOrientation; }
    void SetOrientation(FXOrientation Value);
    FXContentJustify JustifyContent() const { return FJustifyContent; }
    void SetJustifyContent(FXContentJustify Value);
    /// Each item takes a whole line.
    bool FullLine() const { return FFullLine; }
    void SetFullLine(bool Value);
    /// Stored only: the layout always wraps.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value);
    int SpacingRow() const { return FSpacingRow; }
    void SetSpacingRow(int Value);
    int SpacingColumn() const { return FSpacingColumn; }
    void SetSpacingColumn(int Value);
    int ItemWidth() const { return FItemWidth; }
    /// Values below 1 are ignored.
    void SetItemWidth(int Value);
    int ItemHeight() const { return FItemHeight; }
    /// Values below 1 are ignored; the vertical bar steps by it.
    void SetItemHeight(int Value);
    /// The item size after stretching.
    TPoint ActualSize() const { return FActualSize; }

protected:
    void UpdateRects() override;
    void ItemsChanged() override;

private:
    void PlaceItems();

    FXOrientation FOrientation = FXOrientation::Vertical;
    int FItemWidth = 150;
    int FItemHeight = 100;
    bool FWrap = true;
    int FSpacingRow = 8;
    int FSpacingColumn = 8;
    FXContentJustify FJustifyContent = FXContentJustify::Start;
    bool FFullLine = false;
    TPoint FActualSize;
};

/// A flow list of strings, one per item, each drawn on one line inside the item's margins.
class FXLinearStringsList : public FXCustomLinearDrawList {
public:
    explicit FXLinearStringsList(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("FXLinearStringsList"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    QString ItemText(int Index) const override { return FStrings.value(Index); }
    const QStringList& Items() const { return FStrings; }
    /// One item per string.
    void SetItems(const QStringList& Value);
    /// The strings joined by line breaks; setting it splits at any line break (CR LF counts once).
    QString ItemsText() const;
    void SetItemsText(QString Value);
    FXSideValues& ItemMargins() { return *FItemMargins; }

protected:
    void DrawItem(int Index, TRect Rect, Platform::TCanvas& Canvas) override;

private:
    QStringList FStrings;
    std::unique_ptr<FXSideValues> FItemMargins;
};

} // namespace Vantrel
