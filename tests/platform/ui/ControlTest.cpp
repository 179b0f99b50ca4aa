/*
 * Checks how a control gets its bounds and font from its parent, and how constraints and resizing
 * behave. The alignment tests hang panels on a 200 x 100 container and compare rectangles; the
 * anchor tests resize that container and look where a shape ends up. No test asks for a layout:
 * setting an alignment, a margin, the visibility or the parent's size must have rearranged the
 * children by the time the setter returns.
 */
#include "Panel.h"
#include "Shape.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// A 200 x 100 container without bevels, so its whole client area takes children.
struct Container {
    TPanel Parent{nullptr};
    Container()
    {
        Parent.SetBevelOuter(TBevelCut::bvNone);
        Parent.SetBounds(0, 0, 200, 100);
    }
    TPanel* Child(TAlign align, const TRect& bounds)
    {
        auto* child = new TPanel(&Parent);
        // The bounds go in before the alignment because part of them survives it: a top panel
        // keeps its height, a left one its width, and the old position decides the stacking order
        // within a side.
        child->SetBoundsRect(bounds);
        child->SetParent(&Parent);
        child->SetAlign(align);
        return child;
    }
};

} // namespace

TEST(ControlAlign, AlignmentsTakeTheirSidesInTheClassLibraryOrder)
{
    Container c;
    // Created in the reverse of the order in which they are laid out.
    TPanel* client = c.Child(TAlign::alClient, Bounds(0, 0, 5, 5));
    TPanel* right = c.Child(TAlign::alRight, Bounds(0, 0, 40, 5));
    TPanel* left = c.Child(TAlign::alLeft, Bounds(0, 0, 30, 5));
    TPanel* bottom = c.Child(TAlign::alBottom, Bounds(0, 0, 5, 20));
    TPanel* top = c.Child(TAlign::alTop, Bounds(0, 0, 5, 10));

    // Top and bottom span the full width and leave 100 - 10 - 20 = 70 pixels of height; left and
    // right then take 30 and 40, so the client panel is 200 - 30 - 40 = 130 wide.
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 10));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 80, 200, 20));
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 10, 30, 70));
    EXPECT_EQ(right->BoundsRect(), Bounds(160, 10, 40, 70));
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 10, 130, 70));

    c.Parent.SetBounds(0, 0, 300, 150);
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 10, 230, 120));
    EXPECT_EQ(right->BoundsRect(), Bounds(260, 10, 40, 120));
}

TEST(ControlAlign, ControlsOfOneSideStackByTheirPosition)
{
    Container c;
    TPanel* first = c.Child(TAlign::alTop, Bounds(0, 0, 5, 10));
    TPanel* second = c.Child(TAlign::alTop, Bounds(0, 50, 5, 20));
    EXPECT_EQ(first->Top(), 0);
    EXPECT_EQ(second->Top(), 10) << "a control placed lower goes below";

    // -1 lies above the first panel's 0, so the order flips; realigning then pulls this panel to 0
    // and pushes the first down by 20, the height of this one.
    second->SetTop(-1);
    EXPECT_EQ(second->Top(), 0) << "moved above the first, it takes the top";
    EXPECT_EQ(first->Top(), 20);
}

TEST(ControlAlign, MarginsApplyOnlyWithAlignWithMargins)
{
    Container c;
    TPanel* top = c.Child(TAlign::alTop, Bounds(0, 0, 5, 10));
    TPanel* next = c.Child(TAlign::alTop, Bounds(0, 50, 5, 10));
    top->Margins().SetBounds(4, 5, 6, 7);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 10)) << "margins are ignored without AlignWithMargins";

    top->SetAlignWithMargins(true);
    // Left 4 and right 6 come off the width, 200 - 10 = 190, while the height stays 10.
    EXPECT_EQ(top->BoundsRect(), Bounds(4, 5, 190, 10));
    EXPECT_EQ(next->Top(), 5 + 10 + 7);
}

TEST(ControlAlign, PaddingShrinksTheAreaChildrenAlignIn)
{
    Container c;
    c.Parent.Padding().SetBounds(10, 20, 30, 40);
    TPanel* client = c.Child(TAlign::alClient, Bounds(0, 0, 5, 5));
    // Rect takes edges where Bounds takes a size: right is 200 - 30 = 170, bottom is 100 - 40 =
    // 60.
    EXPECT_EQ(client->BoundsRect(), Rect(10, 20, 170, 60));
}

TEST(ControlAlign, InvisibleControlsTakeNoRoom)
{
    Container c;
    TPanel* top = c.Child(TAlign::alTop, Bounds(0, 0, 5, 10));
    TPanel* client = c.Child(TAlign::alClient, Bounds(0, 0, 5, 5));
    top->Hide();
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 100));
    top->Show();
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 10, 200, 90));
}

TEST(ControlAnchors, ParentResizeMovesOrStretchesByAnchors)
{
    struct Case {
        const char* What;
        TAnchors Anchors;
        TRect Expected;
    };
    using A = TAnchorKind;
    // The container grows by 100 x 50, which is what a moving edge gains: 10 + 100 = 110, or a
    // width of 50 + 100 = 150. Without anchors the centre (35, 20) scales by 1.5 to (52.5, 30), so
    // the corner lands at 27.5, rounded to 28, and 20.
    const Case cases[] = {
        {"left and top stay", {A::akLeft, A::akTop}, Bounds(10, 10, 50, 20)},
        {"right keeps its distance to the right edge", {A::akRight, A::akTop}, Bounds(110, 10, 50, 20)},
        {"left and right stretch", {A::akLeft, A::akRight, A::akTop}, Bounds(10, 10, 150, 20)},
        {"top and bottom stretch", {A::akLeft, A::akTop, A::akBottom}, Bounds(10, 10, 50, 70)},
        {"bottom keeps its distance to the bottom", {A::akLeft, A::akBottom}, Bounds(10, 60, 50, 20)},
        {"no anchor keeps the centre's proportion", {}, Bounds(28, 20, 50, 20)},
    };
    for (const Case& c : cases) {
        Container container;
        auto* shape = new TShape(&container.Parent);
        shape->SetParent(&container.Parent);
        shape->SetBounds(10, 10, 50, 20);
        shape->SetAnchors(c.Anchors);
        container.Parent.SetBounds(0, 0, 300, 150);
        EXPECT_EQ(shape->BoundsRect(), c.Expected) << c.What;
    }
}

TEST(ControlAnchors, AnchoredControlReturnsWhenTheParentShrinksBack)
{
    Container c;
    auto* shape = new TShape(&c.Parent);
    shape->SetParent(&c.Parent);
    shape->SetBounds(150, 10, 40, 20);
    shape->SetAnchors({TAnchorKind::akRight, TAnchorKind::akTop});
    c.Parent.SetWidth(400);
    c.Parent.SetWidth(200);
    EXPECT_EQ(shape->BoundsRect(), Bounds(150, 10, 40, 20));
}

TEST(ControlBounds, ConstraintsLimitTheSize)
{
    TPanel panel(nullptr);
    panel.Constraints().SetMinWidth(50);
    panel.Constraints().SetMaxHeight(30);
    panel.SetBounds(0, 0, 10, 100);
    EXPECT_EQ(panel.Width(), 50);
    EXPECT_EQ(panel.Height(), 30);
}

TEST(ControlBounds, ResizeFiresOnlyForAChangedSize)
{
    TPanel panel(nullptr);
    int resizes = 0;
    panel.OnResize = [&](TComponent*) { ++resizes; };
    // Moves the panel but keeps its size, so it must not count; neither does the last call, which
    // sets the width already there.
    panel.SetBounds(5, 5, panel.Width(), panel.Height());
    panel.SetWidth(panel.Width() + 1);
    panel.SetWidth(panel.Width());
    EXPECT_EQ(resizes, 1);
}

TEST(ControlFont, ChildrenFollowTheParentFontUntilTheyGetTheirOwn)
{
    Container c;
    TPanel* child = c.Child(TAlign::alNone, Bounds(0, 0, 5, 5));
    c.Parent.Font().SetHeight(-30);
    EXPECT_EQ(child->Font().Height(), -30);
    // Changing the child's own font switches ParentFont off, which is why the parent's later -40
    // no longer arrives.
    child->Font().SetHeight(-10);
    EXPECT_FALSE(child->ParentFont());
    c.Parent.Font().SetHeight(-40);
    EXPECT_EQ(child->Font().Height(), -10);
}
