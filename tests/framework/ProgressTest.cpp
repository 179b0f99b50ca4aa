/*
 * Checks the progress bar's geometry, animation frames and colours. TBar places a 200 x 20 bar on
 * a form and records FilledRect at every paint, so a test can change a value and judge either the
 * final state or the course of the recorded lengths. Slides and intermediate runs advance only
 * while events are processed, which ProcessUntil and ProcessFor take care of. Colours are read
 * from the last painted buffer. The theme is shared by all tests, so the one that switches it sets
 * it back to light.
 */
#include "Vantrel.Progress.h"

#include "EventLoop.h"
#include "Form.h"
#include "Vantrel.ThemeManager.h"
#include "Vantrel.Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Vantrel;
using Platform::Bounds;
using Platform::RGB;
using Platform::TColor;
using Platform::TForm;

namespace {

/// A 200 x 20 bar on a form; every painted frame's bar is recorded.
struct TBar {
    // Animations are off by default, so a value change takes effect at once and geometry can be
    // checked without running events.
    explicit TBar(bool animations = false)
    {
        Form.SetBounds(0, 0, 300, 300);
        Bar = new FXProgress(&Form);
        Bar->SetAnimations(animations);
        Bar->SetParent(&Form);
        // The handler keeps a pointer to this object, so a TBar must stay where it was built.
        Bar->OnPaintBuffer = [this](TComponent*) { Frames.push_back(Bar->FilledRect()); };
        // Creates the window without showing the form.
        Form.HandleNeeded();
    }
    // Reads what the last paint left and does not redraw, so a colour test also shows that the
    // change made before it caused a repaint.
    TColor Pixel(int x, int y) const { return Platform::FromQColor(Bar->FrontBuffer().Image().pixelColor(x, y)); }
    std::vector<int> Lengths() const
    {
        std::vector<int> lengths;
        for (const TRect& frame : Frames)
            lengths.push_back(frame.Width());
        return lengths;
    }

    TForm Form{nullptr};
    // Owned by Form, which frees it.
    FXProgress* Bar;
    std::vector<TRect> Frames;
};

// Changes the shared theme manager, so the setting outlasts the calling test unless it is set
// back.
void UseDarkTheme(bool dark)
{
    ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
}

} // namespace

TEST(ProgressTest, ValuesOutsideTheRangeAreIgnored)
{
    TBar bar;
    // A value in the middle tells ignoring from clamping: clamped, 101 would give 100 and -1 would
    // give 0.
    bar.Bar->SetValue(30);
    for (const FXPercent value : {101.0F, -1.0F, 100.5F, -0.01F}) {
        bar.Bar->SetValue(value);
        EXPECT_EQ(bar.Bar->Value(), 30) << value;
    }
    bar.Bar->SetValue(100);
    EXPECT_EQ(bar.Bar->Value(), 100);
    bar.Bar->SetValue(0);
    EXPECT_EQ(bar.Bar->Value(), 0);
}

TEST(ProgressTest, LayoutPerOrientation)
{
    struct Case {
        FXOrientation Orientation;
        FXPercent Value;
        // The thickness of 4 is centred in 20, giving 8 to 12. The length is the value's share of
        // 199, rounded: 25 % is 49.75 and becomes 50.
        TRect Filled;
        TRect Line;
    };
    // The bar is 4 px thick and centred; its full length is one pixel short of the track's.
    const Case cases[] = {
        {FXOrientation::Horizontal, 0, Platform::Rect(0, 8, 0, 12), Platform::Rect(0, 9, 200, 11)},
        {FXOrientation::Horizontal, 25, Platform::Rect(0, 8, 50, 12), Platform::Rect(0, 9, 200, 11)},
        {FXOrientation::Horizontal, 100, Platform::Rect(0, 8, 199, 12), Platform::Rect(0, 9, 200, 11)},
        // A vertical bar grows downward from the top.
        {FXOrientation::Vertical, 25, Platform::Rect(8, 0, 12, 50), Platform::Rect(9, 0, 11, 200)},
        {FXOrientation::Vertical, 100, Platform::Rect(8, 0, 12, 199), Platform::Rect(9, 0, 11, 200)},
    };
    for (const Case& c : cases) {
        TBar bar;
        // Turning the placed bar makes it 20 x 200, so the vertical cases have the same track
        // length.
        bar.Bar->SetOrientation(c.Orientation);
        bar.Bar->SetValue(c.Value);
        EXPECT_EQ(bar.Bar->FilledRect(), c.Filled) << c.Value;
        EXPECT_EQ(bar.Bar->LineRect(), c.Line) << c.Value;
    }
}

TEST(ProgressTest, OrientationTurnsAPlacedBarOnTheSpot)
{
    TBar bar;
    bar.Bar->SetBounds(10, 30, 200, 20);
    // Width and height change places while the top left corner stays, and turning back restores
    // the first bounds exactly.
    bar.Bar->SetOrientation(FXOrientation::Vertical);
    EXPECT_EQ(bar.Bar->BoundsRect(), Bounds(10, 30, 20, 200));
    bar.Bar->SetOrientation(FXOrientation::Horizontal);
    EXPECT_EQ(bar.Bar->BoundsRect(), Bounds(10, 30, 200, 20));

    // Not placed yet: the orientation changes, the size stays.
    FXProgress loose(nullptr);
    loose.SetOrientation(FXOrientation::Vertical);
    EXPECT_EQ(loose.Orientation(), FXOrientation::Vertical);
    EXPECT_EQ(loose.BoundsRect(), Bounds(0, 0, 200, 20));
}

TEST(ProgressTest, WithoutAnimationsTheBarJumps)
{
    TBar bar;
    // Drops the paints from setting up, so the single frame below belongs to the change of value.
    bar.Frames.clear();
    bar.Bar->SetValue(50);
    EXPECT_FALSE(bar.Bar->Sliding());
    EXPECT_EQ(bar.Frames.size(), 1U);
    EXPECT_EQ(bar.Bar->FilledRect().Width(), 100);
}

TEST(ProgressTest, AValueChangeSlidesOverTheFrames)
{
    TBar bar(true);
    bar.Frames.clear();
    bar.Bar->SetValue(50);
    ASSERT_TRUE(bar.Bar->Sliding());
    ASSERT_TRUE(ProcessUntil([&] { return !bar.Bar->Sliding(); }));

    const std::vector<int> lengths = bar.Lengths();
    // The paint of the change itself, 25 slide frames and the final one.
    EXPECT_EQ(lengths.size(), 2U + FXProgress::SlideFrames);
    // The first frame is the paint of the change itself, so index 1 is where the slide begins.
    EXPECT_EQ(lengths[1], 0) << "the slide starts from the old length";
    EXPECT_TRUE(std::is_sorted(lengths.begin(), lengths.end()));
    EXPECT_EQ(lengths.back(), 100);
    EXPECT_EQ(bar.Bar->FilledRect().Width(), 100);
}

TEST(ProgressTest, AChangeDuringASlideRestartsFromThePreviousTarget)
{
    TBar bar(true);
    bar.Bar->SetValue(50);
    // Six frames are too few to finish a slide of 25, so the next change falls in its middle.
    ASSERT_TRUE(ProcessUntil([&] { return bar.Frames.size() >= 6; }));
    ASSERT_TRUE(bar.Bar->Sliding());
    bar.Bar->SetValue(80);
    // Cleared after the change, so the first length recorded belongs to the new slide. It is 100,
    // the full length at 50 %, and not the shorter length reached by then.
    bar.Frames.clear();
    ASSERT_TRUE(ProcessUntil([&] { return !bar.Bar->Sliding(); }));

    const std::vector<int> lengths = bar.Lengths();
    ASSERT_GE(lengths.size(), 2U);
    EXPECT_EQ(lengths.front(), 100) << "back at 50 %";
    EXPECT_TRUE(std::is_sorted(lengths.begin(), lengths.end()));
    // 80 % of 199 is 159.2, rounded to 159.
    EXPECT_EQ(lengths.back(), 159) << "on at 80 %";
}

TEST(ProgressTest, IntermediateRunsAlternatingSegmentsAlongTheTrack)
{
    TBar bar;
    bar.Bar->SetProgressKind(FXProgressKind::Intermediate);
    ASSERT_TRUE(bar.Bar->IntermediateActive());
    // After each wrap the next segment enters from the start edge: 1/2.2 of the track, then a third.
    const auto entries = [&bar] {
        std::vector<int> lengths;
        // A negative left edge marks a segment still entering. Its successive frames have the same
        // width and are counted once.
        for (const TRect& frame : bar.Frames)
            if (frame.Left < 0 && (lengths.empty() || frame.Width() != lengths.back()))
                lengths.push_back(frame.Width());
        return lengths;
    };
    ASSERT_TRUE(ProcessUntil([&] { return entries().size() >= 2; }));
    EXPECT_EQ(entries()[0], 91); // ceil(200 / 2.2)
    EXPECT_EQ(entries()[1], 67); // ceil(200 / 3)
    // The first run starts at the edge with the short segment: one step of 6.67 puts it at 6, and
    // 6 + 67 = 73. It never has a negative left edge, which is why the first entry above is the
    // long segment.
    const auto first = std::find_if(bar.Frames.begin(), bar.Frames.end(), [](const TRect& r) { return !r.IsEmpty(); });
    ASSERT_NE(first, bar.Frames.end());
    EXPECT_EQ(*first, Platform::Rect(6, 8, 73, 12)) << "200 / 30 per frame, a third long";

    bar.Bar->SetProgressKind(FXProgressKind::Normal);
    EXPECT_FALSE(bar.Bar->IntermediateActive());
    const std::size_t painted = bar.Frames.size();
    ProcessFor(std::chrono::milliseconds(60));
    EXPECT_EQ(bar.Frames.size(), painted) << "no frame after the run stopped";
}

TEST(ProgressTest, ResetStopsTheRunAndEmptiesTheBar)
{
    TBar bar;
    bar.Bar->SetValue(40);
    bar.Bar->SetProgressKind(FXProgressKind::Intermediate);
    ASSERT_TRUE(ProcessUntil([&] { return bar.Frames.size() >= 4; }));
    bar.Bar->Reset();
    EXPECT_FALSE(bar.Bar->IntermediateActive());
    // The kind is kept although the run has stopped, so kind and activity are separate states.
    EXPECT_EQ(bar.Bar->ProgressKind(), FXProgressKind::Intermediate);
    EXPECT_EQ(bar.Bar->Value(), 0);
    EXPECT_TRUE(bar.Bar->FilledRect().IsEmpty());
}

TEST(ProgressTest, DestroyingARunningBarStopsItsWorkers)
{
    for (int round = 0; round < 5; ++round) {
        auto bar = std::make_unique<TBar>(true);
        bar->Bar->SetValue(60);
        bar->Bar->SetProgressKind(FXProgressKind::Intermediate);
        // Waits of 0, 7, 14, 21 and 28 ms let the deletion fall at different moments of the slide
        // and the run.
        ProcessFor(std::chrono::milliseconds(round * 7));
        delete bar->Bar;
        // A frame handed over before the end must not reach the freed control.
        ProcessFor(std::chrono::milliseconds(40));
    }
}

TEST(ProgressTest, ARestartFromInsideAFrameDoesNotDeadlock)
{
    TBar bar(true);
    bool restarted = false;
    // Replaces the recording handler, so Frames gains nothing in this test.
    bar.Bar->OnPaintBuffer = [&](TComponent*) {
        if (!restarted && !bar.Bar->Sliding() && bar.Bar->Value() == 20) {
            // Set before SetValue, because that call paints and comes back into this handler.
            restarted = true;
            bar.Bar->SetValue(70);
        }
    };
    bar.Bar->SetValue(20);
    ASSERT_TRUE(ProcessUntil([&] { return restarted && !bar.Bar->Sliding(); }));
    // 70 % of 199 is 139.3, rounded to 139.
    EXPECT_EQ(bar.Bar->FilledRect().Width(), 139);
}

TEST(ProgressTest, BarAndTrackColoursPerKindAndTheme)
{
    struct Case {
        bool Dark;
        FXProgressKind Kind;
        bool TrackShown;
        TColor Bar; // 0: the accent
    };
    const Case cases[] = {
        {true, FXProgressKind::Normal, true, 0},
        {false, FXProgressKind::Normal, true, 0},
        {true, FXProgressKind::Paused, true, RGB(252, 225, 0)},
        {false, FXProgressKind::Paused, true, RGB(157, 93, 0)},
        {true, FXProgressKind::Error, true, RGB(255, 153, 164)},
        {false, FXProgressKind::Error, true, RGB(196, 43, 28)},
        {true, FXProgressKind::Intermediate, false, 0},
    };
    for (const Case& c : cases) {
        UseDarkTheme(c.Dark);
        TBar bar;
        bar.Bar->SetValue(50);
        bar.Bar->SetProgressKind(c.Kind);
        // The moving segment needs a few frames before it covers part of the track and has a
        // middle to sample.
        if (c.Kind == FXProgressKind::Intermediate) {
            const std::size_t painted = bar.Frames.size();
            ASSERT_TRUE(ProcessUntil([&] { return bar.Frames.size() >= painted + 3; }));
        }
        const TRect filled = bar.Bar->FilledRect();
        const TColor accent = ThemeManager->SystemColorSet->Accent();
        const TColor track = c.Dark ? RGB(251, 251, 251) : RGB(43, 43, 43);
        const int midY = (filled.Top + filled.Bottom) / 2;
        EXPECT_EQ(bar.Pixel((filled.Left + filled.Right) / 2, midY), c.Bar ? c.Bar : accent) << int(c.Kind);
        // Row 10 lies within the track's rows 9 to 11, and 20 pixels past the filled part is clear
        // of the bar: at 50 % that is x = 120.
        if (c.TrackShown)
            EXPECT_EQ(bar.Pixel(filled.Right + 20, 10), track) << int(c.Kind);
        else
            EXPECT_NE(bar.Pixel(filled.Right + 20, 10), track) << int(c.Kind);
        bar.Bar->SetProgressKind(FXProgressKind::Normal);
    }
    UseDarkTheme(false);
}

TEST(ProgressTest, ADisabledBarShowsItsAccentInGrey)
{
    TBar bar;
    bar.Bar->SetValue(50);
    bar.Bar->SetEnabled(false);
    bar.Bar->UpdateTheme(false);
    // At 50 % the bar covers columns 0 to 99, so this point lies in its filled part.
    EXPECT_EQ(bar.Pixel(50, 10), GreyColor(ThemeManager->SystemColor->Accent()));
}

TEST(ProgressTest, CustomColoursReplaceTheThemeOnes)
{
    TBar bar;
    bar.Bar->SetValue(50);
    bar.Bar->CustomColors().SetAccent(RGB(10, 200, 30));
    bar.Bar->CustomColors().SetEnabled(true);
    EXPECT_EQ(bar.Pixel(50, 10), RGB(10, 200, 30));

    bar.Bar->CustomOtherColors().SetLightBackGround(RGB(1, 2, 3));
    bar.Bar->CustomOtherColors().SetDarkBackGround(RGB(1, 2, 3));
    bar.Bar->CustomOtherColors().SetEnabled(true);
    // The error kind takes its colour from the other set, although the first one is still enabled.
    // Light and dark were given the same value, so the theme does not matter.
    bar.Bar->SetProgressKind(FXProgressKind::Error);
    EXPECT_EQ(bar.Pixel(50, 10), RGB(1, 2, 3));
}

TEST(ProgressTest, PropertiesAreReachableByName)
{
    TBar bar;
    const Platform::TPropertyList& properties = bar.Bar->PublishedProperties();
    // Find returns null for a name that is not published.
    for (const char* name : {"Value", "Animations", "Orientation", "ProgressKind", "ProgressActiveLineSize",
                             "ProgressLineSize", "CustomColors", "CustomOtherColors"})
        EXPECT_NE(properties.Find(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_FALSE(bar.Bar->TabStop());
}
