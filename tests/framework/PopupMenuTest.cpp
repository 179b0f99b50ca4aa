/*
 * Shows popup menus in real windows, feeds them synthetic events and checks geometry, key and
 * mouse handling, painted pixels and streaming. A typical test builds a menu with MakeMenu, sets
 * its options, shows it with Open, sends input through PressKey, Mouse or ClickItem, and reads
 * back state or a picture from Paint. Root menu and submenus each have their own form and surface,
 * so input has to go to the level meant to receive it. Open returns once the size has settled, so
 * a test that watches the growth calls PopupAtPoint itself. The list and stream tests work on
 * items alone and open no window.
 */
#include "Vantrel.PopupMenu.h"

#include "Bitmap.h"
#include "EventLoop.h"
#include "Exception.h"
#include "Form.h"
#include "ScreenCapture.h"
#include "Vantrel.BlurMaterial.h"
#include "Vantrel.ThemeManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vantrel;
using Platform::TColor;
using Platform::TPoint;
using Platform::TRect;

namespace {

constexpr TColor KeyColor = 0xFF0083;

/// A menu of plain items with the given texts ("-" for separators), opening without animation.
std::unique_ptr<FXPopupMenu> MakeMenu(const std::vector<QString>& Texts)
{
    // Created without an owner, so the returned pointer alone frees the menu.
    auto menu = std::make_unique<FXPopupMenu>(nullptr);
    // Tests about growing set another type after this call; the others can measure the final size
    // straight away.
    menu->SetAnimationType(FXAnimateSelection::Instant);
    for (const QString& text : Texts)
        menu->Items().AddNew()->SetText(text);
    return menu;
}

/// Opens the menu at point and waits until its window shows at its natural size.
void Open(FXPopupMenu& Menu, TPoint Point)
{
    Menu.PopupAtPoint(Point);
    // A failed ASSERT leaves only Open, not the calling test, which then carries on with a closed
    // or unfinished menu and may report further failures.
    ASSERT_TRUE(Menu.IsOpen());
    ASSERT_TRUE(ProcessUntil([&] { return !Menu.Animating(); }));
    // Events still queued when the animation ends are delivered here, so callers can read the
    // form's bounds directly.
    QCoreApplication::processEvents();
}

// The key goes straight to the form of the given level, so no keyboard focus is needed, and it has
// been handled by the time this returns. No release event follows.
void PressKey(FXPopupComponent& Level, int Key)
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(Level.Form()->Handle(), &press);
}

void Mouse(FXPopupComponent& Level, QEvent::Type Type, QPoint At)
{
    // A move carries no button, and only a press lists the left button as held: in Qt the held
    // buttons of a release no longer include the one let go.
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QWidget* surface = Level.Surface()->Handle();
    QMouseEvent event(Type, At, surface->mapToGlobal(At), button, Type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
}

/// Moves over item index of the level and clicks it.
void ClickItem(FXPopupComponent& Level, int Index)
{
    // Item bounds are in the coordinates of the surface, the same ones Mouse sends, so the centre
    // needs no conversion.
    const QPoint at = Level.GetMenuItem(Index)->Bounds().ToQRect().center();
    Mouse(Level, QEvent::MouseMove, at);
    Mouse(Level, QEvent::MouseButtonPress, at);
    Mouse(Level, QEvent::MouseButtonRelease, at);
}

// Redraws first, so the image shows the present hover, press and option state rather than whatever
// was painted last.
QImage Paint(FXPopupComponent& Level)
{
    Level.Surface()->Redraw();
    return Level.Surface()->FrontBuffer().Image();
}

/// The first column left of which row y shows only the background, from x = 2 (the outline lies
/// left of that); -1 for a row of background only.
int FirstInkColumn(const QImage& Image, int Y, QColor Background)
{
    // Two columns are left out on the right as well, so the outline on that side is not taken for
    // ink.
    for (int x = 2; x < Image.width() - 2; ++x)
        if (Image.pixelColor(x, Y) != Background)
            return x;
    return -1;
}

/// The leftmost ink over the middle band of an item's row.
int TextLeft(FXPopupComponent& Level, int Index)
{
    const QImage image = Paint(Level);
    const TRect bounds = Level.GetMenuItem(Index)->Bounds();
    // Row 2 lies between the outline and the first item, which starts at 5, so this pixel is bare
    // background. Colours are compared exactly, so the item measured must not be highlighted: its
    // fill would count as ink.
    const QColor background = image.pixelColor(image.width() / 2, 2);
    // An item without ink yields the image width, which fails an upper limit instead of passing
    // for column 0.
    int left = image.width();
    // Eight rows are skipped at either end to stay clear of the item's edges: item 1, from 40 to
    // 75, is scanned over rows 48 to 66.
    for (int y = bounds.Top + 8; y < bounds.Bottom - 8; ++y) {
        const int x = FirstInkColumn(image, y, background);
        if (x >= 0)
            left = std::min(left, x);
    }
    return left;
}

} // namespace

TEST(FXPopupMenu, PlainItemsAre35HighWithFivePixelsAboveAndBelow)
{
    auto menu = MakeMenu({QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("Close")});
    Open(*menu, TPoint(40, 30));
    // Three items of 35 with 5 above and 5 below: 3 * 35 + 10 = 115.
    EXPECT_EQ(menu->NormalHeight(), 115);
    EXPECT_EQ(menu->Form()->Height(), 115);
    EXPECT_EQ(menu->Form()->Width(), 215) << "short texts keep the least width";
    EXPECT_EQ(menu->Form()->Left(), 40);
    EXPECT_EQ(menu->Form()->Top(), 30);
    EXPECT_EQ(menu->Form()->Caption(), QStringLiteral("Popup Menu"));
    for (int i = 0; i < 3; ++i) {
        // The tops are 5, 40 and 75, so the items touch without a gap.
        EXPECT_EQ(menu->GetMenuItem(i)->Bounds().Top, 5 + 35 * i);
        EXPECT_EQ(menu->GetMenuItem(i)->Bounds().Height(), 35);
    }
    // Item 1 is measured because keys start from item 0 in a newly opened menu, and a highlight
    // there would disturb the scan.
    const int left = TextLeft(*menu, 1);
    EXPECT_GE(left, 20) << "text starts 20 pixels in";
    // The slack of two pixels allows for the blank strip a letter may have before its first ink.
    EXPECT_LE(left, 22);
}

TEST(FXPopupMenu, TheWindowShowsABlurredScreenshotUnlessTheMenuIsFlat)
{
    struct Case {
        bool Flat;
        FXBlurVersion Version;
    };
    for (const Case c : {Case{false, FXBlurVersion::Screenshot}, Case{true, FXBlurVersion::None}}) {
        SCOPED_TRACE(c.Flat ? "flat" : "glass");
        auto menu = MakeMenu({QStringLiteral("One")});
        // Set on the root alone. The submenu is given no setting of its own, so the version it
        // shows below has to come from the root.
        menu->SetFlatMenu(c.Flat);
        FXPopupItem* sub = menu->GetMenuItem(0);
        sub->Items().AddNew()->SetText(QStringLiteral("Two"));
        Open(*menu, TPoint(0, 0));
        EXPECT_EQ(menu->Surface()->Version(), c.Version);
        EXPECT_EQ(menu->Surface()->RefreshMode(), FXGlassRefreshMode::Manual);
        // No Down is needed first: the menu starts from item 0, so Right opens that item's
        // submenu.
        PressKey(*menu, Qt::Key_Right);
        ASSERT_TRUE(sub->IsOpen());
        EXPECT_EQ(sub->Surface()->Version(), c.Version) << "a submenu follows the root menu";
    }
}

TEST(FXPopupMenu, ACheckOrIconColumnMovesEveryTextBy35)
{
    struct Case {
        const char* Name;
        std::function<void(FXPopupMenu&)> Mark; // applied to the first item only
    };
    const Case cases[] = {
        {"one auto-check item", [](FXPopupMenu& m) { m.GetMenuItem(0)->SetAutoCheck(true); }},
        {"one checked item", [](FXPopupMenu& m) { m.GetMenuItem(0)->SetChecked(true); }},
        {"one radio item", [](FXPopupMenu& m) { m.GetMenuItem(0)->SetRadioItem(true); }},
        {"one icon, nothing checkable", [](FXPopupMenu& m) {
             // Choosing a glyph and switching the image on are separate calls, and the icon case
             // makes both.
             m.GetMenuItem(0)->Image().SetSelectSegoe(QString(QChar(0xE713)));
             m.GetMenuItem(0)->Image().SetEnabled(true);
         }},
    };
    auto plain = MakeMenu({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    Open(*plain, TPoint(10, 10));
    // Measured on an unmarked menu instead of written as a fixed number, so the font's own offset
    // cancels out in the comparisons below.
    const int plainLeft = TextLeft(*plain, 1);
    // Closed before the following menus open at the same point.
    plain->CloseMenu(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto menu = MakeMenu({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        c.Mark(*menu);
        Open(*menu, TPoint(10, 10));
        // If plain text starts at 20, this text has to start at 55, although only item 0 was
        // marked.
        EXPECT_EQ(TextLeft(*menu, 1), plainLeft + 35) << "the unmarked item moves too";
        menu->CloseMenu(false);
    }

    auto both = MakeMenu({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // Item 0 has both a check and an icon, yet item 1 moves by 35 and not by 70.
    both->GetMenuItem(0)->SetAutoCheck(true);
    both->GetMenuItem(0)->Image().SetSelectSegoe(QString(QChar(0xE713)));
    both->GetMenuItem(0)->Image().SetEnabled(true);
    Open(*both, TPoint(10, 10));
    EXPECT_EQ(TextLeft(*both, 1), plainLeft + 35) << "with a check column, an item without icon takes no icon column";
}

TEST(FXPopupMenu, TheWidestItemDecidesTheNaturalWidth)
{
    const QString longText = QStringLiteral("A rather long item text that needs a wide window to show in full");
    struct Case {
        const char* Name;
        std::vector<QString> Texts;
    };
    const Case cases[] = {
        {"widest first", {longText, QStringLiteral("Short")}},
        {"widest last", {QStringLiteral("Short"), longText}},
    };
    int widths[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].Name);
        auto menu = MakeMenu(cases[i].Texts);
        Open(*menu, TPoint(0, 0));
        widths[i] = menu->NormalWidth();
        // 215 is the least width, so a larger value shows that the text decided it.
        EXPECT_GT(widths[i], 215);
        EXPECT_EQ(menu->Form()->Width(), widths[i]);
    }
    // Both menus hold the same texts in opposite order, so a width taken from just the first or
    // just the last item would differ here.
    EXPECT_EQ(widths[0], widths[1]);
}

TEST(FXPopupMenu, UpAndDownStopAtTheEndsAndSkipSeparators)
{
    struct Case {
        const char* Name;
        std::vector<int> Keys;
        int Expected;
    };
    // The indexes are 0 One, 1 separator, 2 Two, 3 Three (disabled) and 4 Four. Keys start from 0,
    // so four Downs go 2, 3, 4, 4: the separator is passed over, the disabled item is not, and the
    // last step does not wrap round to the top.
    const Case cases[] = {
        {"up at the first item", {Qt::Key_Up}, 0},
        {"down over the separator", {Qt::Key_Down}, 2},
        {"down then up over the separator", {Qt::Key_Down, Qt::Key_Up}, 0},
        {"down at the last item", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 4},
        {"disabled items are stopped at", {Qt::Key_Down, Qt::Key_Down}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto menu = MakeMenu({QStringLiteral("One"), QStringLiteral("-"), QStringLiteral("Two"), QStringLiteral("Three"),
                              QStringLiteral("Four")});
        menu->GetMenuItem(3)->SetEnabled(false);
        Open(*menu, TPoint(0, 0));
        for (int key : c.Keys)
            PressKey(*menu, key);
        EXPECT_EQ(menu->HoverOver(), c.Expected);
    }
}

TEST(FXPopupMenu, RadioItemsUncheckTheirAdjacentGroupOnly)
{
    // Items: plain, radio A, radio B (checked), radio C, plain, radio D (checked).
    const auto makeGroup = [] {
        auto menu = MakeMenu({QStringLiteral("Plain"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("Plain 2"), QStringLiteral("D")});
        for (int i : {1, 2, 3, 5}) {
            menu->GetMenuItem(i)->SetRadioItem(true);
            menu->GetMenuItem(i)->SetAutoCheck(true);
        }
        // B is checked once all four are radio items. Checking D next does not clear it, because
        // the plain item 4 between them ends the group.
        menu->GetMenuItem(2)->SetChecked(true);
        menu->GetMenuItem(5)->SetChecked(true);
        menu->SetCloseOnCheck(false);
        return menu;
    };
    struct Case {
        const char* Name;
        int Clicked;
        std::vector<bool> Checked;
        int Checks; // OnCheck events
    };
    // Clicking C at 3 moves the check from B at 2 to C and raises one OnCheck. B and D are checked
    // already, so clicking them neither clears them nor raises the event.
    const Case cases[] = {
        {"a checked radio item stays checked, silently", 2, {false, false, true, false, false, true}, 0},
        {"an unchecked one takes the check from its group", 3, {false, false, false, true, false, true}, 1},
        {"a group is bounded by the first other item", 5, {false, false, true, false, false, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto menu = makeGroup();
        int checks = 0;
        // Attached after makeGroup has set its checks, so only the click can be counted. The item
        // that loses its check has no handler and adds nothing.
        menu->GetMenuItem(c.Clicked)->OnCheck = [&](Platform::TComponent*) { ++checks; };
        Open(*menu, TPoint(0, 0));
        ClickItem(*menu, c.Clicked);
        std::vector<bool> checked;
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            checked.push_back(menu->GetMenuItem(i)->Checked());
        EXPECT_EQ(checked, c.Checked);
        EXPECT_EQ(checks, c.Checks);
    }

    auto menu = makeGroup();
    // A was unchecked before, so its own state does not change, yet B loses its check. D keeps its
    // check because item 4 bounds the group.
    menu->GetMenuItem(1)->SetChecked(false);
    EXPECT_FALSE(menu->GetMenuItem(2)->Checked()) << "setting a radio item unchecks its neighbours for either value";
    EXPECT_TRUE(menu->GetMenuItem(5)->Checked());
}

TEST(FXPopupMenu, TheRootMenuDecidesWhetherRunningAnItemClosesIt)
{
    struct Case {
        const char* Name;
        bool AutoCheck;
        bool HasOnClick;
        bool CloseOnCheck, CloseOnExecute, CloseOnNoExecuteClick;
        bool StaysOpen;
    };
    // The kind of click picks the flag that decides. An item with a handler follows CloseOnExecute
    // even if it also toggles, as in the third case; one that toggles without a handler follows
    // CloseOnCheck; one that does neither follows CloseOnNoExecuteClick.
    const Case cases[] = {
        {"toggling without a handler, CloseOnCheck off", true, false, false, true, true, true},
        {"toggling without a handler, CloseOnCheck on", true, false, true, true, true, false},
        {"an item with a handler, CloseOnExecute on", true, true, false, true, true, false},
        {"an item with a handler, CloseOnExecute off", false, true, true, false, true, true},
        {"a plain item without handler", false, false, false, false, true, false},
        {"a plain item, CloseOnNoExecuteClick off", false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto menu = MakeMenu({QStringLiteral("Item")});
        FXPopupItem* item = menu->GetMenuItem(0);
        item->SetAutoCheck(c.AutoCheck);
        // An empty handler is enough, since what counts is that one is assigned.
        if (c.HasOnClick)
            item->OnClick = [](Platform::TComponent*) {};
        menu->SetCloseOnCheck(c.CloseOnCheck);
        menu->SetCloseOnExecute(c.CloseOnExecute);
        menu->SetCloseOnNoExecuteClick(c.CloseOnNoExecuteClick);
        Open(*menu, TPoint(0, 0));
        ClickItem(*menu, 0);
        EXPECT_EQ(menu->IsOpen(), c.StaysOpen);
        // The item starts unchecked and is clicked once, so it ends up checked exactly if it
        // toggles, whether or not the menu closed.
        EXPECT_EQ(item->Checked(), c.AutoCheck);
    }
}

TEST(FXPopupMenu, RunningAnItemTellsTheMenuFirstThenTheItem)
{
    auto menu = MakeMenu({QStringLiteral("Zero"), QStringLiteral("One"), QStringLiteral("Off")});
    menu->GetMenuItem(2)->SetEnabled(false);
    std::vector<std::string> events;
    menu->OnItemClick = [&](Platform::TComponent* Sender, FXPopupComponent* Item, int Index) {
        EXPECT_EQ(Sender, menu.get());
        events.push_back("menu " + Item->Text().toStdString() + " " + std::to_string(Index));
    };
    // The index is captured by value because the handler runs long after its turn of the loop,
    // when i is gone.
    for (int i = 0; i < 3; ++i)
        menu->GetMenuItem(i)->OnClick = [&, i](Platform::TComponent*) { events.push_back("item " + std::to_string(i)); };
    Open(*menu, TPoint(0, 0));
    // Down goes from item 0 to item 1, which Return then runs.
    PressKey(*menu, Qt::Key_Down);
    PressKey(*menu, Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<std::string>{"menu One 1", "item 1"}));
    EXPECT_FALSE(menu->IsOpen());

    events.clear();
    Open(*menu, TPoint(0, 0));
    // This pass relies on the reopened menu continuing from item 1, where the first one ended: one
    // Down then reaches the disabled item 2. Starting again from item 0 it would land on item 1,
    // which is enabled.
    PressKey(*menu, Qt::Key_Down);
    PressKey(*menu, Qt::Key_Space);
    EXPECT_TRUE(events.empty()) << "a disabled item reached with the keys does nothing";
    EXPECT_TRUE(menu->IsOpen());
    PressKey(*menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->IsOpen());
}

TEST(FXPopupMenu, AMenuThatDoesNotFitOpensAgainstItsDropPoint)
{
    const TRect desktop = Platform::ScreenArea(Platform::VirtualDesktopIndex);
    // The drop points below are derived from this area and would mean nothing if it were empty.
    ASSERT_FALSE(desktop.IsEmpty());
    struct Case {
        const char* Name;
        FXAnimateSelection Animation;
        TPoint Drop;
        bool Upwards;
        bool Leftwards;
    };
    // The menu is 215 by 115, so it cannot grow down from 20 pixels above the bottom, nor right
    // from 30 pixels before the right edge. It then ends at the drop point: with a bottom of 1080,
    // the drop is at 1060 and the top at 945.
    const Case cases[] = {
        {"near the bottom, growing", FXAnimateSelection::Linear, TPoint(100, desktop.Bottom - 20), true, false},
        {"near the bottom, squared", FXAnimateSelection::Square, TPoint(100, desktop.Bottom - 20), true, false},
        {"in the corner, at once", FXAnimateSelection::Instant, TPoint(desktop.Right - 30, desktop.Bottom - 20), true, true},
        {"room enough", FXAnimateSelection::Linear, TPoint(100, 100), false, false},
    };
    // The cursor lies elsewhere: the menu keeps to its own drop point.
    QCursor::setPos(desktop.Left + 5, desktop.Top + 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto menu = MakeMenu({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        // Replaces the Instant type from MakeMenu. Open waits for the animation, so each case is
        // measured at its full size.
        menu->SetAnimationType(c.Animation);
        std::vector<int> bottoms;
        Open(*menu, c.Drop);
        const Platform::TForm& form = *menu->Form();
        EXPECT_EQ(form.Height(), 115);
        EXPECT_EQ(form.Width(), 215);
        // The menu flips about the drop point and is not merely pushed up until it fits, which for
        // a bottom of 1080 would put the top at 965.
        EXPECT_EQ(form.Top(), c.Upwards ? c.Drop.y() - 115 : c.Drop.y());
        EXPECT_EQ(form.Left(), c.Leftwards ? c.Drop.x() - 215 : c.Drop.x());
    }
}

TEST(FXPopupMenu, GrowingUpwardsKeepsTheBottomAtTheDropPoint)
{
    const TRect desktop = Platform::ScreenArea(Platform::VirtualDesktopIndex);
    auto menu = MakeMenu({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    menu->SetAnimationType(FXAnimateSelection::Linear);
    const TPoint drop(100, desktop.Bottom - 20);
    // Open would wait until the menu has finished growing, and the sizes in between would be lost.
    menu->PopupAtPoint(drop);
    std::vector<std::pair<int, int>> steps; // (bottom, height)
    ASSERT_TRUE(ProcessUntil([&] {
        const Platform::TForm& form = *menu->Form();
        // The condition doubles as a sampler and keeps a step only when the height has changed.
        // Emptiness is tested first because back() on an empty vector is undefined.
        if (steps.empty() || steps.back().second != form.Height())
            steps.emplace_back(form.Top() + form.Height(), form.Height());
        return !menu->Animating();
    }));
    QCoreApplication::processEvents();
    // Added whether or not the height changed, so the settled window is judged along with the
    // steps.
    steps.emplace_back(menu->Form()->Top() + menu->Form()->Height(), menu->Form()->Height());
    // The top has to rise by as much as the height grows: at height 50 it lies 50 above the drop
    // point.
    for (const auto& [bottom, height] : steps)
        EXPECT_EQ(bottom, drop.y()) << "at height " << height;
    EXPECT_EQ(steps.back().second, 115);
}

TEST(FXPopupMenu, ARefusedPopupShowsNothingAndTellsNothing)
{
    auto menu = MakeMenu({QStringLiteral("One")});
    int popups = 0;
    TPoint asked;
    menu->OnPopup = [&](Platform::TComponent*) { ++popups; };
    // CanPopup arrives by reference, and setting it to false is the refusal. The point is kept to
    // show that the handler learns where the menu would open.
    menu->OnBeforePopup = [&](Platform::TComponent*, bool& CanPopup, TPoint Point) {
        asked = Point;
        CanPopup = false;
    };
    menu->Popup(12, 34);
    EXPECT_EQ(asked, TPoint(12, 34));
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(popups, 0);

    // With no handler the popup is allowed, and the same menu opens, so the refusal left no
    // lasting state.
    menu->OnBeforePopup = nullptr;
    menu->Popup(12, 34);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(popups, 1);
}

TEST(FXPopupMenu, SubmenusOpenBesideTheirItemAndCloseWithTheirLevel)
{
    auto menu = MakeMenu({QStringLiteral("File"), QStringLiteral("Recent")});
    FXPopupItem* recent = menu->GetMenuItem(1);
    FXPopupItem* first = recent->Items().AddNew();
    first->SetText(QStringLiteral("first.txt"));
    FXPopupItem* older = recent->Items().AddNew();
    older->SetText(QStringLiteral("Older"));
    older->Items().AddNew()->SetText(QStringLiteral("old.txt"));
    Open(*menu, TPoint(50, 60));

    Mouse(*menu, QEvent::MouseMove, recent->Bounds().ToQRect().center());
    ASSERT_TRUE(recent->IsOpen()) << "hovering an item with sub-items opens them";
    EXPECT_EQ(recent->ParentPopup(), menu.get());
    EXPECT_EQ(recent->ParentMenu(), menu.get());
    // The submenu overlaps its parent by 10 pixels and lines up with the top of item 1: 50 + 215 -
    // 10 = 255 across and 60 + 40 = 100 down.
    EXPECT_EQ(recent->DropPoint(), TPoint(50 + 215 - 10, 60 + 40));

    // Instant was set on the root alone, so the submenu gets time to finish in case it animates.
    ProcessUntil([&] { return !recent->Animating(); });
    QCoreApplication::processEvents();
    Mouse(*recent, QEvent::MouseMove, older->Bounds().ToQRect().center());
    ASSERT_TRUE(older->IsOpen());
    // This level was opened from recent, yet ParentMenu leads to the root and not to the level
    // directly above.
    EXPECT_EQ(older->ParentMenu(), menu.get());

    // The move goes to the root's surface while two levels are open below it, so closing recent
    // has to take older along.
    Mouse(*menu, QEvent::MouseMove, menu->GetMenuItem(0)->Bounds().ToQRect().center());
    EXPECT_FALSE(recent->IsOpen()) << "hovering another item closes the open submenu";
    EXPECT_FALSE(older->IsOpen()) << "and the levels below it";

    // The mouse left the highlight on item 0, so Down has to bring it back to item 1 before Right
    // can open the submenu.
    PressKey(*menu, Qt::Key_Down);
    PressKey(*menu, Qt::Key_Right);
    ASSERT_TRUE(recent->IsOpen());
    // Sent to the submenu, Left closes that one level and leaves its parent open.
    PressKey(*recent, Qt::Key_Left);
    EXPECT_FALSE(recent->IsOpen());
    EXPECT_TRUE(menu->IsOpen());
    PressKey(*menu, Qt::Key_Left);
    EXPECT_TRUE(menu->IsOpen()) << "Left does nothing on the root menu";

    // The highlight is still on item 1, so Right alone reopens the submenu.
    PressKey(*menu, Qt::Key_Right);
    ASSERT_TRUE(recent->IsOpen());
    // Unlike Left, this closes the level and its parent too.
    recent->CloseWindowsBackwards();
    EXPECT_FALSE(recent->IsOpen());
    EXPECT_FALSE(menu->IsOpen());
}

TEST(FXPopupMenu, RoundedCornersAreCutOutAndOutlinedInTheAccent)
{
    auto menu = MakeMenu({QStringLiteral("One"), QStringLiteral("Two")});
    menu->CustomColors().SetAccent(0x3050D0);
    // Light and dark colours are both given, so the picture does not hang on the active theme. The
    // set is enabled once it is complete.
    menu->CustomColors().SetLightBackGround(0xFFFFFF);
    menu->CustomColors().SetLightForeGround(0x000000);
    menu->CustomColors().SetDarkBackGround(0x000000);
    menu->CustomColors().SetDarkForeGround(0xFFFFFF);
    menu->CustomColors().SetEnabled(true);
    Open(*menu, TPoint(0, 0));
    const QImage image = Paint(*menu);
    const auto at = [&](int x, int y) { return Platform::FromQColor(image.pixelColor(x, y)); };
    const int w = image.width(), h = image.height();
    EXPECT_EQ(at(0, 0), KeyColor);
    EXPECT_EQ(at(w - 1, h - 1), KeyColor);
    // Three pixels in along the diagonal is still outside the curve, so a very small radius would
    // fail here.
    EXPECT_EQ(at(3, 3), KeyColor);
    EXPECT_EQ(at(0, h / 2), 0x3050D0u) << "the left edge is the accent outline";
    EXPECT_EQ(at(w / 2, 0), 0x3050D0u);

    menu->SetEnableBorder(false);
    const QImage plain = Paint(*menu);
    EXPECT_EQ(Platform::FromQColor(plain.pixelColor(0, h / 2)), KeyColor) << "without border the edge is cut out";
    // The border is still off, so the corner pixel now has to be covered by the background itself.
    menu->SetEnableRadius(false);
    const QImage square = Paint(*menu);
    EXPECT_NE(Platform::FromQColor(square.pixelColor(0, 0)), KeyColor);
}

TEST(FXPopupMenu, TheHoveredItemIsFilledAndPressingDarkensIt)
{
    auto menu = MakeMenu({QStringLiteral("One"), QStringLiteral("Two")});
    Open(*menu, TPoint(0, 0));
    const TRect second = menu->GetMenuItem(1)->Bounds();
    const QPoint probe(second.Left + 4, second.Top + 17); // inside the fill, left of the text
    Mouse(*menu, QEvent::MouseMove, probe);
    ASSERT_EQ(menu->HoverOver(), 1);
    const QColor hovered = Paint(*menu).pixelColor(probe);
    // No release follows, so the item stays pressed while it is painted and is not run.
    Mouse(*menu, QEvent::MouseButtonPress, probe);
    const QColor pressed = Paint(*menu).pixelColor(probe);
    // Taken at the same column and the same depth within the other row, so it serves as the
    // unfilled counterpart of the probe.
    const QColor away = Paint(*menu).pixelColor(probe.x(), menu->GetMenuItem(0)->Bounds().Top + 17);
    EXPECT_LT(hovered.lightness(), away.lightness());
    EXPECT_LT(pressed.lightness(), hovered.lightness()) << "the light theme fills more while pressed";
}

TEST(FXPopupItems, IndexesFromOutsideAreChecked)
{
    auto menu = MakeMenu({QStringLiteral("One"), QStringLiteral("Two")});
    struct Case {
        const char* Name;
        std::function<void()> Call;
    };
    // With two items only 0 and 1 are valid. 2 is the first index past the end, and -1 is what
    // IndexOf gives for a text it does not find. The lambdas delay each call until EXPECT_THROW
    // runs it.
    const Case cases[] = {
        {"item -1", [&] { menu->Items().Item(-1); }},
        {"item 2", [&] { menu->Items().Item(2); }},
        {"menu item 5", [&] { menu->GetMenuItem(5); }},
        {"delete 2", [&] { menu->Items().Delete(2, true); }},
        {"delete -1", [&] { menu->Items().Delete(-1, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(c.Call(), Platform::Exception);
    }
    // The refused deletes must leave the list as it was.
    EXPECT_EQ(menu->GetMenuItemCount(), 2);
}

TEST(FXPopupItems, ListOperations)
{
    auto menu = MakeMenu({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Two")});
    // Two items carry this text, and the lower index is returned.
    EXPECT_EQ(menu->Items().IndexOf(QStringLiteral("Two")), 1);
    EXPECT_EQ(menu->Items().IndexOf(QStringLiteral("two")), -1) << "texts compare exactly";
    EXPECT_EQ(menu->GetMenuItem(2)->MenuIndex(), 2);

    FXPopupItem* kept = menu->GetMenuItem(0);
    // Passing false keeps the item alive, which matters because kept is used again below.
    menu->Items().Delete(0, false);
    EXPECT_EQ(menu->GetMenuItemCount(), 2);
    EXPECT_EQ(kept->MenuIndex(), -1) << "removed without freeing: still owned, no longer listed";
    EXPECT_EQ(kept->Owner(), menu.get());

    menu->Items().Clear(false);
    EXPECT_EQ(menu->GetMenuItemCount(), 0) << "clearing without freeing empties the list";

    auto other = MakeMenu({});
    // Adding an item takes over its ownership as well, so from here on kept belongs to other.
    other->Items().Add(kept);
    EXPECT_EQ(kept->Owner(), other.get());
    EXPECT_EQ(kept->MenuIndex(), 0);
    FXPopupItem* moved = other->Items().AddNew();
    // Before this call other lists kept and moved while menu is empty; afterwards each lists one
    // item.
    menu->Items().Add(moved);
    EXPECT_EQ(other->GetMenuItemCount(), 1) << "an item moves from one list to the other";
    EXPECT_EQ(menu->GetMenuItemCount(), 1);

    // An item may go neither into its own list nor into the list of an item below it, since
    // ownership would then run in a circle.
    EXPECT_THROW(moved->Items().Add(moved), Platform::Exception);
    EXPECT_THROW(moved->Items().AddNew()->Items().Add(moved), Platform::Exception);

    FXPopupItem* separator = menu->Items().AddNew();
    separator->SetIsSeparator(false);
    EXPECT_FALSE(separator->IsSeparator());
    // Flag and text are tied: switching the flag on writes "-", the text MakeMenu uses for
    // separators.
    separator->SetIsSeparator(true);
    EXPECT_EQ(separator->Text(), QStringLiteral("-"));

    // Only moved and separator remain listed, hence 2.
    delete menu->Items().AddNew();
    EXPECT_EQ(menu->GetMenuItemCount(), 2) << "a freed item leaves its list";
}

TEST(FXPopupItems, ItemsGoToAStreamAndComeBackAsPopupItems)
{
    auto menu = MakeMenu({});
    FXPopupItem* source = menu->Items().AddNew();
    source->SetText(QStringLiteral("View"));
    source->SetShortCut(QStringLiteral("Ctrl+V"));
    source->SetHint(QStringLiteral("Shows things"));
    source->Image().SetSelectSegoe(QString(QChar(0xE890)));
    source->Image().SetEnabled(true);
    FXPopupItem* child = source->Items().AddNew();
    child->SetText(QStringLiteral("Large"));
    child->SetRadioItem(true);
    child->SetChecked(true);
    child->SetAutoCheck(true);
    FXPopupItem* hidden = source->Items().AddNew();
    hidden->SetText(QStringLiteral("Hidden"));
    hidden->SetVisible(false);
    hidden->SetEnabled(false);
    hidden->SetIsDefault(true);
    // A third level shows that sub-items are written and read recursively.
    hidden->Items().AddNew()->SetText(QStringLiteral("Deep"));
    QImage red(4, 3, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    // The bitmap is red and 4 x 3, the picture below blue and 2 x 5, so mixing up the two would
    // show in both size and colour.
    hidden->Image().SelectBitmap().SetImage(red);
    hidden->Image().SetIconType(FXIconType::BitMap);
    QImage blue(2, 5, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    Platform::TBitmap picture;
    picture.SetImage(blue);
    child->Image().SelectPicture().SetGraphic(&picture);
    child->Image().SetIconType(FXIconType::Image);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    source->SaveToStream(buffer);
    // Writing left the position at the end, and the same buffer is read next.
    buffer.seek(0);
    auto target = MakeMenu({});
    // A new item in another menu, so the values checked below can only come from the stream.
    FXPopupItem* copy = target->Items().AddNew();
    copy->LoadFromStream(buffer);

    EXPECT_EQ(copy->Text(), QStringLiteral("View"));
    EXPECT_EQ(copy->ShortCut(), QStringLiteral("Ctrl+V"));
    EXPECT_EQ(copy->Hint(), QStringLiteral("Shows things"));
    EXPECT_TRUE(copy->Image().Enabled());
    EXPECT_EQ(copy->Image().SelectSegoe(), QString(QChar(0xE890)));
    ASSERT_EQ(copy->GetMenuItemCount(), 2);
    FXPopupItem* large = copy->GetMenuItem(0);
    EXPECT_EQ(large->Text(), QStringLiteral("Large"));
    EXPECT_TRUE(large->RadioItem() && large->Checked() && large->AutoCheck());
    EXPECT_EQ(large->Image().IconType(), FXIconType::Image);
    const Platform::TGraphic* copiedPicture = large->Image().SelectPicture().Graphic();
    ASSERT_NE(copiedPicture, nullptr) << "an icon picture comes back";
    EXPECT_EQ(copiedPicture->ToImage().size(), QSize(2, 5));
    // In a 2 x 5 image this is the last pixel, so shifted or missing rows would show.
    EXPECT_EQ(copiedPicture->ToImage().pixelColor(1, 4), QColor(Qt::blue));
    FXPopupItem* copiedHidden = copy->GetMenuItem(1);
    EXPECT_FALSE(copiedHidden->Visible() || copiedHidden->Enabled());
    EXPECT_TRUE(copiedHidden->IsDefault());
    EXPECT_EQ(copiedHidden->Image().IconType(), FXIconType::BitMap);
    const QImage copiedBitmap = copiedHidden->Image().SelectBitmap().Image();
    EXPECT_EQ(copiedBitmap.size(), QSize(4, 3)) << "an icon bitmap comes back";
    EXPECT_EQ(copiedBitmap.pixelColor(3, 2), QColor(Qt::red));
    ASSERT_EQ(copiedHidden->GetMenuItemCount(), 1);
    EXPECT_EQ(copiedHidden->GetMenuItem(0)->Text(), QStringLiteral("Deep"));
    // A loaded sub-item is owned by the item that lists it, not by the menu at the top.
    EXPECT_EQ(copiedHidden->GetMenuItem(0)->Owner(), copiedHidden);
}

TEST(FXPopupItems, AStreamOfAnythingElseIsRefused)
{
    auto menu = MakeMenu({});
    FXPopupItem* item = menu->Items().AddNew();
    item->SetText(QStringLiteral("Parent"));
    item->Items().AddNew()->SetText(QStringLiteral("Child"));
    QBuffer good;
    good.open(QIODevice::ReadWrite);
    item->SaveToStream(good);
    const QByteArray bytes = good.data();

    QBuffer menuStream;
    menuStream.open(QIODevice::ReadWrite);
    menu->SaveToStream(menuStream);

    QByteArray otherClass = bytes;
    // The names are matched as two bytes per character, 11 characters making 22 bytes. The size is
    // passed because the text contains zero bytes, at which a plain C string would end. Both names
    // are equally long, so everything after them keeps its place.
    otherClass.replace(QByteArray("F\0X\0P\0o\0p\0u\0p\0I\0t\0e\0m\0", 22), QByteArray("F\0X\0P\0o\0p\0u\0p\0M\0e\0n\0u\0", 22));
    struct Case {
        const char* Name;
        QByteArray Data;
        QString Message;
    };
    // The first two cases fail at the signature. The one cut short keeps its beginning and loses 6
    // bytes at the end, so it fails during reading. The last two are well formed but name the
    // wrong class.
    const Case cases[] = {
        {"empty", QByteArray(), QStringLiteral("Invalid stream format")},
        {"no signature", QByteArray("not a stream at all"), QStringLiteral("Invalid stream format")},
        {"cut short", bytes.left(bytes.size() - 6), QStringLiteral("Stream read error")},
        {"a menu's stream", menuStream.data(), QStringLiteral("Cannot read a FXPopupMenu into a FXPopupItem")},
        {"another class among the sub-items", otherClass, QStringLiteral("Cannot read a FXPopupMenu into a FXPopupItem")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QBuffer buffer;
        buffer.setData(c.Data);
        buffer.open(QIODevice::ReadOnly);
        // A new target for each case, so whatever a failed load leaves behind cannot affect the
        // next one.
        FXPopupItem* target = menu->Items().AddNew();
        // EXPECT_THROW would check only the type, and here the message matters too.
        try {
            target->LoadFromStream(buffer);
            ADD_FAILURE() << "read without complaint";
        } catch (const Platform::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(FXPopupMenu, AControlsRightClickOpensItsMenuAtTheClickedPoint)
{
    Platform::TForm form(nullptr);
    form.SetBounds(100, 80, 300, 200);
    auto* control = new FXWindowsControl(&form);
    control->SetParent(&form);
    control->SetBounds(10, 10, 100, 50);
    auto menu = MakeMenu({QStringLiteral("Copy"), QStringLiteral("Paste")});
    control->SetPopupMenu(menu.get());
    form.Show();
    // Lets the window appear before points are mapped to the screen.
    QCoreApplication::processEvents();

    QWidget* widget = control->Handle();
    const QPoint at(20, 15);
    // Both halves of the click are sent, so the test does not depend on which of them opens the
    // menu.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
    ASSERT_TRUE(menu->IsOpen());
    // The clicked point is relative to the control, while DropPoint is in screen coordinates.
    EXPECT_EQ(menu->DropPoint(), control->ClientToScreen(at));
    form.Hide();
}
