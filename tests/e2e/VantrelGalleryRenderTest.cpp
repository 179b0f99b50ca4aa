// vantrel-gallery --render: the gallery window drawn offscreen into a PNG picture, without a display.

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the gallery program without a display and judges it by its exit code, its error output and
// the pixels of the PNG it leaves behind. Run starts one process and waits for its end, and
// Picture names the file that the tests pass on the command line and then load. Many pixel
// positions are fixed numbers, so a change to the gallery's layout means new coordinates here.
constexpr int ExitTimeout = 60'000;
/// The height of the gallery window's own title bar.
constexpr int TitleBarHeight = 32;

struct TGalleryRun {
    // Stays at -1 when the program never started or had to be killed, which matches none of the
    // codes the tests expect (0, 1 and 2).
    int ExitCode = -1;
    QString Err;
};

/// Runs the gallery with no display and with the user's folders in a temporary directory.
class VantrelGalleryRender : public ::testing::Test {
protected:
    TGalleryRun Run(const QStringList& arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With neither display variable set the program can't reach a desktop by accident, so a
        // picture shows that rendering needs no display.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QOR_REGISTRY_DIR"})
            environment.insert(QString::fromLatin1(name), FSandbox.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GALLERY_PROGRAM), arguments);
        // This also fails when the program could not be started; the kill then has nothing to do,
        // and the caller gets the default result with an empty Err.
        if (!process.waitForFinished(ExitTimeout)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QString Picture() const { return FSandbox.filePath(QStringLiteral("gallery.png")); }

    QTemporaryDir FSandbox;
};

} // namespace

TEST_F(VantrelGalleryRender, PaintsTheWindowInTheThemesFormBackground)
{
    struct Case {
        QStringList Theme;
        QColor Background;
        QColor Control; // an opaque control at rest
    };
    const QColor light(0xF3, 0xF3, 0xF3), lightControl(0x8B, 0x8B, 0x8B);
    const Case cases[] = {
        {{}, light, lightControl}, // light unless asked
        {{QStringLiteral("--theme"), QStringLiteral("light")}, light, lightControl},
        {{QStringLiteral("--theme"), QStringLiteral("dark")}, QColor(0x20, 0x20, 0x20), QColor(0x9D, 0x9F, 0xA2)},
    };
    const QColor accent(0x00, 0x78, 0xD4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Theme.join(u' ').toStdString());
        // All cases share one file name; without this a run that wrote nothing could pass on the
        // picture of the case before.
        QFile::remove(Picture());
        const TGalleryRun run = Run(QStringList{QStringLiteral("--render"), Picture()} + c.Theme);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QImage image(Picture());
        ASSERT_FALSE(image.isNull());
        // The window's own title bar sits above the 1480 x 900 samples, in the window's colour.
        EXPECT_EQ(image.size(), QSize(1480, 900 + TitleBarHeight));
        // The points are given within the samples, so the title bar's height is added to y: (1277,
        // 897) is read at (1277, 929), just inside the 932 rows of the picture.
        for (const QPoint point : {QPoint(2, 2), QPoint(600, 2), QPoint(1277, 897), QPoint(600, 100), QPoint(10, 890)})
            EXPECT_EQ(image.pixelColor(point + QPoint(0, TitleBarHeight)), c.Background) << point.x() << "," << point.y();
        // No offset here: row 2 of the picture lies within the 32 rows of the title bar.
        EXPECT_EQ(image.pixelColor(600, 2), c.Background) << "the title bar";
        EXPECT_EQ(image.pixelColor(230, 97 + TitleBarHeight), accent) << "the first colour set's accent swatch";
        EXPECT_EQ(image.pixelColor(25, 845 + TitleBarHeight), c.Control) << "the fully opaque sample control";
    }
}

TEST_F(VantrelGalleryRender, WrongUsageOrAnUnwritableFileMakesNoPicture)
{
    struct Case {
        const char* What;
        QStringList Arguments;
        int ExitCode;
    };
    // Code 2 is expected for arguments the program rejects and 1 for a picture it could not write,
    // here because the folder named missing was never made.
    const Case cases[] = {
        {"unknown theme", {QStringLiteral("--render"), Picture(), QStringLiteral("--theme"), QStringLiteral("blue")}, 2},
        {"theme without picture", {QStringLiteral("--theme"), QStringLiteral("dark")}, 2},
        {"no file name", {QStringLiteral("--render")}, 2},
        {"unknown argument", {QStringLiteral("--render"), Picture(), QStringLiteral("--fast")}, 2},
        {"unwritable file", {QStringLiteral("--render"), FSandbox.filePath(QStringLiteral("missing/gallery.png"))}, 1},
        {"popup without picture", {QStringLiteral("--popup")}, 2},
    };
    for (const Case& c : cases) {
        const TGalleryRun run = Run(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.What;
        EXPECT_FALSE(run.Err.isEmpty()) << c.What;
        // Each test gets a fresh fixture with its own folder, so a picture found here could only
        // come from one of these runs.
        EXPECT_FALSE(QFile::exists(Picture())) << c.What;
    }
}

TEST_F(VantrelGalleryRender, DrawsThePopupMenuWithSeeThroughCornersAndTheSecondItemHighlighted)
{
    struct Case {
        QStringList Theme;
        QColor Background; // the tinted background where no screenshot can be taken
    };
    const Case cases[] = {
        {{}, QColor(0xFF, 0xFF, 0xFF)},
        {{QStringLiteral("--theme"), QStringLiteral("dark")}, QColor(0x00, 0x00, 0x00)},
    };
    const QColor accent(0x32, 0xAA, 0xFF); // the theme manager's accent: the default one made lighter
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Theme.join(u' ').toStdString());
        QFile::remove(Picture());
        const TGalleryRun run = Run(QStringList{QStringLiteral("--popup"), QStringLiteral("--render"), Picture()} + c.Theme);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QImage image(Picture());
        ASSERT_FALSE(image.isNull());
        // Seven items of 35 pixels, a separator of one and five pixels above and below.
        EXPECT_EQ(image.height(), 7 * 35 + 1 + 10);
        EXPECT_GE(image.width(), 215);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the rounded corner is cut out";
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
        EXPECT_EQ(image.pixelColor(0, image.height() / 2), accent) << "the accent outline";
        // The top margin and two rows come to 75, and 17 more is the middle of the third row: y =
        // 92.
        EXPECT_EQ(image.pixelColor(image.width() / 2, 5 + 35 + 35 + 17), c.Background) << "the third item's row";
        // y = 57 is the middle of the second row, which covers 40 to 74. The exact highlight
        // colour is left open: it only has to differ from the plain background and be fully
        // opaque.
        const QColor highlight = image.pixelColor(15, 5 + 35 + 17);
        EXPECT_NE(highlight, c.Background) << "the second item is highlighted";
        EXPECT_EQ(highlight.alpha(), 255);
    }
}

TEST_F(VantrelGalleryRender, DrawsTheSampleDialogInTheThemesContentColour)
{
    struct Case {
        const char* Theme;
        QColor Content;
        QColor ButtonStrip;
    };
    const Case cases[] = {
        {"light", QColor(0xFB, 0xFB, 0xFB), QColor(0xF3, 0xF3, 0xF3)},
        {"dark", QColor(0x2B, 0x2B, 0x2B), QColor(0x20, 0x20, 0x20)},
    };
    const QColor accent(0x32, 0xAA, 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Theme);
        QFile::remove(Picture());
        const TGalleryRun run = Run({QStringLiteral("--render"), Picture(), QStringLiteral("--dialog"),
                                     QStringLiteral("--theme"), QString::fromLatin1(c.Theme)});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QImage image(Picture());
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 400 + 2 * 20) << "the least content width and its padding";
        EXPECT_EQ(image.pixelColor(5, 60), c.Content) << "left of the title";
        // The row of buttons, right to left: Yes, No, Cancel, each 110 wide with 10 between.
        const int row = image.height() - 10 - 35 / 2;
        // Five pixels from the bottom is below the buttons, which end 10 pixels above the edge, so
        // the strip itself is seen.
        EXPECT_EQ(image.pixelColor(5, image.height() - 5), c.ButtonStrip);
        // Yes covers x from 440 - 10 - 110 = 320 to 429, so x = 330 lies ten pixels in from its
        // left edge.
        EXPECT_EQ(image.pixelColor(440 - 10 - 100, row), accent) << "Yes, the highlighted button";
        EXPECT_NE(image.pixelColor(440 - 2 * 120 - 100, row), accent) << "No";
        EXPECT_NE(image.pixelColor(440 - 3 * 120 - 100, row), accent) << "Cancel";
    }
}
