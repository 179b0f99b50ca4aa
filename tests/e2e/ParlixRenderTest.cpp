// parlix --render: the dashboard drawn offscreen into a PNG picture, without any display.

#include "ParlixRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the built program with --render in a temporary sandbox and judges it from outside, by its
// exit code, the picture it leaves and what it prints. A good picture is checked by its size and a
// few sample pixels, so a moved or recoloured dashboard needs new numbers here. Failing runs must
// leave no picture behind.
constexpr int BalanceLeft = 21, BalanceRowY = 383 + 13;

class ParlixRenderTest : public ::testing::Test {
protected:
    TParlixRun Run(const QStringList& arguments) const { return FSandbox.Run(arguments); }

    QString Picture() const { return FSandbox.Path(QStringLiteral("dashboard.png")); }

    // GoogleTest builds a new fixture, and so a new folder, for each test: a picture found there
    // comes from that test's own runs.
    TParlixSandbox FSandbox;
};

TEST_F(ParlixRenderTest, DrawsTheWholeDashboardWithoutADisplay)
{
    const TParlixRun run = Run({QStringLiteral("--render"), Picture(), QStringLiteral(SAMPLE_ARCHIVE)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage image(Picture());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1250, 889));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(41, 26, 43)) << "the window colour";
    // The sample chat has more messages of Me than of Them: the green bar passes the middle.
    EXPECT_EQ(image.pixelColor(BalanceLeft + 176, BalanceRowY), QColor(89, 210, 46));
    // The middle of the bar is 175 pixels from its left end; green at offset 176 and red at offset
    // 340 place the end of the green between them.
    EXPECT_EQ(image.pixelColor(BalanceLeft + 340, BalanceRowY), QColor(255, 0, 0));
    EXPECT_TRUE(QDir(FSandbox.Path(QStringLiteral("home"))).isEmpty()) << "the stored chat is not touched";
}

TEST_F(ParlixRenderTest, UnreadableInputFailsWithoutAPicture)
{
    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
    };
    // Path() merely builds names, so the table can name chat.txt before the file is written below.
    const Case cases[] = {
        {"missing archive", {QStringLiteral("--render"), Picture(), QStringLiteral("/nonexistent/chat.zip")}, 1},
        {"no partner", {QStringLiteral("--render"), Picture(), FSandbox.Path(QStringLiteral("chat.txt"))}, 2},
        {"no path", {QStringLiteral("--render"), Picture()}, 2},
    };
    QFile text(FSandbox.Path(QStringLiteral("chat.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("31/12/2023, 22:15 - Ann: hello\n");
    // Closing flushes the text to disk, where the program started in the loop can read it.
    text.close();
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments).ExitCode, c.exitCode) << c.what;
        EXPECT_FALSE(QFile::exists(Picture())) << c.what;
    }
}

TEST_F(ParlixRenderTest, WithoutItsWindowModuleThePictureFailsAndTheReportStillWorks)
{
    ASSERT_TRUE(QDir(FSandbox.Path(QString())).mkdir(QStringLiteral("alone")));
    const QString program = FSandbox.Path(QStringLiteral("alone/parlix"));
    // The copy leaves the window module behind; its folder has to exist first, because QFile::copy
    // creates none.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PARLIX_PROGRAM), program));
    const TParlixRun render = FSandbox.Run({QStringLiteral("--render"), Picture(), QStringLiteral(SAMPLE_ARCHIVE)}, program);
    EXPECT_EQ(render.ExitCode, 1);
    // The reason after the last colon is left out of the comparison, so its wording may vary.
    const QString expected = QStringLiteral("parlix: cannot load the window module %1: ")
                                 .arg(FSandbox.Path(QStringLiteral("alone/" PARLIX_WINDOW_MODULE)));
    EXPECT_TRUE(QString::fromLocal8Bit(render.Err).startsWith(expected)) << render.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Picture()));

    const TParlixRun report = FSandbox.Run({QStringLiteral("--report"), QStringLiteral(SAMPLE_ARCHIVE)}, program);
    EXPECT_EQ(report.ExitCode, 0) << report.Err.toStdString();
    EXPECT_TRUE(report.Out.startsWith("Your chat with Ann")) << report.Out.toStdString();
}

} // namespace
