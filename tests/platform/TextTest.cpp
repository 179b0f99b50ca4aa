#include "Text.h"

#include "Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace Platform {
namespace {

TEST(SplitLines, BreaksAtCrLfLfAndLoneCr)
{
    struct Case {
        const char16_t* text;
        std::vector<QString> lines;
    } const cases[] = {
        {u"", {}},
        {u"a", {u"a"_qs}},
        {u"a\n", {u"a"_qs}},
        {u"a\r\nb\rc\nd", {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}},
        {u"a\n\nb\n", {u"a"_qs, u""_qs, u"b"_qs}},
        {u"\n", {u""_qs}},
        {u"a\r\r\nb", {u"a"_qs, u""_qs, u"b"_qs}},
        {u"a\n\r", {u"a"_qs, u""_qs}},
    };
    for (const Case& c : cases) {
        std::vector<QString> lines;
        for (const QStringView line : SplitLines(QStringView(c.text)))
            lines.push_back(line.toString());
        EXPECT_EQ(lines, c.lines) << QString::fromUtf16(c.text).toStdString();
        // The byte form splits the same way.
        const QByteArray bytes = QString::fromUtf16(c.text).toUtf8();
        EXPECT_EQ(SplitLines(QByteArrayView(bytes)).size(), c.lines.size());
    }
}

class TextFileTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes)
    {
        const QString path = FFolder.filePath(QStringLiteral("file.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QTemporaryDir FFolder;
};

TEST_F(TextFileTest, SkipsTheByteOrderMarkAndRejectsInvalidUtf8)
{
    EXPECT_EQ(ReadUtf8TextFile(Write("\xEF\xBB\xBF" "Ann")), QStringLiteral("Ann"));
    EXPECT_EQ(ReadUtf8TextFile(Write("An\xC8\x99 \n")), QStringLiteral("An\u0219 \n"));
    EXPECT_EQ(ReadUtf8TextFile(Write("")), QString());
    for (const QByteArray& invalid : {QByteArray("\xFF"), QByteArray("a\xC3"), QByteArray("\xED\xA0\x80"), QByteArray("\xC0\x80")})
        EXPECT_THROW(ReadUtf8TextFile(Write(invalid)), Exception);
    EXPECT_THROW(ReadUtf8TextFile(FFolder.filePath(QStringLiteral("missing.txt"))), Exception);
}

TEST_F(TextFileTest, WritesUtf8WithByteOrderMark)
{
    const QString path = FFolder.filePath(QStringLiteral("out.dat"));
    WriteUtf8TextFile(path, QStringLiteral("Ann \U0001F602"));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\xEF\xBB\xBF" "Ann \xF0\x9F\x98\x82"));
    EXPECT_EQ(ReadUtf8TextFile(path), QStringLiteral("Ann \U0001F602"));
}

} // namespace
} // namespace Platform
