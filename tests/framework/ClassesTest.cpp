/*
 * Checks the small property objects of the framework: side values with shared amounts, size and
 * position wrappers around a control, and an icon choice that can draw itself. The tests set
 * values through setters, by property name or with Assign, then read the derived results and count
 * OnChange calls. Where setup would disturb the count, the counter is set back to 0 just before
 * the step under test. The SideCases table serves two tests, one of which picks a row by its
 * index.
 */
#include "Vantrel.Classes.h"

#include "Exception.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::TRect;

namespace {

// Rows fill this by position: the seven stored inputs, then the six expected sums. Adding or
// moving a field shifts the meaning of the numbers in the table.
struct SideCase {
    const char* Sentence;
    int Left, Top, Right, Bottom, Around, Horizontal, Vertical;
    int AbsoluteLeft, AbsoluteTop, AbsoluteRight, AbsoluteBottom, AbsoluteHorizontal, AbsoluteVertical;
};

// A side is its own value plus Around plus Horizontal or Vertical. For "everything together", left
// is 1 + 5 + 6 = 12 and right is 3 + 5 + 6 = 14, but the horizontal sum is 1 + 3 + 5 + 6 = 15, not
// 26. Keep that row at index 4, as the assignment test uses it.
const SideCase SideCases[] = {
    {"all zero", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"each side alone", 1, 2, 3, 4, 0, 0, 0, 1, 2, 3, 4, 4, 6},
    // Horizontal and Around count once in the two-side sums, not once per side.
    {"around 10 with horizontal 5", 0, 0, 0, 0, 10, 5, 0, 15, 10, 15, 10, 15, 10},
    {"vertical adds to top and bottom", 0, 0, 0, 0, 0, 0, 7, 0, 7, 0, 7, 0, 7},
    {"everything together", 1, 2, 3, 4, 5, 6, 7, 12, 14, 14, 16, 15, 18},
    {"negative values subtract", -2, 0, 0, 0, 3, 0, 0, 1, 3, 3, 3, 1, 3},
};

FXSideValues MakeSides(const SideCase& c)
{
    FXSideValues sides;
    sides.SetLeft(c.Left);
    sides.SetTop(c.Top);
    sides.SetRight(c.Right);
    sides.SetBottom(c.Bottom);
    sides.SetAround(c.Around);
    sides.SetHorizontal(c.Horizontal);
    sides.SetVertical(c.Vertical);
    return sides;
}

} // namespace

TEST(FXSideValues, AbsoluteSidesAddTheSharedValues)
{
    for (const SideCase& c : SideCases) {
        SCOPED_TRACE(c.Sentence);
        const FXSideValues sides = MakeSides(c);
        EXPECT_EQ(sides.AbsoluteLeft(), c.AbsoluteLeft);
        EXPECT_EQ(sides.AbsoluteTop(), c.AbsoluteTop);
        EXPECT_EQ(sides.AbsoluteRight(), c.AbsoluteRight);
        EXPECT_EQ(sides.AbsoluteBottom(), c.AbsoluteBottom);
        EXPECT_EQ(sides.AbsoluteHorizontal(), c.AbsoluteHorizontal);
        EXPECT_EQ(sides.AbsoluteVertical(), c.AbsoluteVertical);
        const TRect r{100, 100, 200, 200};
        // Expand moves the edges outward: "everything together" turns the rect into 88, 86, 214,
        // 216.
        EXPECT_EQ(sides.RectangleExpand(r), (TRect{100 - c.AbsoluteLeft, 100 - c.AbsoluteTop, 200 + c.AbsoluteRight,
                                                   200 + c.AbsoluteBottom}));
        // Inflate, despite its name, moves the edges inward: the same row gives 112, 114, 186,
        // 184.
        EXPECT_EQ(sides.RectangleInflate(r), (TRect{100 + c.AbsoluteLeft, 100 + c.AbsoluteTop, 200 - c.AbsoluteRight,
                                                    200 - c.AbsoluteBottom}));
    }
}

TEST(FXSideValues, ChangesAreToldOnceAndUnchangedValuesNotAtAll)
{
    FXSideValues sides;
    int changes = 0;
    sides.OnChange = [&] { ++changes; };
    sides.SetAround(4);
    sides.SetAround(4);
    EXPECT_EQ(changes, 1);

    // Odd values are chosen so that scaling by 1.5 leaves a fraction: 10.5 and -4.5.
    sides.SetLeft(7);
    sides.SetVertical(-3);
    changes = 0;
    sides.ScaleChanged(1.5f);
    EXPECT_EQ(changes, 1) << "scaling tells once for all seven";
    EXPECT_EQ(sides.Left(), 10) << "7 x 1.5 drops its fraction";
    EXPECT_EQ(sides.Around(), 6);
    // Rounding down would give -5, so the negative value tells truncation and flooring apart.
    EXPECT_EQ(sides.Vertical(), -4) << "the fraction goes toward zero";
}

TEST(FXSideValues, AssignCopiesAllSevenAndRefusesOtherClasses)
{
    // This row has seven different non-zero inputs, and each enters at least one of the two sums
    // compared below, so a value missed by Assign changes a result.
    FXSideValues source = MakeSides(SideCases[4]);
    FXSideValues target;
    int changes = 0;
    target.OnChange = [&] { ++changes; };
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.AbsoluteHorizontal(), source.AbsoluteHorizontal());
    EXPECT_EQ(target.AbsoluteVertical(), source.AbsoluteVertical());
    EXPECT_EQ(target.Right(), 3);

    FXIconSelect icon;
    EXPECT_THROW(target.Assign(icon), Platform::Exception);
}

TEST(FXPointGeneric, SizeAndPositionReadAndWriteTheirControl)
{
    Platform::TControl first(nullptr);
    Platform::TControl second(nullptr);
    first.SetBounds(10, 20, 30, 40);
    // The wrappers refer to their control and write through to it, which is why the checks read
    // the bounds of the control.
    FXControlSize firstSize(first);
    FXControlPosition firstPosition(first);
    FXControlSize secondSize(second);
    FXControlPosition secondPosition(second);

    secondSize.Assign(firstSize);
    secondPosition.Assign(firstPosition);
    EXPECT_EQ(second.BoundsRect(), first.BoundsRect());
    EXPECT_EQ(secondSize.Owner(), &second) << "assignment copies the point, not the owner";

    secondPosition.SetPropertyValue(u"Point", QVariant(QPoint(-5, 6)));
    // X of a size is the width. The height of 40 is still the one assigned from the first control,
    // so the bounds become -5, 6, 12, 40.
    secondSize.SetPropertyValue(u"X", 12);
    EXPECT_EQ(second.BoundsRect(), Platform::Bounds(-5, 6, 12, 40));
    EXPECT_EQ(secondPosition.GetPoint(), QPoint(-5, 6));
}

TEST(FXIconSelect, StoredPropertiesLoadAsTheRightKind)
{
    struct Case {
        const char* Sentence;
        std::vector<std::pair<QString, QVariant>> Stored;
        FXIconType Expected;
    };
    // Stored values are applied in the order listed, and that order counts. Enabling without a
    // kind picks the glyph icon, while enabling after a kind keeps that kind.
    const Case cases[] = {
        {"nothing stored: no icon", {}, FXIconType::None},
        {"only Enabled = True: a glyph icon", {{"Enabled", true}}, FXIconType::SegoeIcon},
        {"a kind, then enabled", {{"IconType", int(FXIconType::Image)}, {"Enabled", true}}, FXIconType::Image},
        {"an explicit no-icon stays off", {{"IconType", int(FXIconType::None)}}, FXIconType::None},
        {"a kind, then disabled", {{"IconType", int(FXIconType::BitMap)}, {"Enabled", false}}, FXIconType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sentence);
        FXIconSelect icon;
        for (const auto& [name, value] : c.Stored)
            icon.SetPropertyValue(name, value);
        EXPECT_EQ(icon.IconType(), c.Expected);
    }
}

TEST(FXIconSelect, DisablingRemembersTheKindAndChangesTellOnlyForTheShownKind)
{
    FXIconSelect icon;
    int changes = 0;
    icon.OnChange = [&] { ++changes; };
    // SetTo changes kind and enabled state but tells once; switching off and on adds two more,
    // which makes the 3 below.
    icon.SetTo(FXIconType::ImageList, true);
    icon.SetEnabled(false);
    icon.SetEnabled(true);
    EXPECT_EQ(icon.IconType(), FXIconType::ImageList);
    EXPECT_EQ(changes, 3);

    changes = 0;
    icon.SetSelectSegoe(QStringLiteral("\uE711"));
    EXPECT_EQ(changes, 0) << "glyphs are not what shows";
    // The image list is the shown kind, so its index does tell.
    icon.SetSelectImageIndex(4);
    EXPECT_EQ(changes, 1);
    icon.SetIconType(FXIconType::BitMap);
    changes = 0;
    icon.SelectBitmap().SetSize(8, 8);
    EXPECT_EQ(changes, 1) << "a change inside the owned bitmap tells too";
}

TEST(FXIconSelect, AssignCopiesTheChoiceAndUnusedAssetsCanBeFreed)
{
    FXIconSelect source;
    source.SetTo(FXIconType::BitMap, true);
    source.SelectBitmap().SetSize(4, 3);
    source.SetSelectSegoe(QStringLiteral("\uE711\uE712"));
    FXIconSelect target;
    // A size unlike the source's 4 by 3 makes sure that the width read later was really copied.
    target.SelectBitmap().SetSize(9, 9);
    int changes = 0;
    // Sets 1 instead of counting up: the test asks that Assign tells, not how often.
    target.OnChange = [&] { changes = 1; };
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.IconType(), FXIconType::BitMap);
    EXPECT_EQ(target.SelectBitmap().Width(), 4);
    EXPECT_EQ(target.SelectSegoe(), source.SelectSegoe());

    // The bitmap counts as unused only after another kind has been chosen, so the switch must come
    // before the freeing.
    target.SetIconType(FXIconType::SegoeIcon);
    target.FreeUnusedAssets();
    EXPECT_TRUE(target.SelectBitmap().Empty()) << "the bitmap was freed and comes back new";
}

TEST(FXIconSelect, DrawIconFitsPicturesAndOverlaysGlyphsInTheBox)
{
    Platform::TBitmap square(10, 10);
    square.Canvas().Brush().SetColor(0x0000FF);
    square.Canvas().FillRect(Platform::Bounds(0, 0, 10, 10));
    FXIconSelect picture;
    picture.SetTo(FXIconType::Image, true);
    picture.SelectPicture().SetGraphic(&square);
    Platform::TBitmap wide(40, 20);
    // A square fitted into 40 by 20 is at most 20 by 20 and, centred, covers no more than x 10 to
    // 29. So x 20 must be painted and x 5 must not.
    picture.DrawIcon(wide.Canvas(), Platform::Bounds(0, 0, 40, 20));
    EXPECT_EQ(wide.Pixel(20, 10), 0x0000FFu) << "fitted and centred";
    EXPECT_EQ(wide.Pixel(5, 10), 0u) << "the sides stay free";

    FXIconSelect glyphs;
    glyphs.SetEnabled(true);
    glyphs.SetSelectSegoe(QStringLiteral("\uE711\uE73E"));
    Platform::TBitmap box(32, 32);
    box.Canvas().Brush().SetColor(0xFFFFFF);
    box.Canvas().FillRect(Platform::Bounds(0, 0, 32, 32));
    box.Canvas().Font().SetColor(0x0000FF);
    const QString fontBefore = box.Canvas().Font().Name();
    glyphs.DrawIcon(box.Canvas(), Platform::Bounds(0, 0, 32, 32));
    EXPECT_EQ(box.Canvas().Font().Name(), fontBefore) << "the canvas font comes back";
    // Starts as a null rect, which a union ignores, and grows to enclose each pixel in the font
    // colour. More than half red with less than half blue separates the red glyphs from the white
    // ground and still accepts blended edges.
    QRect drawn;
    const QImage& image = box.Image();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (image.pixelColor(x, y).red() > 128 && image.pixelColor(x, y).blue() < 128)
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty()) << "the glyphs show in the font colour";
    // The tolerance leaves room for glyph shapes that do not sit exactly in the middle.
    EXPECT_NEAR(drawn.center().x(), 16, 3);
    EXPECT_NEAR(drawn.center().y(), 16, 3);
}
