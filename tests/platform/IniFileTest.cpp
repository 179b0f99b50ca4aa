/*
 * Each test puts raw bytes into a real file and asks TIniFile for sections and keys, so decoding,
 * line splitting and lookup are checked together. Load writes and opens the file in one step, and
 * the two tables run one small file for each row. The expected results carry the rules: names
 * match without regard to case, the first match wins, and whatever can't be found or understood
 * yields the caller's default instead of an error.
 */
#include "IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using Platform::TIniFile;

namespace {

/// Writes content to a file in a fresh folder and reads it as an INI file.
class IniFileTest : public ::testing::Test {
protected:
    // Every call rewrites the same test.ini, and Truncate keeps a shorter content from leaving the
    // tail of a longer one behind. A failed open is reported with EXPECT_TRUE because the fatal
    // ASSERT macros can't be used in a function that returns a value.
    TIniFile Load(const QByteArray& content)
    {
        const QString path = FDir.filePath(QStringLiteral("test.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        return TIniFile(path);
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(IniFileTest, ReadsStringsByTheProfileRules)
{
    struct Case {
        const char* Content;
        const char* Section;
        const char* Key;
        const char* Expected;
    };
    // The key is split at the first equals sign, so Path=a=b=c gives a=b=c. Blanks around names
    // and values are dropped, but quotes and %TEMP% stay as written. A key with nothing after the
    // equals sign counts as found and gives an empty text. Of two sections that differ only in
    // case the second is not merged into the first: Other=x under [a] stays missing.
    const Case cases[] = {
        {"[Report]\nReport Version=1.1.0\n", "Report", "Report Version", "1.1.0"},
        {"[report]\nREPORT VERSION=1.1.0\n", "REPORT", "report version", "1.1.0"},
        {"[Report]\r\n  Report Version  =   1.1.0  \r\n", "Report", "Report Version", "1.1.0"},
        {"  [ Report ]  \nReport Version=1.1.0\n", "Report", "Report Version", "1.1.0"},
        {"[A]\nPath=a=b=c\n", "A", "Path", "a=b=c"},
        {"[A]\nKey=\n", "A", "Key", ""},
        {"[A]\nKey=first\nKey=second\n", "A", "Key", "first"},
        {"[A]\nKey=first\n[a]\nKey=second\nOther=x\n", "A", "Other", "missing"},
        {"[A]\nKey=x\n[B]\nNoEquals\n", "B", "NoEquals", "missing"},
        {"Key=before any section\n[A]\n", "A", "Key", "missing"},
        {"[A]\nKey=x\n", "B", "Key", "missing"},
        {"\xEF\xBB\xBF[A]\nKey=\xC3\xA4rger\n", "A", "Key", "\xC3\xA4rger"},
        {"[A]\nKey=\"quoted\"\n", "A", "Key", "\"quoted\""},
        {"[A]\nKey=%TEMP%\\x\n", "A", "Key", "%TEMP%\\x"},
    };
    for (const Case& c : cases) {
        const TIniFile ini = Load(c.Content);
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.Section), QString::fromUtf8(c.Key), QStringLiteral("missing")),
                  QString::fromUtf8(c.Expected))
            << c.Content;
    }
}

TEST_F(IniFileTest, KeepsAtMost2047CharactersOfAValue)
{
    // 3000 characters go in and 2047 come out: a longer value is cut, not refused.
    const QByteArray longValue(3000, 'v');
    const TIniFile ini = Load("[A]\nKey=" + longValue + "\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Key"), {}), QString(2047, u'v'));
}

TEST_F(IniFileTest, ReadsUtf16WithItsByteOrderMark)
{
    const QString text = QStringLiteral("[A]\r\nKey=w\u00e9rt\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    // The size counts UTF-16 units of two bytes each, hence the doubling. The units are copied in
    // the machine's own order, which matches the FF FE mark on little-endian hardware.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(Load(bytes).ReadString(QStringLiteral("a"), QStringLiteral("key"), {}), QStringLiteral("w\u00e9rt"));
}

TEST_F(IniFileTest, AFileThatCannotBeReadHasNoSections)
{
    const TIniFile missing(FDir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(missing.SectionExists(QStringLiteral("A")));
    EXPECT_EQ(missing.ReadString(QStringLiteral("A"), QStringLiteral("Key"), QStringLiteral("d")), QStringLiteral("d"));
    const TIniFile folder(FDir.path());
    EXPECT_FALSE(folder.SectionExists(QStringLiteral("A")));
    // The length is given because the first byte is zero, where a plain C string would end.
    const TIniFile binary = Load(QByteArray("\x00\x01\xFF\xFE\x80garbage", 12));
    EXPECT_EQ(binary.ReadString(QStringLiteral("Report"), QStringLiteral("Report Version"), {}), QString());
}

TEST_F(IniFileTest, ReadsIntegersAndBooleans)
{
    struct Case {
        const char* Value;
        std::int32_t Integer; // with the default 7
        bool WithDefaultTrue;
        bool WithDefaultFalse;
    };
    // Hexadecimal values fill all 32 bits, so 0xFFFFFFFF reads as -1, while 0x100000000 needs a
    // 33rd bit and falls back to 7. Decimal 2147483648 is one above the largest std::int32_t and
    // falls back too. Rows whose two boolean columns differ are those where the text is no number
    // and ReadBool returns its default.
    const Case cases[] = {
        {"0", 0, false, false},
        {"1", 1, true, true},
        {"2", 2, true, true},
        {"-5", -5, true, true},
        {"+5", 5, true, true},
        {"0x1", 1, true, true},
        {"0X1f", 31, true, true},
        {"0xFFFFFFFF", -1, true, true},
        {"0x0", 0, false, false},
        {"0x", 7, true, false},
        {"0x100000000", 7, true, false},
        {"0x-1", 7, true, false},
        {"true", 7, true, false},
        {"1.0", 7, true, false},
        {"12abc", 7, true, false},
        {"2147483648", 7, true, false},
        {"", 7, true, false},
    };
    for (const Case& c : cases) {
        const TIniFile ini = Load(QByteArray("[A]\nKey=") + c.Value + "\n");
        const QString section = QStringLiteral("A");
        const QString key = QStringLiteral("Key");
        EXPECT_EQ(ini.ReadInteger(section, key, 7), c.Integer) << c.Value;
        EXPECT_EQ(ini.ReadBool(section, key, true), c.WithDefaultTrue) << c.Value;
        EXPECT_EQ(ini.ReadBool(section, key, false), c.WithDefaultFalse) << c.Value;
    }
    const TIniFile ini = Load("[A]\n");
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("A"), QStringLiteral("Missing"), true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("Missing"), 42), 42);
}
