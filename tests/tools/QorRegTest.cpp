/*
 * Runs the registry command tool inside the test process and checks exit codes, printed text and
 * what the registry holds afterwards. The fixture's Run supplies a console that writes into
 * strings and takes its replies from a queue, and Snapshot reads the stored values back in raw
 * form for comparison. Most tests go through parsed strings, while one passes raw bytes to cover
 * arguments that are not valid text. Within a test the commands run in order on one sandbox, so
 * later steps can build on earlier ones.
 */
#include "QorRegCommand.h"

#include "Registry.h"
#include "Text.h"
#include "../RegistrySandbox.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <map>

using namespace Platform;

namespace {

// Keeps the two output streams apart, so a test can tell that an error message went to standard
// error.
struct TResult {
    int Code;
    QString Out;
    QString Err;
};

// The test framework builds a new fixture object for each test, so the sandbox, the replies and
// the recorded questions start fresh.
class QorRegTest : public ::testing::Test {
protected:
    TRegistrySandbox Sandbox;
    QStringList Answers; ///< replies to the questions a command asks, in order
    // Filled by Run with the wording of each question in order, so a test can also prove that
    // nothing was asked.
    QStringList Questions;

    TResult Run(const QStringList& arguments)
    {
        TResult result{0, {}, {}};
        QTextStream out(&result.Out);
        QTextStream err(&result.Err);
        QorReg::TConsole console{out, err, [this](const QString& question) {
                                     Questions.append(question);
                                     // Each question uses up one reply, and anything but an exact
                                     // "yes" means no. With no replies left the answer is no as
                                     // well, so an unexpected question cancels the operation
                                     // instead of confirming it.
                                     return !Answers.isEmpty() && Answers.takeFirst() == QStringLiteral("yes");
                                 }};
        result.Code = QorReg::RunCommand(arguments, console);
        return result;
    }

    QString File(const QString& name) const { return Sandbox.Path(name); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(File(name));
        // A failed assertion leaves this helper but not the test that called it, which then
        // carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    /// Every key below path with its values as stored, keyed by the path in stored case.
    static std::map<QString, std::vector<std::pair<QString, TRegRawValue>>> Snapshot(HKEY hive, const QString& path)
    {
        std::map<QString, std::vector<std::pair<QString, TRegRawValue>>> keys;
        TRegistry registry(KEY_READ);
        registry.SetRootKey(hive);
        // A missing key gives an empty map, while an existing key without values gives an entry
        // with an empty list. Callers use the empty map as proof that a key does not exist.
        if (!registry.OpenKey(QLatin1Char('\\') + path, false))
            return keys;
        // Creates the entry before reading any values, so that a key without values still appears.
        auto& values = keys[path];
        // The names are stored in the order the registry returns them, so comparing two snapshots
        // compares the order of values too.
        for (const QString& name : registry.GetValueNames())
            values.emplace_back(name, *registry.ReadRawValue(name));
        // Each level of the recursion opens a registry object of its own, so the key open here
        // stays current.
        for (const QString& subkey : registry.GetKeyNames())
            keys.merge(Snapshot(hive, path + QLatin1Char('\\') + subkey));
        return keys;
    }
};

TEST_F(QorRegTest, AnExportedKeyComesBackWhole)
{
    {
        // The inner block ends the life of this registry object before any command runs.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Vendor\\App"), true));
        registry.WriteString(QString(), QStringLiteral("default"));
        // Quotes and backslashes in both name and data must be escaped in the file, and the emoji
        // takes two UTF-16 units.
        registry.WriteString(QStringLiteral("Quote \"and\" back\\slash"), QStringLiteral("C:\\Path \"x\" ✓ 😀"));
        registry.WriteString(QStringLiteral("Lines"), QStringLiteral("one\r\ntwo"));
        registry.WriteExpandString(QStringLiteral("Expand"), QStringLiteral("%HOME%/bin"));
        registry.WriteMultiString(QStringLiteral("Multi"), {QStringLiteral("a"), QStringLiteral("bé")});
        // Sets all 32 bits, so a sign lost or widened on the way would change the stored value.
        registry.WriteInteger(QStringLiteral("DWord"), -1);
        registry.WriteInt64(QStringLiteral("QWord"), 0x0102030405060708);
        registry.WriteBinaryData(QStringLiteral("Empty"), QByteArray());
        registry.WriteBinaryData(QStringLiteral("Long"), QByteArray(300, '\x5A'));
        // The kind is a bare number made by a cast, so the file must carry the number itself along
        // with the byte.
        registry.WriteRawValue(QStringLiteral("Odd"), {TRegValueKind(0x4711), QByteArray("\x01", 1)});
        // The two bytes 41 00 are one UTF-16 letter with no closing zero. Exporting this as plain
        // text would bring it back with a zero added, and the raw comparison would notice.
        registry.WriteRawValue(QStringLiteral("NoZero"), {TRegValueKind::String, QByteArray("A\0", 2)});
        // The leading backslash starts from the root of the hive. Without it the path would be
        // taken below the App key that is still open.
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Vendor\\App\\Sub\\Deeper"), true));
        registry.WriteInteger(QStringLiteral("Level"), 2);
    }
    const auto before = Snapshot(HKEY_CURRENT_USER, QStringLiteral("Software\\Vendor"));
    const QString file = File(QStringLiteral("vendor.reg"));

    ASSERT_EQ(Run({QStringLiteral("export"), QStringLiteral("HKCU\\Software\\Vendor"), file}).Code, 0);
    ASSERT_EQ(Run({QStringLiteral("delete"), QStringLiteral("HKCU\\Software\\Vendor"), QStringLiteral("/f")}).Code, 0);
    // Proves that the key is gone, so whatever the next snapshot finds must have come from the
    // import.
    ASSERT_TRUE(Snapshot(HKEY_CURRENT_USER, QStringLiteral("Software\\Vendor")).empty());
    const TResult imported = Run({QStringLiteral("import"), file});

    EXPECT_EQ(imported.Code, 0) << imported.Err.toStdString();
    EXPECT_EQ(Snapshot(HKEY_CURRENT_USER, QStringLiteral("Software\\Vendor")), before);
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray header = utf16.encode(QStringLiteral("Windows Registry Editor Version 5.00\r\n"));
    // The expected bytes include the byte order mark, so this fixes the encoding, the version line
    // and its CR LF ending together.
    EXPECT_TRUE(ReadFileBytes(file).startsWith(header));
}

TEST_F(QorRegTest, ImportReadsBothFormatsAndTheirDeletions)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Old"), true));
    // App is opened last and stays the current key, so the reads after the imports that give just
    // a value name look there.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\App"), true));
    registry.WriteString(QStringLiteral("Stale"), QStringLiteral("x"));
    // This file is UTF-8 with a byte order mark and plain line feeds. It covers both kinds of
    // deletion, a short hive name, blanks around the equals sign and a hex value continued on a
    // second line.
    WriteFile(QStringLiteral("v5.reg"), "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n"
                                        "; a comment\n"
                                        "[-HKEY_CURRENT_USER\\Software\\Old]\n"
                                        "[HKCU\\Software\\App]\n"
                                        "\"Stale\"=-\n"
                                        "\"Size\" = dword:0000002a\n"
                                        "\"Bytes\"=hex:01,02,\\\n"
                                        "  03\n"
                                        "\"Path\"=\"\xC3\xA9t\xC3\xA9\"\n");
    // In this older format the expandable string has one byte per character, so the seven bytes
    // are six characters and a closing zero.
    WriteFile(QStringLiteral("v4.reg"), "REGEDIT4\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\Legacy]\r\n"
                                        "\"Expand\"=hex(2):25,48,4f,4d,45,25,00\r\n"
                                        "@=\"dflt\"\r\n");

    EXPECT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("v5.reg"))}).Code, 0);
    EXPECT_EQ(Run({QStringLiteral("import"), File(QStringLiteral("v4.reg"))}).Code, 0);

    EXPECT_FALSE(registry.KeyExists(QStringLiteral("\\Software\\Old")));
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("Stale")));
    // Hexadecimal 2a is 2 * 16 + 10 = 42.
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("Size")), 42);
    // The backslash at the end of the line joins 01,02 with the 03 of the next line.
    EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Bytes")), QByteArray("\x01\x02\x03"));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Path")), QStringLiteral("été"));
    // Moves the current key from App to Legacy for the remaining reads.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Legacy"), false));
    EXPECT_EQ(registry.GetDataType(QStringLiteral("Expand")), TRegDataType::rdExpandString);
    EXPECT_EQ(registry.ReadString(QStringLiteral("Expand")), QStringLiteral("%HOME%"));
    EXPECT_EQ(registry.ReadString(QString()), QStringLiteral("dflt"));
}

TEST_F(QorRegTest, AFaultyImportFileChangesNothing)
{
    struct Case {
        const char* Content;
        const char* Message;
    };
    const Case cases[] = {
        {"Windows Registry Editor\n[HKCU\\A]\n", "Line 1 of the registry file: this is no registry export file"},
        {"REGEDIT4\n[HKCU\\A]\n\"x\"=dword:1\n\"y\"=hex:1g\n", "Line 4 of the registry file: \"1g\" is no hexadecimal byte."},
        {"REGEDIT4\n\"x\"=\"early\"\n", "Line 2 of the registry file: a value comes before any key."},
        {"REGEDIT4\n[HKCU\\A]\n\"x\"=dword:1\n[HKXY\\B]\n", "Invalid key name \"HKXY\\B\""},
    };
    for (const Case& c : cases) {
        WriteFile(QStringLiteral("bad.reg"), c.Content);
        const TResult result = Run({QStringLiteral("import"), File(QStringLiteral("bad.reg"))});
        EXPECT_EQ(result.Code, 1) << c.Content;
        EXPECT_TRUE(result.Err.contains(QString::fromUtf8(c.Message))) << result.Err.toStdString();
        // The map must be empty, so not even the key itself may have been created.
        EXPECT_TRUE(Snapshot(HKEY_CURRENT_USER, QStringLiteral("A")).empty()) << c.Content;
    }
}

TEST_F(QorRegTest, CommandsAnswerWithTheirExitCodeAndMessage)
{
    struct Case {
        QStringList Arguments;
        int Code;
        const char* Output; ///< expected in standard output, or for failures in standard error
    };
    // The rows depend on their order. The first three create the key, the queries read it, and the
    // deletions at the end remove N, fail on the second try and then remove the key. Some rows
    // vary the case of names or use a dash for a slash to show that both are accepted.
    const Case cases[] = {
        {{"add", "HKCU\\Software\\T", "/v", "N", "/t", "REG_DWORD", "/d", "0x1F"}, 0, "The operation completed successfully."},
        {{"ADD", "hkcu\\Software\\T\\Sub", "-ve", "-d", "x"}, 0, "The operation completed successfully."},
        {{"add", "HKCU\\Software\\T", "/v", "M", "/t", "REG_MULTI_SZ", "/s", ";", "/d", "a;b"}, 0, "completed"},
        {{"query", "HKCU\\Software\\T"}, 0, "HKEY_CURRENT_USER\\Software\\T\n    N    REG_DWORD    0x1f\n    M    REG_MULTI_SZ    a\\0b\n\nHKEY_CURRENT_USER\\Software\\T\\Sub\n"},
        {{"query", "HKCU\\Software\\T", "/v", "n"}, 0, "    N    REG_DWORD    0x1f\n"},
        {{"query", "HKCU\\Software", "/ve", "/s"}, 0, "(Default)    REG_SZ    x\n\nEnd of search: 1 match(es) found."},
        {{"query", "HKCU\\Software\\Missing"}, 1, "ERROR: The system was unable to find the specified registry key or value."},
        {{"query", "Software\\T"}, 1, "ERROR: Invalid key name \"Software\\T\""},
        {{"add", "HKCU\\X", "/v", "N", "/t", "REG_WORD"}, 1, "ERROR: Invalid type \"REG_WORD\"."},
        {{"add", "HKCU\\X", "/v", "N", "/t", "REG_BINARY", "/d", "abc"}, 1, "ERROR: Invalid data \"abc\" for REG_BINARY"},
        {{"add", "HKCU\\X", "/v"}, 1, "ERROR: The option /v needs a value."},
        {{"export", "HKCU\\Software\\T"}, 1, "ERROR: The export operation takes a key and a file."},
        {{"frobnicate", "HKCU\\X"}, 1, "ERROR: Unknown operation \"frobnicate\"."},
        {{"delete", "HKCU\\Software\\T", "/v", "N", "/f"}, 0, "completed"},
        {{"delete", "HKCU\\Software\\T", "/v", "N", "/f"}, 1, "unable to find"},
        {{"delete", "HKCU", "/f"}, 1, "A whole hive cannot be deleted."},
        {{"delete", "HKCU\\Software\\T", "/f"}, 0, "completed"},
        {{"query", "HKCU\\Software\\T"}, 1, "unable to find"},
    };
    for (const Case& c : cases) {
        const TResult result = Run(c.Arguments);
        const std::string command = c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(result.Code, c.Code) << command << "\n" << result.Err.toStdString();
        // The expected code picks the stream, so a failure message printed to standard output does
        // not pass.
        EXPECT_TRUE((c.Code == 0 ? result.Out : result.Err).contains(QString::fromUtf8(c.Output)))
            << command << "\n" << result.Out.toStdString() << result.Err.toStdString();
    }
    // Holds because each value is added under a new name and the deletions that reach a key or
    // value carry /f.
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(QorRegTest, MalformedNamesAndArgumentsAreRefusedAndChangeNothing)
{
    // Software followed by MaxKeyDepth further levels is one level more than allowed.
    const QByteArray deep = "HKCU\\Software" + QByteArray("\\k").repeated(MaxKeyDepth);
    struct Case {
        const char* File; ///< imported when set, in place of the arguments
        // Bytes and not strings, because two rows contain sequences that are not valid UTF-8 and
        // must reach the tool unchanged.
        std::vector<QByteArray> Arguments;
        int Code;
        const char* Message;
    };
    const Case cases[] = {
        // The values after a malformed key must not land in the key before it.
        {"REGEDIT4\n[HKCU\\Good]\n\"a\"=\"1\"\n[HKCU\\Good\\\\Name]\n\"b\"=\"2\"\n", {}, 1,
         "Line 4 of the registry file: the key name \"HKCU\\Good\\\\Name\" is invalid"},
        // A comment ending in a backslash does not swallow the value line after it.
        {"REGEDIT4\n[HKCU\\Good]\n; see C:\\dir\\\n\"a\"=\"1\"\n", {}, 0, "completed"},
        {nullptr, {"add", "HKCU\\Good\\\\Name"}, 1, "ERROR: Invalid key name \"HKCU\\Good\\\\Name\""},
        {nullptr, {"add", "HKCU\\\\Good", "/v", "a", "/d", "1"}, 1, "ERROR: Invalid key name"},
        {nullptr, {"add", deep}, 1, "keys may lie at most 512 levels deep."},
        {nullptr, {"add", "HKCU\\Good\\Caf\xe9"}, 1, "ERROR: Argument 2 is not valid UTF-8 text."},
        {nullptr, {"add", "HKCU\\Good", "/v", "\xff", "/d", "1"}, 1, "ERROR: Argument 4 is not valid UTF-8 text."},
    };
    for (const Case& c : cases) {
        TRegistry registry;
        // Removes what an earlier row created, so each row is judged on its own.
        registry.DeleteKey(QStringLiteral("Good"));
        std::vector<QByteArray> arguments = c.Arguments;
        if (c.File) {
            WriteFile(QStringLiteral("case.reg"), c.File);
            arguments = {"import", QFile::encodeName(File(QStringLiteral("case.reg")))};
        }
        TResult result{0, {}, {}};
        QTextStream out(&result.Out);
        QTextStream err(&result.Err);
        // Agrees to any question, so a refusal cannot come from a cancelled prompt.
        QorReg::TConsole console{out, err, [](const QString&) { return true; }};
        // This entry point takes raw bytes and checks their encoding. The messages count arguments
        // from 1, so the operation itself is argument 1 and the key argument 2.
        result.Code = QorReg::RunCommandLine(arguments, console);
        const std::string row = c.File ? c.File : arguments.back().toStdString();
        EXPECT_EQ(result.Code, c.Code) << row << "\n" << result.Err.toStdString();
        EXPECT_TRUE((c.Code == 0 ? result.Out : result.Err).contains(QString::fromUtf8(c.Message)))
            << row << "\n" << result.Out.toStdString() << result.Err.toStdString();
        const auto keys = Snapshot(HKEY_CURRENT_USER, QStringLiteral("Good"));
        // The successful row must leave exactly one value, which shows that the line after the
        // comment was read. In the failing rows even a valid key earlier in the file must be
        // absent.
        if (c.Code == 0)
            EXPECT_EQ(keys.at(QStringLiteral("Good")).size(), 1u) << row;
        else
            EXPECT_TRUE(keys.empty()) << row;
    }
}

TEST_F(QorRegTest, OverwritingAndDeletingAskFirstUnlessForced)
{
    const QString key = QStringLiteral("HKCU\\Software\\Ask");
    // Creates the value the later steps meet. The name is new, so no question is asked and no
    // reply is used up.
    Run({QStringLiteral("add"), key, QStringLiteral("/v"), QStringLiteral("N"), QStringLiteral("/d"), QStringLiteral("1")});

    // One reply for each of the four commands below, in order: the overwrite and the deletion are
    // each declined once and then confirmed.
    Answers = {QStringLiteral("no"), QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("yes")};
    // The lower-case n finds the stored N, so the tool asks. The question repeats the name as
    // typed.
    const TResult kept = Run({QStringLiteral("add"), key, QStringLiteral("/v"), QStringLiteral("n"), QStringLiteral("/d"), QStringLiteral("2")});
    const TResult replaced = Run({QStringLiteral("add"), key, QStringLiteral("/v"), QStringLiteral("N"), QStringLiteral("/d"), QStringLiteral("3")});
    const TResult notDeleted = Run({QStringLiteral("delete"), key});
    const TResult deleted = Run({QStringLiteral("delete"), key});

    EXPECT_EQ(kept.Code, 1);
    EXPECT_TRUE(kept.Err.contains(QStringLiteral("The operation was cancelled.")));
    EXPECT_EQ(replaced.Code, 0);
    EXPECT_EQ(notDeleted.Code, 1);
    EXPECT_EQ(deleted.Code, 0);
    // The exact wording and order are compared, so a question too many or too few fails as well.
    // The key is shown with its long hive name although the command used HKCU.
    EXPECT_EQ(Questions, (QStringList{QStringLiteral("Value n exists, overwrite (Yes/No)?"),
                                      QStringLiteral("Value N exists, overwrite (Yes/No)?"),
                                      QStringLiteral("Permanently delete the registry key HKEY_CURRENT_USER\\Software\\Ask (Yes/No)?"),
                                      QStringLiteral("Permanently delete the registry key HKEY_CURRENT_USER\\Software\\Ask (Yes/No)?")}));
    EXPECT_TRUE(Snapshot(HKEY_CURRENT_USER, QStringLiteral("Software\\Ask")).empty());
}

TEST_F(QorRegTest, AUserCannotChangeAMachineHive)
{
    // The key is created while the rights are still there, so the later refusal concerns a write
    // to an existing key.
    ASSERT_EQ(Run({QStringLiteral("add"), QStringLiteral("HKLM\\Software\\Vendor")}).Code, 0);
    // The rights are dropped in a child process so that this one keeps them. A failed expectation
    // in the child would not be counted here, so the comparison travels back as the exit code.
    const int code = RunInChild([this] {
        DropAdministratorRights(Sandbox);
        const TResult result = Run({QStringLiteral("add"), QStringLiteral("HKLM\\Software\\Vendor"), QStringLiteral("/v"),
                                    QStringLiteral("N"), QStringLiteral("/d"), QStringLiteral("x")});
        return result.Code == 1 && result.Err == QStringLiteral("ERROR: Access to the registry hive HKEY_LOCAL_MACHINE is denied.\n") ? 0 : 1;
    });
    RestoreOwnerRights(Sandbox);
    EXPECT_EQ(code, 0);
}

} // namespace
