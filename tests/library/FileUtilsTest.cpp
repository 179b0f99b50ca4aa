/*
 * Checks two text helpers: one that makes a string usable as a file name, and one that splits an
 * icon location into a file and an index. The second also depends on the disk, because the name of
 * an existing file is taken whole even if it holds a comma.
 */
#include "Qor.FileUtils.h"

#include "../LinuxSandbox.h"

#include <gtest/gtest.h>

using namespace Qor;

TEST(SanitizeFileName, ReplacesTheTenForbiddenCharacters)
{
    EXPECT_EQ(SanitizeFileName(QStringLiteral("Parlix/Pro: v2")), QStringLiteral("Parlix_Pro_ v2"));
    // Nine visible characters and the NUL make ten, hence the ten underscores expected between a
    // and b.
    const QString forbidden = QStringLiteral("/|<>\\?\":*") + QChar(u'\0');
    EXPECT_EQ(SanitizeFileName(QStringLiteral("a") + forbidden + QStringLiteral("b")), QStringLiteral("a__________b"));
    EXPECT_EQ(SanitizeFileName(QStringLiteral("Grüße, 'Ünïcode' & more.exe")), QStringLiteral("Grüße, 'Ünïcode' & more.exe"));
}

TEST(ParseIconLocation, SplitsAFileAndAnIndex)
{
    const TLinuxSandbox sandbox;
    const QString existing = sandbox.Path(QStringLiteral("icons,2"));
    WriteTestFile(existing, "an existing file whose name holds a comma");
    const QString missing = sandbox.Path(QStringLiteral("app"));
    struct Case {
        QString location;
        QString fileName;
        std::int16_t index;
    };
    // A suffix that is no number stays part of the name. 70000 does not fit 16 bits and wraps to
    // 70000 - 65536 = 4464.
    const Case cases[] = {
        {existing, existing, 0},
        {missing + QStringLiteral(", 3"), missing, 3},
        {missing + QStringLiteral(",-12"), missing, -12},
        {missing + QStringLiteral(",x3"), missing + QStringLiteral(",x3"), 0},
        {missing + QStringLiteral(","), missing + QStringLiteral(","), 0},
        {missing + QStringLiteral(",70000"), missing, 4464},
        {QStringLiteral("/opt/a,b/app"), QStringLiteral("/opt/a,b/app"), 0},
        {QStringLiteral("app.png,1"), QStringLiteral("app.png"), 1},
        {QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        // Both outputs start with wrong values, so a case passes only if the function sets them,
        // even for an empty location.
        QString fileName = QStringLiteral("stale");
        std::int16_t index = 99;
        ParseIconLocation(c.location, fileName, index);
        EXPECT_EQ(fileName, c.fileName) << c.location.toStdString();
        EXPECT_EQ(index, c.index) << c.location.toStdString();
    }
}
