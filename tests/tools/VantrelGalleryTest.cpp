/*
 * Builds a real TGalleryForm in every test, renders it or its Content to an image and compares
 * chosen pixels, or counts of pixels, with the colours the controls and the theme report.
 * Positions come from the controls' own geometry, so a sample point is a control's offset plus a
 * small distance inside it, in the coordinates of whatever was rendered. The theme mode lives in
 * the global ThemeManager and outlasts a form, so a test that changes it puts it back to Auto as
 * its last step. Expected colours that depend on the theme are read after the switch, because they
 * change with it.
 */
#include "VantrelGallery.h"

#include "HintWindow.h"
#include "Render.h"
#include "TitleBarPanel.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.ToolTip.h"
#include "Vantrel.Utilities.h"

#include <QColor>
#include <QCoreApplication>
#include <QHelpEvent>

#include <gtest/gtest.h>

using namespace Vantrel;

namespace {

const QColor LightBackground(0xF3, 0xF3, 0xF3);
const QColor DarkBackground(0x20, 0x20, 0x20);

// Samples the middle of the client width, three pixels above the bottom edge, where the form's own
// background is expected to show rather than a sample control. It renders anew on every call, so a
// call after a theme change sees the new colours.
QColor BackgroundOf(TGalleryForm& form)
{
    return Platform::RenderControl(form).pixelColor(form.ClientWidth() / 2, form.ClientHeight() - 3);
}

} // namespace

TEST(VantrelGallery, FollowsEveryThemeChangeAndItsSwitchForcesTheOtherTheme)
{
    // The form is built before the first change of mode, so the checks below cover a living form
    // that has to follow the theme, not one that picks it up while being constructed.
    TGalleryForm form(nullptr);
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
    EXPECT_EQ(BackgroundOf(form), LightBackground);
    EXPECT_EQ(form.ThemeSwitch->Caption(), QStringLiteral("Dark theme"));

    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark); // a change from outside the gallery
    EXPECT_EQ(BackgroundOf(form), DarkBackground);
    EXPECT_EQ(form.ThemeSwitch->Caption(), QStringLiteral("Light theme"));

    // The theme is dark at this point, so the click has to lead to light. The mode is checked as
    // well as the result, because Auto could also give a light theme on some machines.
    form.ThemeSwitch->Click();
    EXPECT_FALSE(ThemeManager->DarkTheme());
    EXPECT_EQ(ThemeManager->DarkThemeMode(), FXDarkSetting::ForceLight);
    EXPECT_EQ(BackgroundOf(form), LightBackground);
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, TheSampleControlShowsItsInteractionState)
{
    TGalleryForm form(nullptr);
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
    TGalleryTile& tile = *form.Tiles.back();
    // Five pixels in from the tile's left edge at half its height. The tile's position is used
    // directly as a position in the picture of Content, with no further offset.
    const QPoint inside(tile.Left() + 5, tile.Top() + tile.Height() / 2);
    struct Case {
        FXControlState State;
        QColor Expected;
    };
    // The resting state comes last on purpose: the tile has been pressed and hovered by then, so
    // the case also shows that it returns to its normal colour. In the light theme press is darker
    // than rest (0x75 against 0x8B) and hover is lighter (0x9F).
    const Case cases[] = {
        {FXControlState::Press, QColor(0x75, 0x75, 0x75)},
        {FXControlState::Hover, QColor(0x9F, 0x9F, 0x9F)},
        {FXControlState::None, QColor(0x8B, 0x8B, 0x8B)},
    };
    for (const Case& c : cases) {
        tile.SetInteractionState(c.State);
        EXPECT_EQ(Platform::RenderControl(*form.Content).pixelColor(inside), c.Expected) << int(c.State);
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, ShowsProgressBarsOfEveryKindInEitherOrientation)
{
    TGalleryForm form(nullptr);
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
    form.WaitForFirstFrames();
    // An ASSERT, since the loop below indexes the five entries of kinds by the form's own count
    // and later lines take bars 1 and 2. A sixth bar would read past the array.
    ASSERT_EQ(form.ProgressBars.size(), 5U);
    const FXProgressKind kinds[] = {FXProgressKind::Normal, FXProgressKind::Paused, FXProgressKind::Error,
                                    FXProgressKind::Intermediate, FXProgressKind::Normal};
    for (std::size_t i = 0; i < form.ProgressBars.size(); ++i)
        EXPECT_EQ(form.ProgressBars[i]->ProgressKind(), kinds[i]) << i;
    EXPECT_EQ(form.ProgressBars.back()->Orientation(), FXOrientation::Vertical);
    EXPECT_GT(form.ProgressBars.back()->Height(), form.ProgressBars.back()->Width());

    const QImage picture = Platform::RenderControl(*form.Content);
    // The filled rectangle is relative to the bar, so the bar's position is added to reach the
    // picture's coordinates. The middle of the fill is used: with Left 0 and Right 40 the sample
    // lies 20 pixels into the bar, away from the ends of the fill.
    const auto barPixel = [&picture](const FXProgress& bar) {
        const TRect filled = bar.FilledRect();
        return picture.pixelColor(bar.Left() + (filled.Left + filled.Right) / 2,
                                  bar.Top() + (filled.Top + filled.Bottom) / 2);
    };
    // These are fixed values for the light theme, which is why the mode is forced above rather
    // than left to the system.
    EXPECT_EQ(barPixel(*form.ProgressBars[1]), QColor(157, 93, 0)) << "paused";
    EXPECT_EQ(barPixel(*form.ProgressBars[2]), QColor(196, 43, 28)) << "error";
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, ShowsAMinimisedScrollBarInEitherOrientation)
{
    TGalleryForm form(nullptr);
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
    // The bars are told apart by index below, so their number has to be right before the first one
    // is touched.
    ASSERT_EQ(form.Scrollbars.size(), 2U);
    EXPECT_EQ(form.Scrollbars[0]->Orientation(), FXOrientation::Vertical);
    EXPECT_EQ(form.Scrollbars[1]->Orientation(), FXOrientation::Horizontal);
    const QImage picture = Platform::RenderControl(*form.Content);
    for (const FXScrollbar* bar : form.Scrollbars) {
        EXPECT_TRUE(bar->Minimised());
        // The thin slider lies in the far half of the bar's thickness, just past the start button.
        const bool vertical = bar->Orientation() == FXOrientation::Vertical;
        // Four pixels past the slider's start along the bar. The slider's rectangle is relative to
        // the bar, and which of its edges counts as the start depends on the orientation.
        const int along = (vertical ? bar->SliderRect().Top : bar->SliderRect().Left) + 4;
        // The two coordinates swap roles: a vertical bar is sampled 7 pixels across in x and along
        // in y, a horizontal one the other way round.
        const QColor pixel = vertical ? picture.pixelColor(bar->Left() + 7, bar->Top() + along)
                                      : picture.pixelColor(bar->Left() + along, bar->Top() + 7);
        EXPECT_EQ(Platform::FromQColor(pixel), bar->DrawColors().ForeGround()) << vertical;
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, TheLayoutAndThePanelShowTheContentColourInEitherTheme)
{
    TGalleryForm form(nullptr);
    // One form goes through both themes, light first, so the dark pass also checks that the
    // controls drop the colours they had before.
    for (const bool dark : {false, true}) {
        form.SetDarkTheme(dark);
        // Fetched inside the loop, after the switch, so the expected colours belong to the theme
        // that is about to be rendered.
        const FXCompleteColorSet& colors = *ThemeManager->SystemColor;
        const QImage image = Platform::RenderControl(*form.Content);
        // Takes a point relative to the control and converts the pixel to the framework's colour
        // type, so it can be compared with the colour set directly.
        const auto at = [&image](const Platform::TControl& control, int x, int y) {
            return Platform::FromQColor(image.pixelColor(control.Left() + x, control.Top() + y));
        };
        EXPECT_EQ(at(*form.Layout, 120, 60), colors.BackGroundInterior()) << dark;
        EXPECT_EQ(at(*form.Panel, 120, 60), colors.BackGroundInterior()) << dark;
        // The same panel at the same height as the check before, but 13 pixels from its left edge
        // instead of 120. The pair shows that the accent stays a bar and does not fill the panel.
        EXPECT_EQ(at(*form.Panel, 13, 60), colors.Accent()) << dark << ": the accent bar";
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, TheCheckedCheckBoxShowsItsAccentBoxInBothThemes)
{
    TGalleryForm form(nullptr);
    FXCheckBox& checked = *form.CheckBoxes.front();
    // The rest of the test looks for the accent of a ticked box, so an unticked one would make the
    // count below meaningless.
    ASSERT_TRUE(checked.Checked());
    for (const FXDarkSetting theme : {FXDarkSetting::ForceLight, FXDarkSetting::ForceDark}) {
        ThemeManager->SetDarkThemeMode(theme);
        const QImage image = Platform::RenderControl(*form.Content);
        // The box's rectangle is relative to the check box; the offset moves it into the picture,
        // so the loops can use its edges as pixel positions. Right and Bottom are exclusive.
        const TRect box = checked.IconRect().Offset(checked.Left(), checked.Top());
        const QColor accent = Platform::ToQColor(checked.DrawColors().Accent());
        // Pixels are counted instead of sampling one point, because the tick is drawn over the box
        // and a single point could land on it or on a smoothed edge.
        int accentPixels = 0;
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x)
                accentPixels += image.pixelColor(x, y) == accent;
        EXPECT_GT(accentPixels, 10) << "dark: " << ThemeManager->DarkTheme();
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, ShowsEveryStandardIconOnItsDisc)
{
    // No theme is forced here: the expected disc colour is asked for by icon type alone.
    TGalleryForm form(nullptr);
    const FXStandardIconType types[] = {FXStandardIconType::Checkmark, FXStandardIconType::Error,
                                        FXStandardIconType::Question, FXStandardIconType::Information,
                                        FXStandardIconType::Warning, FXStandardIconType::Star};
    ASSERT_EQ(form.StandardIcons.size(), std::size(types));
    const QImage picture = Platform::RenderControl(*form.Content);
    for (std::size_t i = 0; i < form.StandardIcons.size(); ++i) {
        // The sample point scales with the icon: one 30 pixels wide and high is read at 6 across
        // and 24 down.
        const FXStandardIcon& icon = *form.StandardIcons[i];
        EXPECT_EQ(icon.SelectedIcon(), types[i]) << i;
        // Low on the disc's left, clear of every mark.
        const QColor disc = picture.pixelColor(icon.Left() + icon.Width() / 5, icon.Top() + icon.Height() * 4 / 5);
        EXPECT_EQ(Platform::FromQColor(disc), FXStandardIcon::DiscColor(types[i])) << i;
    }
}

TEST(VantrelGallery, TheIconViewAndTheTextBoxDrawTheirInkInBothThemes)
{
    TGalleryForm form(nullptr);
    for (const bool dark : {false, true}) {
        form.SetDarkTheme(dark);
        const FXCompleteColorSet& colors = *ThemeManager->SystemColor;
        const QImage image = Platform::RenderControl(*form.Content);
        // Counts the pixels in a control's area that match a colour exactly. The icon view and the
        // text box have bounds relative to Layout, so Layout's position is added once to reach the
        // picture of Content.
        const auto count = [&](const FXWindowsControl& control, TColor color) {
            const TRect area = control.BoundsRect().Offset(form.Layout->Left(), form.Layout->Top());
            int pixels = 0;
            for (int y = area.Top; y < area.Bottom; ++y)
                for (int x = area.Left; x < area.Right; ++x)
                    pixels += Platform::FromQColor(image.pixelColor(x, y)) == color;
            return pixels;
        };
        // Glyph edges are smoothed into in-between colours that do not match exactly, so the
        // checks ask for a modest minimum rather than an exact number of pixels.
        EXPECT_GT(count(*form.IconView, colors.Accent()), 20) << dark << ": the glyph in the accent";
        EXPECT_GT(count(*form.TextBox, colors.ForeGround()), 10) << dark << ": the text";
        EXPECT_LT(form.TextBox->Width(), 100) << "the text box fits its text";
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, TheStringsListShowsItsSelectionAndABarForTheRest)
{
    TGalleryForm form(nullptr);
    FXLinearStringsList& list = *form.StringsList;
    // Item 1 has to be the selected one, as the loop compares it with item 0 as the unselected
    // example.
    ASSERT_EQ(list.ItemIndex(), 1);
    EXPECT_TRUE(list.VertScrollbar().Visible()) << "more strings than fit";
    for (const FXDarkSetting theme : {FXDarkSetting::ForceLight, FXDarkSetting::ForceDark}) {
        ThemeManager->SetDarkThemeMode(theme);
        const QImage image = Platform::RenderControl(*form.Content);
        const auto at = [&](int index) {
            // Near the item's right end, clear of its text.
            const TRect item = list.ItemDisplayRect(index);
            return Platform::FromQColor(image.pixelColor(list.Left() + item.Right - 8, list.Top() + (item.Top + item.Bottom) / 2));
        };
        EXPECT_EQ(at(1), list.ItemColor(1)) << "dark: " << ThemeManager->DarkTheme();
        EXPECT_EQ(at(0), list.DrawColors().BackGroundInterior()) << "dark: " << ThemeManager->DarkTheme();
        // The two checks before compare the picture with what the list itself reports. This one
        // fails if the list reports the same colour for both, which would leave the selection
        // invisible.
        EXPECT_NE(at(1), at(0));
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, TheButtonsShowTheirKindsColoursInBothThemes)
{
    TGalleryForm form(nullptr);
    ASSERT_EQ(form.Buttons.size(), 11u);
    for (const FXDarkSetting theme : {FXDarkSetting::ForceLight, FXDarkSetting::ForceDark}) {
        ThemeManager->SetDarkThemeMode(theme);
        // Adds the theme's name to the message of any failure in this pass, including those from
        // the loop over the buttons.
        SCOPED_TRACE(ThemeManager->DarkTheme() ? "dark" : "light");
        const QImage image = Platform::RenderControl(*form.Content);
        const auto body = [&](const FXButton& button) {
            // Inside the body, clear of the caption, the border and the corners.
            return Platform::FromQColor(image.pixelColor(button.Left() + 20, button.Top() + 4));
        };
        // Here the expected colour comes from the button itself, so the loop proves that a button
        // paints what it reports. The checks after it tie four of the buttons to the theme's
        // accent, which a wrong report could not satisfy.
        for (const FXButton* button : form.Buttons)
            EXPECT_EQ(body(*button), button->ButtonColors().BackgroundNone()) << button->Text().toStdString();
        const TColor accent = ThemeManager->SystemColor->Accent();
        EXPECT_EQ(body(*form.Buttons[1]), accent) << "the accent kind";
        EXPECT_EQ(body(*form.Buttons[3]), accent) << "the checked toggle";
        EXPECT_NE(body(*form.Buttons[2]), accent) << "the unchecked toggle";
        EXPECT_EQ(body(*form.Buttons[10]), GreyColor(accent)) << "the disabled accent button";
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, IsAFrameworkWindowWithItsOwnTitleBarInEitherTheme)
{
    for (const bool dark : {false, true}) {
        // The mode is set before the form is built, unlike in most tests here, so this covers a
        // window that starts in the theme instead of changing to it.
        ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        TGalleryForm form(nullptr);
        ASSERT_TRUE(form.CustomTitleBarShown());
        EXPECT_EQ(form.Content->Top(), form.GetTitlebarHeight()) << "the samples start below the bar";
        // The whole form is rendered, not Content, because the title bar lies above Content. The
        // button's rectangle is then used as picture coordinates without an offset.
        const QImage picture = Platform::RenderControl(form);
        const QColor background = dark ? DarkBackground : LightBackground;
        EXPECT_EQ(picture.pixelColor(form.ClientWidth() / 2, 2), background) << "the bar wears the form's colour";
        const Platform::TRect close = form.TitleBarPanel()->CaptionButtonRect(Platform::TCaptionButton::Close);
        // An empty rectangle would leave the loops below with nothing to count, and the failure
        // would wrongly point at the cross.
        ASSERT_FALSE(close.IsEmpty());
        int cross = 0;
        for (int y = close.Top; y < close.Bottom; ++y)
            for (int x = close.Left; x < close.Right; ++x)
                cross += picture.pixelColor(x, y) != background;
        EXPECT_GT(cross, 10) << "the close button shows its cross";
    }
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, TheThemeSwitchsHintShowsInTheTooltipOfTheTheme)
{
    // Dark is needed for the cast below, which expects the dark tooltip class.
    ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
    TGalleryForm form(nullptr);
    form.Show();
    const QPoint at(5, 5);
    // The event carries the same point twice, relative to the widget and on the screen. Sending it
    // directly is synchronous, so the hint can be looked up on the next line without waiting for a
    // hover delay.
    QHelpEvent help(QEvent::ToolTip, at, form.ThemeSwitch->Handle()->mapToGlobal(at));
    QCoreApplication::sendEvent(form.ThemeSwitch->Handle(), &help);
    // The cast gives null both when no hint is showing and when the hint is of another class, so
    // the assertion after it covers both.
    const auto* tip = dynamic_cast<FXDarkTooltip*>(Platform::CurrentHintWindow());
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(tip->Caption(), QStringLiteral("Shows the gallery in the other theme"));
    // The hint is reached through a global function and not through the form, so it is hidden here
    // before the form goes away.
    Platform::HideHintWindow();
    ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(VantrelGallery, ThePictureFitsItsDrawingIntoTheControl)
{
    TGalleryForm form(nullptr);
    const QImage picture = Platform::RenderControl(*form.Content);
    // Sampling close to the control's top and bottom edges shows that the drawing spans its full
    // height. The checks compare colour channels instead of exact values, because scaling may
    // blend neighbouring colours.
    const Qor::CImage& image = *form.Picture;
    // The drawing's sky is blue at its top and its hills green at its bottom.
    const QColor sky = picture.pixelColor(image.Left() + 10, image.Top() + 4);
    const QColor hill = picture.pixelColor(image.Left() + 10, image.Top() + image.Height() - 4);
    EXPECT_GT(sky.blue(), sky.red()) << sky.name().toStdString();
    EXPECT_GT(hill.green(), hill.red()) << hill.name().toStdString();
    EXPECT_GT(hill.green(), hill.blue()) << hill.name().toStdString();
}
