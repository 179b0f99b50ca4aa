/*
 * Shows a blur material on a form and reads the pixels it painted, with a wallpaper file that the
 * test writes itself. TWallpaper redirects the global wallpaper source to that file and clears the
 * shared WallpaperImages; TScene builds form and material in a fixed order. A typical test writes
 * the wallpaper, creates the scene, changes something and then compares a pixel of the front
 * buffer. Images and theme are shared between tests, so whatever a test changes there has to be
 * put back.
 */
#include "Vantrel.BlurMaterial.h"

#include "Form.h"
#include "ScreenCapture.h"
#include "Vantrel.ThemeManager.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Vantrel;
using Platform::TForm;

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

/// The desktop's wallpaper: a picture file that the test can change, red on the left half of the
/// desktop and blue on the right.
class TWallpaper {
public:
    // The former source is saved before the body replaces it, so that the destructor can restore
    // it.
    TWallpaper() : FDesktopSource(WallpaperFileSource)
    {
        WallpaperFileSource = [this] { return FFile; };
        // Clears the shared images, so that nothing loaded from an earlier wallpaper is shown.
        WallpaperImages() = {};
    }
    ~TWallpaper()
    {
        // The installed source refers to this object and must be replaced before the object is
        // gone.
        WallpaperFileSource = FDesktopSource;
        WallpaperImages() = {};
    }
    // A copy would restore the source a second time, while the installed function still pointed to
    // the first object.
    TWallpaper(const TWallpaper&) = delete;
    TWallpaper& operator=(const TWallpaper&) = delete;

    static TRect Desktop() { return Platform::ScreenArea(Platform::VirtualDesktopIndex); }

    /// Writes the wallpaper file, left half left and right half right.
    void Write(const QColor& left, const QColor& right)
    {
        const TRect desktop = Desktop();
        // The picture is as large as the desktop, so one picture pixel stands for one desktop
        // pixel and the colour edge lies at half the width.
        QImage picture(desktop.Width(), desktop.Height(), QImage::Format_RGB32);
        picture.fill(right);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 2; ++x)
                picture.setPixelColor(x, y, left);
        ASSERT_TRUE(picture.save(FFile, "PNG"));
        // Each picture a change of its own, even when written within one clock tick.
        QFile file(FFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The time goes up by one second per write, so a rewritten file has a new time even if its
        // size stays the same.
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000 + ++FWrites), QFileDevice::FileModificationTime));
    }
    void Remove() { QFile::remove(FFile); }

private:
    FXWallpaperSource FDesktopSource;
    // Must be declared before FFile, whose initial value asks this directory for a path. The
    // directory and its files are removed with the object.
    QTemporaryDir FDir;
    QString FFile = FDir.filePath(QStringLiteral("wallpaper.png"));
    int FWrites = 0;
};

/// A blur material on a form whose client area starts at the desktop point (x, y).
struct TScene {
    explicit TScene(FXBlurVersion version, int x = 0, int y = 0)
    {
        Form.SetBounds(x, y, 200, 160);
        Material = new FXBlurMaterial(&Form);
        Material->SetParent(&Form);
        Material->SetBounds(10, 10, 100, 100);
        // Without the tint the wallpaper's own colours can be compared; the tint test turns it on
        // again.
        Material->SetEnableTinting(false);
        Material->SetRefreshMode(FXGlassRefreshMode::Manual);
        // The handle has to exist before the version is set. A manual material whose version is
        // set earlier shows only its background until it is asked to refresh.
        Form.HandleNeeded();
        Material->SetVersion(version);
    }

    // Coordinates count from the material's corner, which lies 10 pixels right of and below the
    // form's client corner.
    QColor Pixel(int x, int y) const { return Material->FrontBuffer().Image().pixelColor(x, y); }

    TForm Form{nullptr};
    FXBlurMaterial* Material;
};

// Compares each channel by itself and allows small rounding differences; a tolerance of 0 asks for
// the exact colour.
bool Near(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Changes the theme for the whole program, so a test that turns it dark must turn it light again.
void UseDarkTheme(bool dark)
{
    ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
}

void SendFormMoved(FXBlurMaterial& material)
{
    // The message goes straight to the material and the form stays where it is, so a changed pixel
    // comes from a new look at the wallpaper and not from a new position.
    Platform::TMessage moved{FXMessageFirst + 1, 0, 0, 0};
    material.WndProc(moved);
}

} // namespace

TEST(BlurMaterialTest, ShowsThePartOfTheWallpaperBehindIt)
{
    TWallpaper wallpaper;
    wallpaper.Write(Red, Blue);
    // Starts the form 40 pixels past the middle, so the material lies entirely on the blue half.
    const int right = TWallpaper::Desktop().Width() / 2 + 40;
    struct Case {
        const char* Where;
        int X;
        QColor Expected;
    };
    const Case cases[] = {{"on the left half", 0, Red}, {"on the right half", right, Blue}};
    for (const Case& c : cases) {
        TScene scene(FXBlurVersion::Wallpaper, c.X, 0);
        EXPECT_TRUE(Near(scene.Pixel(50, 50), c.Expected)) << c.Where << ": " << scene.Pixel(50, 50).name().toStdString();
    }
}

TEST(BlurMaterialTest, TheBlurredVersionMixesColoursAcrossAnEdge)
{
    TWallpaper wallpaper;
    wallpaper.Write(Red, Blue);
    // The material's middle column lies on the wallpaper's edge.
    const int x = TWallpaper::Desktop().Width() / 2 - 60;
    for (const FXBlurVersion version : {FXBlurVersion::Wallpaper, FXBlurVersion::WallpaperBlurred}) {
        TScene scene(version, x, 0);
        // The material starts 60 - 10 = 50 pixels left of the edge, so column 49 is the last red
        // one. Unblurred it holds no blue; blurred it must hold some of both colours.
        const QColor edge = scene.Pixel(49, 50);
        const bool mixed = edge.red() > 20 && edge.blue() > 20;
        EXPECT_EQ(mixed, version == FXBlurVersion::WallpaperBlurred) << edge.name().toStdString();
    }
}

TEST(BlurMaterialTest, TintVeilsThePictureWithTheThemesBackground)
{
    TWallpaper wallpaper;
    wallpaper.Write(Red, Red);
    struct Case {
        bool Dark;
        QColor Expected; ///< red under white at 200 / 255, or under black at 75 / 255
    };
    // Light: white at 200 / 255 lifts green and blue from 0 to 200 and leaves red at 255. Dark:
    // black at 75 / 255 leaves 255 * 180 / 255 = 180 of the red.
    const Case cases[] = {{false, QColor(255, 200, 200)}, {true, QColor(180, 0, 0)}};
    for (const Case& c : cases) {
        UseDarkTheme(c.Dark);
        TScene scene(FXBlurVersion::Wallpaper);
        scene.Material->SetEnableTinting(true);
        EXPECT_TRUE(Near(scene.Pixel(50, 50), c.Expected)) << scene.Pixel(50, 50).name().toStdString();
    }
    UseDarkTheme(false);
}

TEST(BlurMaterialTest, WithoutAnImageTheBackgroundShows)
{
    TWallpaper wallpaper;
    wallpaper.Write(Red, Red);
    struct Case {
        const char* What;
        FXBlurVersion Version;
        bool Busy;
    };
    // Offscreen there is no screen to capture: the screenshot version has no image.
    const Case cases[] = {
        {"version None", FXBlurVersion::None, false},
        {"no screenshot", FXBlurVersion::Screenshot, false},
        {"an image being rebuilt", FXBlurVersion::Wallpaper, true},
    };
    for (const Case& c : cases) {
        TScene scene(c.Version);
        // Set after the scene has been built, so a picture is already there and the redraw must
        // still fall back to the background.
        WallpaperImages().Busy = c.Busy;
        scene.Material->Redraw();
        EXPECT_TRUE(Near(scene.Pixel(50, 50), Qt::white, 0)) << c.What;
        // The flag is shared, so it is cleared before the next case builds its scene.
        WallpaperImages().Busy = false;
    }
}

TEST(BlurMaterialTest, AutomaticModeLooksAgainWhenTheFormMoves)
{
    TWallpaper wallpaper;
    wallpaper.Write(Red, Red);
    struct Case {
        FXGlassRefreshMode Mode;
        QColor AfterMove;
    };
    const Case cases[] = {{FXGlassRefreshMode::Automatic, Blue}, {FXGlassRefreshMode::Manual, Red}};
    for (const Case& c : cases) {
        // The case before left a blue file behind, and each scene has to start from red.
        wallpaper.Write(Red, Red);
        TScene scene(FXBlurVersion::Wallpaper);
        scene.Material->SetRefreshMode(c.Mode);
        wallpaper.Write(Blue, Blue);
        // Painting again must not read the changed file; that is left to the move message below.
        scene.Material->Redraw();
        EXPECT_TRUE(Near(scene.Pixel(50, 50), Red)) << "no refresh while the form stays still";
        SendFormMoved(*scene.Material);
        EXPECT_TRUE(Near(scene.Pixel(50, 50), c.AfterMove)) << static_cast<int>(c.Mode);
    }
}

TEST(BlurMaterialTest, OnlyAManualMaterialWaitsToBeAskedBeforeItFirstShows)
{
    TWallpaper wallpaper;
    wallpaper.Write(Red, Red);
    struct Case {
        FXGlassRefreshMode Mode;
        QColor Shown;
    };
    const Case cases[] = {{FXGlassRefreshMode::Automatic, Red}, {FXGlassRefreshMode::Timer, Red},
                          {FXGlassRefreshMode::Manual, Qt::white}};
    for (const Case& c : cases) {
        // Otherwise a picture loaded for the case before could show up in the manual case, which
        // expects white.
        WallpaperImages() = {};
        TForm form(nullptr);
        auto* material = new FXBlurMaterial(&form);
        material->SetParent(&form);
        material->SetVersion(FXBlurVersion::Wallpaper);
        material->SetEnableTinting(false);
        // Version and mode are both set before the handle exists, so the first showing alone
        // decides whether a picture is fetched.
        material->SetRefreshMode(c.Mode);
        form.HandleNeeded();
        material->SetRefreshMode(FXGlassRefreshMode::Manual); // no timer runs on
        EXPECT_TRUE(Near(material->FrontBuffer().Image().pixelColor(50, 50), c.Shown)) << static_cast<int>(c.Mode);
    }
}

TEST(BlurMaterialTest, AMissingWallpaperIsPickedUpOnceItExists)
{
    TWallpaper wallpaper;
    wallpaper.Remove();
    TScene scene(FXBlurVersion::Wallpaper);
    EXPECT_TRUE(Near(scene.Pixel(50, 50), Qt::white, 0)) << "no wallpaper and no screen to capture";
    ASSERT_TRUE(WallpaperImages().WallpaperIdentity);
    // A missing file is remembered with size -1, which no existing file can have, so its later
    // arrival counts as a change.
    EXPECT_EQ(WallpaperImages().WallpaperIdentity->Size, -1);

    wallpaper.Write(Blue, Blue);
    // The material is in manual mode and has to be asked before it looks at the file again.
    scene.Material->SyncroniseImage();
    EXPECT_TRUE(Near(scene.Pixel(50, 50), Blue));
}

TEST(BlurMaterialTest, TheScreenIsCapturedAtMostOnceASecond)
{
    TWallpaper wallpaper;
    TScene scene(FXBlurVersion::Screenshot);
    // The time is noted even though the capture yields no image offscreen, so a failed attempt
    // also counts towards the limit.
    ASSERT_TRUE(WallpaperImages().LastCapture);
    // Copies the time itself, because the shared value is overwritten by the next capture.
    const auto first = *WallpaperImages().LastCapture;
    scene.Material->SyncroniseImage();
    EXPECT_EQ(*WallpaperImages().LastCapture, first);
    // RebuildImage does not wait for the second to pass, unlike SyncroniseImage just above.
    scene.Material->RebuildImage();
    EXPECT_NE(*WallpaperImages().LastCapture, first) << "asked for, the capture is made at once";
}
