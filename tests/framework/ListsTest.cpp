/*
 * Drives the list controls as a user would and checks item geometry, selection, events, painting
 * and scrolling. A scene puts one list on a form and creates its handle; helpers then send
 * synthetic Qt mouse, key and wheel events straight to that handle, and the tests read back
 * rectangles, indexes, pixels or the order of recorded events. Input is handled before the helper
 * returns, but wheel scrolling glides on afterwards, so those tests have to run the event loop
 * before they look at the position.
 */
#include "Vantrel.Lists.h"

#include "EventLoop.h"
#include "Form.h"
#include "Registry.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vantrel;
using Platform::TColor;
using Platform::TForm;

namespace {

// Lists keep this strip free at the right and at the bottom even while the bars are hidden, so a
// 350 by 250 list has a client area of 338 by 238.
constexpr int BarThickness = 12;

/// A shown strings list of the given size, recording its item events in order.
struct TScene {
    explicit TScene(int Width = 350, int Height = 250)
    {
        Form.SetBounds(0, 0, Width + 100, Height + 100);
        List = new FXLinearStringsList(&Form);
        List->SetParent(&Form);
        List->SetBounds(0, 0, Width, Height);
        // The handlers capture this, so a scene has to stay at the address where it was built.
        List->OnItemSelect = [this](Platform::TComponent*) { Events.push_back("select"); };
        List->OnItemClick = [this](Platform::TComponent*) { Events.push_back("click"); };
        List->OnItemDoubleClick = [this](Platform::TComponent*) { Events.push_back("double"); };
        Form.HandleNeeded();
    }

    /// Items named "0", "1", ...
    void Fill(int Count)
    {
        QStringList items;
        for (int i = 0; i < Count; ++i)
            items << QString::number(i);
        List->SetItems(items);
    }

    // Uses the display rectangle, which takes scrolling into account, so the point can be clicked
    // as it is. In an unscrolled default scene item 1 spans 0 to 338 and 48 to 88, which gives
    // (169, 68).
    QPoint Centre(int Index) const
    {
        const TRect r = List->ItemDisplayRect(Index);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    TForm Form{nullptr};
    FXLinearStringsList* List;
    std::vector<std::string> Events;
};

/// A flow list of plain items.
struct TFlowScene {
    TFlowScene(int Width, int Count)
    {
        Form.SetBounds(0, 0, Width + 100, 700);
        List = new FXCustomLinearDrawList(&Form);
        List->SetParent(&Form);
        List->SetBounds(0, 0, Width, 600);
        // Item size and spacing keep their defaults, which the tests below count on: 150 by 100
        // with gaps of 8.
        List->SetItemCount(Count);
        Form.HandleNeeded();
    }

    TForm Form{nullptr};
    FXCustomLinearDrawList* List;
};

// Builds the event the way Qt reports it: a move names no button, a press or double click names
// the left one and also holds it, and a release names it but no longer holds it. sendEvent
// delivers at once, so the effects can be checked straight after the call.
void SendMouse(FXWindowsControl& control, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const bool move = type == QEvent::MouseMove;
    const Qt::MouseButton button = move ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || move ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, control.Handle()->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(control.Handle(), &event);
}

/// Moves the pointer onto the point and clicks there.
void ClickAt(FXWindowsControl& control, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    SendMouse(control, QEvent::MouseMove, at, modifiers);
    SendMouse(control, QEvent::MouseButtonPress, at, modifiers);
    SendMouse(control, QEvent::MouseButtonRelease, at, modifiers);
}

// Sends the press alone; no release follows it.
void SendKey(FXWindowsControl& control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(control.Handle(), &press);
}

/// One notch of the wheel: away from the user (up) or toward the user (down).
void SendWheel(FXWindowsControl& control, bool down, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint at(20, 20);
    // Qt counts wheel angles in eighths of a degree, so 120 is one notch of 15 degrees, and a
    // negative value turns toward the user. The pixel delta stays empty, which leaves the angle as
    // the only measure of distance.
    QWheelEvent event(at, control.Handle()->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(control.Handle(), &event);
}

TColor PixelAt(FXWindowsControl& control, QPoint at)
{
    return Platform::FromQColor(control.FrontBuffer().Image().pixelColor(at));
}

/// The user's wheel setting in the registry store; an empty text removes it.
void SetWheelLines(const QString& value)
{
    Platform::TRegistry registry;
    registry.SetRootKey(Platform::HKEY_CURRENT_USER);
    // A failed ASSERT leaves only this helper; the calling test carries on with the setting
    // unchanged.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Control Panel\\Desktop"), true));
    if (value.isEmpty())
        registry.DeleteValue(QStringLiteral("WheelScrollLines"));
    else
        registry.WriteString(QStringLiteral("WheelScrollLines"), value);
}

// Keeps a wheel setting for one scope. The destructor removes the value, so the tests that count
// on the default of 3 lines find nothing stored.
struct TWheelSetting {
    explicit TWheelSetting(const QString& value) { SetWheelLines(value); }
    ~TWheelSetting() { SetWheelLines(QString()); }
};

std::vector<int> Lefts(FXDrawList& list, std::initializer_list<int> indexes)
{
    std::vector<int> lefts;
    for (const int i : indexes)
        lefts.push_back(list.ItemRect(i).Left);
    return lefts;
}

} // namespace

TEST(Lists, NewListsStartEmptyWithHiddenBars)
{
    TForm form(nullptr);
    // Both lists live on the stack and are declared after their owner, so they are destroyed
    // before the form.
    FXDrawList list(&form);
    EXPECT_EQ(list.Width(), 350);
    EXPECT_EQ(list.Height(), 250);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.VertScrollbar().Max(), 0);
    EXPECT_FALSE(list.VertScrollbar().Visible());
    EXPECT_FALSE(list.HorzScrollbar().Visible());
    EXPECT_EQ(list.HorzScrollbar().Orientation(), FXOrientation::Horizontal);
    EXPECT_EQ(list.HorzScrollbar().Tag(), 1);

    FXLinearStringsList strings(&form);
    EXPECT_TRUE(strings.FullLine());
    EXPECT_EQ(strings.ItemHeight(), 40);
}

TEST(Lists, FullLineItemsStackOneARowAcrossTheClientArea)
{
    TScene scene;
    scene.List->SetSpacingRow(8);
    scene.Fill(3);
    // Three rows end at 136 and need no bar, yet the items still stop 12 pixels short of the right
    // edge.
    const int clientWidth = 350 - BarThickness;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.List->ItemRect(i), (TRect{0, 48 * i, clientWidth, 48 * i + 40})) << "item " << i;
    }
}

TEST(Lists, FlowRowsSpreadTheirFreeRoomByTheJustification)
{
    // A 450-wide list leaves 438 pixels beside its bar: (438 + 8) div 158 = 2 items a row, 130 free.
    struct Case {
        FXContentJustify Justify;
        std::vector<int> Lefts; // of the first two items
        int Width;
    };
    // Two items and their gap take 150 + 8 + 150 = 308 of the 438 pixels, which leaves the 130.
    // Center starts at 130 div 2 = 65. SpaceBetween puts all of it in the middle: 150 + 8 + 130 =
    // 288. SpaceAround has 43 outside and 44 between, so 43 + 150 + 8 + 44 = 245, while
    // SpaceEvenly uses 43 each time and ends at 244. Stretch widens each item to 150 + 65 = 215.
    const Case cases[] = {
        {FXContentJustify::Start, {0, 158}, 150},
        {FXContentJustify::Center, {65, 223}, 150},
        {FXContentJustify::SpaceBetween, {0, 288}, 150},
        {FXContentJustify::SpaceAround, {43, 245}, 150}, // 130 div 3 outside, the rest between
        {FXContentJustify::SpaceEvenly, {43, 244}, 150},
        {FXContentJustify::Ending, {130, 288}, 150},
        {FXContentJustify::Stretch, {0, 223}, 215}, // each item takes half the free room
    };
    for (const Case& c : cases) {
        TFlowScene scene(450, 3);
        scene.List->SetJustifyContent(c.Justify);
        EXPECT_EQ(Lefts(*scene.List, {0, 1}), c.Lefts) << "justify " << static_cast<int>(c.Justify);
        EXPECT_EQ(scene.List->ItemRect(0).Width(), c.Width);
        EXPECT_EQ(scene.List->ActualSize().x(), c.Width);
        EXPECT_EQ(scene.List->ItemRect(2).Top, 108) << "the third item opens the second row";
        // The second row holds a single item but is laid out with the same offsets as a full one;
        // it is not justified by its own free room.
        EXPECT_EQ(scene.List->ItemRect(2).Left, c.Lefts[0]);
    }
}

TEST(Lists, HorizontalFlowFillsColumns)
{
    TFlowScene scene(450, 7);
    scene.List->SetOrientation(FXOrientation::Horizontal);
    // 588 pixels of client height: (588 + 8) div 108 = 5 items a column.
    EXPECT_EQ(scene.List->ItemRect(4), (TRect{0, 432, 150, 532}));
    // Indexes 0 to 4 fill the first column, the last at 4 * 108 = 432, so index 5 opens the second
    // one at 150 + 8 = 158.
    EXPECT_EQ(scene.List->ItemRect(5), (TRect{158, 0, 308, 100}));
}

TEST(Lists, WholeLineItemsInAClientAreaWithoutWidthStillStack)
{
    // The bar's strip takes the whole width, 12 - 12 = 0. A row must still hold one item, or the
    // rows could not advance by 48.
    TScene scene(BarThickness, 250);
    scene.Fill(3);
    EXPECT_EQ(scene.List->GetClientRect().Width(), 0);
    EXPECT_EQ(scene.List->ItemRect(1).Top, 48);
    EXPECT_EQ(scene.List->ItemRect(2).Top, 96);
}

TEST(Lists, ClickingSelectsAndEmptySpaceDeselectsOnlyWhenAllowed)
{
    for (const bool canDeselect : {false, true}) {
        TScene scene;
        scene.Fill(3);
        scene.List->SetCanDeselect(canDeselect);
        ClickAt(*scene.List, scene.Centre(1));
        EXPECT_EQ(scene.List->ItemIndex(), 1);
        EXPECT_EQ(scene.List->GetSelectedItems(), std::vector<int>{1});
        // The order matters: the selection has already changed when the click is reported.
        EXPECT_EQ(scene.Events, (std::vector<std::string>{"select", "click"}));

        // Three rows end at 2 * 48 + 40 = 136, so y = 200 hits no item.
        ClickAt(*scene.List, QPoint(100, 200));
        EXPECT_EQ(scene.List->ItemIndex(), canDeselect ? -1 : 1) << "deselect " << canDeselect;
        EXPECT_EQ(scene.List->SelectedItemCount(), canDeselect ? 0 : 1);
    }
}

TEST(Lists, DoubleClickOnTheCurrentItemReportsIt)
{
    TScene scene;
    scene.Fill(3);
    ClickAt(*scene.List, scene.Centre(2));
    // Drops the select and click of the first press, so that only the double click's own events
    // remain. The release that follows it must not add another click.
    scene.Events.clear();
    SendMouse(*scene.List, QEvent::MouseButtonDblClick, scene.Centre(2));
    SendMouse(*scene.List, QEvent::MouseButtonRelease, scene.Centre(2));
    EXPECT_EQ(scene.Events, std::vector<std::string>{"double"});
}

TEST(Lists, CtrlTogglesShiftExtendsOverVisibleItemsCtrlASelectsAll)
{
    TScene scene;
    scene.Fill(6);
    scene.List->SetMultiSelect(true);
    // A hidden item takes no room, so the five visible rows end at 232 and all of them can be
    // clicked without scrolling.
    scene.List->SetItemVisible(3, false);

    ClickAt(*scene.List, scene.Centre(1));
    // The plain click on item 1 sets the start of the range, and Shift runs from there to item 4.
    ClickAt(*scene.List, scene.Centre(4), Qt::ShiftModifier);
    EXPECT_EQ(scene.List->GetSelectedItems(), (std::vector<int>{1, 2, 4})) << "the hidden item stays out";
    EXPECT_EQ(scene.List->ItemIndex(), 4);

    // Ctrl on a selected item takes it out and leaves the others alone; on an unselected one, as
    // with item 5 next, it adds the item and makes it current.
    ClickAt(*scene.List, scene.Centre(2), Qt::ControlModifier);
    EXPECT_EQ(scene.List->GetSelectedItems(), (std::vector<int>{1, 4}));
    ClickAt(*scene.List, scene.Centre(5), Qt::ControlModifier);
    EXPECT_EQ(scene.List->GetSelectedItems(), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(scene.List->ItemIndex(), 5);

    SendKey(*scene.List, Qt::Key_A, Qt::ControlModifier);
    // All six count here, the hidden item 3 included, unlike in the Shift range above.
    EXPECT_EQ(scene.List->SelectedItemCount(), 6);
    EXPECT_EQ(scene.List->ItemIndex(), 5);

    ClickAt(*scene.List, scene.Centre(0));
    EXPECT_EQ(scene.List->GetSelectedItems(), std::vector<int>{0}) << "a plain click selects one";
}

TEST(Lists, WithoutMultiSelectModifiersSelectOneItem)
{
    TScene scene;
    scene.Fill(4);
    // Each click replaces the selection whatever key is held, so only the last one, item 3,
    // remains.
    ClickAt(*scene.List, scene.Centre(0));
    ClickAt(*scene.List, scene.Centre(2), Qt::ShiftModifier);
    ClickAt(*scene.List, scene.Centre(3), Qt::ControlModifier);
    EXPECT_EQ(scene.List->GetSelectedItems(), std::vector<int>{3});
    SendKey(*scene.List, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(scene.List->SelectedItemCount(), 1);
}

// Up and Left step back, Down and Right step forward, and neither wraps round at the ends. With
// Shift and multi-select, stepping away adds the item reached, and stepping back drops the one
// being left: from 0, Down gives {0, 1} and Up gives {0} again.
TEST(Lists, ArrowKeysMoveOverVisibleItems)
{
    struct Case {
        const char* Sentence;
        int Start;
        std::vector<int> Keys;
        Qt::KeyboardModifiers Modifiers;
        bool MultiSelect;
        int Current;
        std::vector<int> Selected;
    };
    // Item 2 is hidden in every case.
    const Case cases[] = {
        {"down from no item picks the first", -1, {Qt::Key_Down}, Qt::NoModifier, false, 0, {0}},
        {"up from no item does nothing", -1, {Qt::Key_Up}, Qt::NoModifier, false, -1, {}},
        {"down skips the hidden item", 1, {Qt::Key_Down}, Qt::NoModifier, false, 3, {3}},
        {"left skips it too", 3, {Qt::Key_Left}, Qt::NoModifier, false, 1, {1}},
        {"up at the first item stays", 0, {Qt::Key_Up}, Qt::NoModifier, false, 0, {0}},
        {"right at the last item stays", 4, {Qt::Key_Right}, Qt::NoModifier, false, 4, {4}},
        {"shift extends with multi-select", 0, {Qt::Key_Down, Qt::Key_Down}, Qt::ShiftModifier, true, 3, {0, 1, 3}},
        {"shift back deselects the item left", 0, {Qt::Key_Down, Qt::Key_Up}, Qt::ShiftModifier, true, 0, {0}},
        {"shift without multi-select moves", 0, {Qt::Key_Down}, Qt::ShiftModifier, false, 1, {1}},
    };
    for (const Case& c : cases) {
        TScene scene;
        scene.Fill(5);
        scene.List->SetItemVisible(2, false);
        scene.List->SetMultiSelect(c.MultiSelect);
        // Setting the index also selects that item, which is why the cases that stay put still
        // expect a selection. -1 is accepted and means no current item.
        scene.List->SetItemIndex(c.Start);
        for (const int key : c.Keys)
            SendKey(*scene.List, key, c.Modifiers);
        EXPECT_EQ(scene.List->ItemIndex(), c.Current) << c.Sentence;
        EXPECT_EQ(scene.List->GetSelectedItems(), c.Selected) << c.Sentence;
    }
}

TEST(Lists, KeysScrollTheCurrentItemIntoView)
{
    TScene scene;
    scene.Fill(20);
    // Five rows of 48 fit the 238-pixel client area; the sixth ends at 280.
    scene.List->SetItemIndex(4);
    EXPECT_EQ(scene.List->VertScrollbar().Position(), 0);
    SendKey(*scene.List, Qt::Key_Down);
    EXPECT_EQ(scene.List->ItemIndex(), 5);
    // Scrolls only as far as needed: item 5 spans 240 to 280, and moving by 42 shows it at 198 to
    // 238, flush with the bottom of the client area.
    EXPECT_EQ(scene.List->VertScrollbar().Position(), 280 - 238);
    EXPECT_EQ(scene.List->ItemDisplayRect(5).Bottom, 238);

    // Setting the index from code scrolls as well, but raises no select event.
    scene.List->SetItemIndex(0);
    EXPECT_EQ(scene.List->VertScrollbar().Position(), 0);
    EXPECT_EQ(scene.Events, std::vector<std::string>{"select"}) << "only the key press reports";
}

TEST(Lists, HidingItemsDropsTheirSelectionAndTheCurrentItem)
{
    TScene scene;
    scene.Fill(4);
    scene.List->SetMultiSelect(true);
    scene.List->SelectAll();
    EXPECT_EQ(scene.List->ItemIndex(), 3);
    // The current item is dropped to -1 rather than passed to a neighbour.
    scene.List->SetItemVisible(3, false);
    EXPECT_EQ(scene.List->ItemIndex(), -1);
    EXPECT_EQ(scene.List->GetSelectedItems(), (std::vector<int>{0, 1, 2}));

    // Indexes 99 and -5 lie outside the four items and are skipped, while 0 and 1 in the same call
    // still take effect.
    scene.List->SetVisibility({0, 1, 99, -5}, false);
    EXPECT_EQ(scene.List->GetSelectedItems(), std::vector<int>{2});
    EXPECT_EQ(scene.List->ItemRect(2).Top, 0) << "the visible item moves up";

    scene.List->ClearHidden();
    EXPECT_TRUE(scene.List->ItemVisible(0));
    EXPECT_EQ(scene.List->ItemRect(3).Top, 144);
}

TEST(Lists, IndexesFromOutsideAreChecked)
{
    TScene scene;
    scene.Fill(3);
    scene.List->SetItemIndex(1);
    // 3 is the first index past the end. -1 is left out because SetItemIndex takes it as no item.
    for (const int index : {-2, 3, 1000}) {
        scene.List->SetItemIndex(index);
        scene.List->SetItemSelected(index, true);
        scene.List->SetItemVisible(index, false);
        EXPECT_FALSE(scene.List->ItemSelected(index)) << index;
        EXPECT_FALSE(scene.List->ItemVisible(index)) << index;
        EXPECT_FALSE(scene.List->ItemInBounds(index)) << index;
        EXPECT_TRUE(scene.List->ItemRect(index).IsEmpty()) << index;
        EXPECT_TRUE(scene.List->ItemDisplayRect(index).IsEmpty()) << index;
    }
    EXPECT_EQ(scene.List->ItemIndex(), 1);
    EXPECT_EQ(scene.List->GetSelectedItems(), std::vector<int>{1});
    // A negative count is ignored and does not empty the list.
    scene.List->SetItemCount(-1);
    EXPECT_EQ(scene.List->ItemCount(), 3);
}

TEST(Lists, NewItemCountEndsTheSelection)
{
    TScene scene;
    scene.Fill(3);
    ClickAt(*scene.List, scene.Centre(1));
    scene.Events.clear();
    // The pointer has not moved since the click, yet the hover index must be reset too, and losing
    // the selection is reported as one select event.
    scene.Fill(5);
    EXPECT_EQ(scene.List->ItemCount(), 5);
    EXPECT_EQ(scene.List->ItemIndex(), -1);
    EXPECT_EQ(scene.List->SelectedItemCount(), 0);
    EXPECT_EQ(scene.List->ItemIndexHover(), -1);
    EXPECT_EQ(scene.Events, std::vector<std::string>{"select"});
}

TEST(Lists, ItemTextSplitsAtEveryKindOfLineBreak)
{
    TScene scene;
    // A \r\n pair counts as one break, and the break at the end opens no fifth, empty item. An
    // empty text likewise gives no items rather than one blank one.
    scene.List->SetItemsText(QStringLiteral("one\r\ntwo\nthree\rfour\r\n"));
    EXPECT_EQ(scene.List->Items(), (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(scene.List->ItemCount(), 4);
    scene.List->SetItemsText(QString());
    EXPECT_EQ(scene.List->ItemCount(), 0);
}

TEST(Lists, ItemsShowTheirStateInTheAccentMix)
{
    TScene scene;
    scene.Fill(3);
    // SendMouse sends no enter event, so the list is told directly that the pointer is over it.
    scene.List->MouseEnter();
    ClickAt(*scene.List, scene.Centre(0));
    // Moving on to item 1 takes the hover off item 0, so each of the two shows a single state.
    SendMouse(*scene.List, QEvent::MouseMove, scene.Centre(1));
    EXPECT_EQ(scene.List->ItemIndexHover(), 1);
    scene.List->Redraw();

    const FXCompleteColorSet& colors = scene.List->DrawColors();
    const TColor base = colors.BackGroundInterior();
    // Off the text, near each item's right end.
    const auto pixel = [&](int index) { return PixelAt(*scene.List, QPoint(330, scene.Centre(index).y())); };
    EXPECT_EQ(pixel(0), BlendColors(base, colors.Accent(), 75)) << "selected";
    EXPECT_EQ(pixel(1), BlendColors(base, colors.Accent(), 35)) << "hovered";
    EXPECT_EQ(pixel(2), base);
    // The rows end at 136, so y = 200 lies below them and shows the background, not the interior
    // colour behind the items.
    EXPECT_EQ(PixelAt(*scene.List, QPoint(330, 200)), colors.BackGround()) << "the list below its items";

    scene.List->MouseLeave();
    EXPECT_EQ(scene.List->ItemIndexHover(), -1);
}

TEST(Lists, EmptyListShowsItsTextCentred)
{
    TScene scene;
    scene.List->SetNoItemsOutputText(QStringLiteral("Nothing here"));
    scene.List->Redraw();
    const QImage image = scene.List->FrontBuffer().Image();
    const TColor background = scene.List->DrawColors().BackGround();
    // The limits start inside out, so the first differing pixel sets all four of them. If there is
    // none, right stays at -1 and the assertion below stops the test.
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Platform::FromQColor(image.pixelColor(x, y)) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the text shows";
    const TRect area = scene.List->DrawRect();
    // Right is exclusive, so the last column is Right - 1. In an area from 0 to 338, ink from 100
    // to 237 would leave 100 pixels on each side.
    EXPECT_NEAR(left - area.Left, area.Right - 1 - right, 2);
    // The ink sits in its line box between ascent and descent, a few pixels off the box's middle.
    EXPECT_NEAR(top - area.Top, area.Bottom - 1 - bottom, 6);
}

TEST(Lists, BarsShowOnlyWhileTheContentOverflows)
{
    TScene scene;
    scene.Fill(3);
    EXPECT_FALSE(scene.List->VertScrollbar().Visible());
    scene.Fill(10);
    // 10 rows end at 472 in a list 250 high: 222 beyond, plus the 100 of room past the end.
    EXPECT_EQ(scene.List->VertScrollbar().Max(), 472 - 250 + 100);
    EXPECT_TRUE(scene.List->VertScrollbar().Visible());
    EXPECT_EQ(scene.List->VertScrollbar().BoundsRect(), (TRect{350 - BarThickness, 0, 350, 250}));
    EXPECT_FALSE(scene.List->HorzScrollbar().Visible());

    // The 100 pixels of extra room are added only when there is something to scroll.
    scene.Fill(0);
    EXPECT_EQ(scene.List->VertScrollbar().Max(), 0) << "an emptied list needs no bar";
    EXPECT_FALSE(scene.List->VertScrollbar().Visible());
}

// Notches that arrive during a glide add up: 3 * 3 * 25 = 225. With 6 items the range is only 130,
// so the sum stops there.
TEST(Lists, ThreeWheelNotchesScrollSmoothlyByTheirSum)
{
    struct Case {
        const char* Sentence;
        int Items;
        Qt::KeyboardModifiers Modifiers;
        std::int64_t Vertical;
    };
    const Case cases[] = {
        {"three lines of 25 pixels a notch", 20, Qt::NoModifier, 225},
        {"clamped to the range", 6, Qt::NoModifier, 280 - 250 + 100},
        {"with Ctrl the list leaves the wheel alone", 20, Qt::ControlModifier, 0},
    };
    for (const Case& c : cases) {
        TScene scene;
        scene.Fill(c.Items);
        for (int notch = 0; notch < 3; ++notch)
            SendWheel(*scene.List, true, c.Modifiers);
        FXScrollbar& bar = scene.List->VertScrollbar();
        bool between = false;
        EXPECT_TRUE(ProcessUntil([&] {
            // Remembers whether the bar was ever seen strictly between start and goal, which a
            // single jump would never show.
            between = between || (bar.Position() > 0 && bar.Position() < c.Vertical);
            return bar.Position() == c.Vertical;
        })) << c.Sentence << ": " << bar.Position();
        // Gives a glide that overshoots time to show itself. In the Ctrl case the wait above ends
        // at once, as the position is already 0, so this is the real check.
        ProcessFor(std::chrono::milliseconds(100));
        EXPECT_EQ(bar.Position(), c.Vertical) << c.Sentence;
        EXPECT_TRUE(between || c.Vertical == 0) << c.Sentence << ": the list glides, it does not jump";
    }
}

TEST(Lists, WheelFollowsTheUsersSetting)
{
    struct Case {
        QString Stored;
        std::int64_t Position;
    };
    // A notch moves 25 pixels a line. Twenty rows end at 19 * 48 + 40 = 952, so the range is 802.
    // The largest setting times 25 does not fit in 32 bits and must still end at 802.
    const Case cases[] = {
        {QStringLiteral("1"), 25},
        {QStringLiteral("5"), 125},
        {QStringLiteral("-1"), 238}, // a page: the client area's height
        {QStringLiteral("many"), 75}, // unreadable: the default of 3 lines
        {QStringLiteral("2147483647"), 952 - 250 + 100}, // as far as the range goes
    };
    for (const Case& c : cases) {
        // Declared before the scene, so the setting is in place when the list is created and
        // outlasts it.
        const TWheelSetting setting(c.Stored);
        TScene scene;
        scene.Fill(20);
        SendWheel(*scene.List, true);
        FXScrollbar& bar = scene.List->VertScrollbar();
        EXPECT_TRUE(ProcessUntil([&] { return bar.Position() == c.Position; })) << c.Stored.toStdString() << ": " << bar.Position();
    }
}

TEST(Lists, TheUserTakingTheBarEndsTheWheelScroll)
{
    TScene scene;
    scene.Fill(20);
    FXScrollbar& bar = scene.List->VertScrollbar();
    for (int notch = 0; notch < 3; ++notch)
        SendWheel(*scene.List, true);
    // The key code is 0, so the bar can recognise the plus only by its text.
    QKeyEvent plus(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("+"));
    QCoreApplication::sendEvent(bar.Handle(), &plus);
    const std::int64_t taken = bar.Position();
    // The event loop has not been run since the notches, so the glide toward 225 cannot be
    // finished yet. The wait that follows would carry it on if the key press had not ended it.
    EXPECT_LT(taken, 225);
    ProcessFor(std::chrono::milliseconds(300));
    EXPECT_EQ(bar.Position(), taken);
}

TEST(Lists, ShiftWheelScrollsSideways)
{
    TFlowScene scene(300, 3);
    // Items 500 wide overflow the 300-wide list and give the horizontal bar a range.
    scene.List->SetItemWidth(500);
    // With a shorter range the scroll would be clamped before a full notch of 3 * 25 = 75.
    ASSERT_GT(scene.List->HorzScrollbar().Max(), 75);
    SendWheel(*scene.List, true, Qt::ShiftModifier);
    EXPECT_TRUE(ProcessUntil([&] { return scene.List->HorzScrollbar().Position() == 75; }));
    EXPECT_EQ(scene.List->VertScrollbar().Position(), 0);
}

TEST(Lists, FreeingAListWhileItScrollsIsSafe)
{
    TScene scene;
    scene.Fill(20);
    SendWheel(*scene.List, true);
    ProcessFor(std::chrono::milliseconds(50));
    // Deletes the list in mid-glide; scene.List dangles from here on. There is nothing to compare:
    // running the loop again must simply not reach the freed list through a pending scroll step.
    delete scene.List;
    ProcessFor(std::chrono::milliseconds(100));
}
