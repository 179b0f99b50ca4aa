#include "Text.h"

#include "Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <random>

namespace Platform {
namespace {

/// The locale's lower-case mapping, which every fast path must give.
QString LocaleLower(QStringView text)
{
    return QLocale::system().toLower(text.toString());
}

TEST(LowerCase, PerCharacterPathAgreesWithTheLocaleMapping)
{
    struct Case {
        const char16_t* text;
        bool perCharacter;
    } const cases[] = {
        {u"Hello WORLD_42", true},
        {u"\u00C9T\u00C9 \u0218I \u00CEN", true}, // Latin letters with accents and comma below
        {u"\U0001F602 XD \U0001F44D\U0001F3FD", true}, // emoji and a skin-tone modifier
        {u"\U00010400", true},                        // a capital outside the basic plane
        {u"\u0130stanbul", false},                    // dotted capital I expands
        {u"\u039F\u0394\u039F\u03A3", false},          // final sigma depends on context
    };
    // Turkish, Azeri and Lithuanian lower-case some letters their own way.
    const QLocale::Language language = QLocale::system().language();
    const bool plainLocale = language != QLocale::Turkish && language != QLocale::Azerbaijani && language != QLocale::Lithuanian;
    for (const Case& c : cases) {
        const QStringView text(c.text);
        std::u16string out(static_cast<std::size_t>(text.size()), u'\0');
        EXPECT_EQ(TryLowerCasePerCharacter(text, out.data()), c.perCharacter && plainLocale) << text.toString().toStdString();
        if (c.perCharacter && plainLocale) {
            EXPECT_EQ(QStringView(out), LocaleLower(text));
        }
        EXPECT_EQ(LowerCase(text), LocaleLower(text));
    }
}

TEST(LowerCase, AgreesWithTheLocaleMappingOnRandomText)
{
    // Characters from the scripts chats are written in, capitals and marks that lower-case in
    // special ways, emoji halves and lone surrogates.
    std::u16string pool = u"aZ 09_!?.:'\r\u00C0\u00DF\u00C9\u0102\u0103\u00CE\u0218\u021A\u0130\u0131\u0391\u03A3"
                          u"\u03C2\u0401\u042F\u0531\u1E9E\u2126\u212A\u24B6\uFF21\u0345";
    pool += {char16_t(0xD83D), char16_t(0xDE02), char16_t(0xD801), char16_t(0xDC00), char16_t(0xD83C)};
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1), length(0, 12);
    for (int i = 0; i < 20'000; ++i) {
        std::u16string text(length(random), u' ');
        for (char16_t& c : text)
            c = pool[pick(random)];
        std::u16string out(text.size(), u'\0');
        if (TryLowerCasePerCharacter(text, out.data())) {
            ASSERT_EQ(QStringView(out), LocaleLower(text)) << i;
        }
        ASSERT_EQ(LowerCase(text), LocaleLower(text)) << i;
    }
}

TEST(LowerCase, Utf8PerCharacterPathGivesTheUtf8OfTheUtf16One)
{
    // Valid text only (UTF-8 holds no lone surrogates); some capitals change their byte count
    // (U+023A takes two bytes, its lower case three; the Kelvin sign three, its lower case one).
    const std::u32string pool = U"aZ 09_!?.:'\r\u00C0\u00DF\u00C9\u0102\u00CE\u0218\u021A\u023A\u0130\u0391\u03A3"
                                U"\u0401\u1E9E\u2126\u212A\u24B6\uFF21\U0001F602\U00010400\U0001E900";
    constexpr std::size_t AsciiInPool = 12;
    std::mt19937 random(77);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1), pickAscii(0, AsciiInPool - 1), length(0, 40);
    std::string out(LowerCaseUtf8Room(40 * 4), '\0');
    for (int i = 0; i < 20'000; ++i) {
        // Every other text is long runs of ASCII, which is read eight bytes at a time.
        std::u32string text(length(random), U' ');
        for (char32_t& c : text)
            c = pool[i % 2 ? pick(random) : pickAscii(random)];
        const QString utf16 = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
        const QByteArray utf8 = utf16.toUtf8();
        ASSERT_EQ(Utf16Length(utf8), utf16.size()) << i;
        std::u16string lower16(static_cast<std::size_t>(utf16.size()), u'\0');
        const bool perCharacter = TryLowerCasePerCharacter(utf16, lower16.data());
        const auto lower8 = TryLowerCasePerCharacter(utf8, out.data());
        ASSERT_EQ(lower8.has_value(), perCharacter) << i;
        if (perCharacter) {
            ASSERT_EQ(QByteArrayView(out.data(), lower8->Bytes), QStringView(lower16).toUtf8()) << i;
            ASSERT_EQ(lower8->Utf16Length, utf16.size()) << i;
        }
    }
}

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
