// The parlix program run as a user would: exit codes, standard output and standard error.

#include "ParlixRun.h"
#include "../ZipWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs the built program with --report on the sample archive and on broken inputs, and compares
// exit codes, standard output and standard error. The helpers write an input into the test's own
// sandbox and return its path, so a call can stand directly in an argument list. Failing runs must
// print nothing on standard output and begin standard error with the program's name.
class ParlixReportTest : public ::testing::Test {
protected:
    TParlixRun Run(const QStringList& arguments) const { return FSandbox.Run(arguments); }

    QString Sample() const { return QStringLiteral(SAMPLE_ARCHIVE); }
    // A string literal passed as content becomes a QByteArray that ends at its first zero byte, so
    // data holding zeros needs an explicit length.
    QString Write(const QString& name, const QByteArray& content) const
    {
        QFile file(FSandbox.Path(name));
        // A fatal ASSERT cannot be used in a function that returns a value, hence EXPECT.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The QFile is destroyed on return, which flushes and closes it before the caller can
        // start the program on this path.
        return file.fileName();
    }
    QString WriteStating(const QString& name, const std::vector<TStatedEntry>& entries) const
    {
        WriteZipStating(FSandbox.Path(name), entries);
        return FSandbox.Path(name);
    }
    bool SandboxUntouched() const
    {
        return QDir(FSandbox.Path(QStringLiteral("tmp"))).isEmpty() && QDir(FSandbox.Path(QStringLiteral("home"))).isEmpty();
    }

    TParlixSandbox FSandbox;
};

TEST_F(ParlixReportTest, ReportsTheSampleArchiveAsTextAndJson)
{
    const TParlixRun text = Run({QStringLiteral("--report"), Sample()});
    EXPECT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    EXPECT_TRUE(text.Out.startsWith("Your chat with Ann\nFrom ")) << text.Out.toStdString();
    EXPECT_TRUE(text.Err.isEmpty());

    const TParlixRun json = Run({QStringLiteral("--report"), QStringLiteral("--json"), Sample()});
    EXPECT_EQ(json.ExitCode, 0);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.Out, &error).object();
    // After a parse error the object would be empty and each check below would fail without
    // showing why; stopping here prints the raw output instead.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.Out.toStdString();
    EXPECT_EQ(report[u"partner"].toString(), QStringLiteral("Ann"));
    EXPECT_EQ(report[u"message_count"].toInt(), 400);
    EXPECT_EQ(report[u"growth"].toArray().size(), 150);

    // The same archive gave "Ann" above, so this shows that --partner wins over the name found
    // without it. A failed run would give an empty name and fail the comparison too.
    const TParlixRun renamed = Run({QStringLiteral("--report"), QStringLiteral("--json"), QStringLiteral("--partner"),
                              QStringLiteral("Somebody"), Sample()});
    EXPECT_EQ(QJsonDocument::fromJson(renamed.Out).object()[u"partner"].toString(), QStringLiteral("Somebody"));
    EXPECT_TRUE(SandboxUntouched()); // no stored chat, no temporary files left
}

TEST_F(ParlixReportTest, FailuresGiveOneLineAndAnExitCode)
{
    // The input files are created while this table is being built, so each needs its own name.
    // Exit code 2 stands for a wrong command line, 1 for input that cannot be read: the same
    // damaged bytes give 2 without --partner and 1 with it. The stated sizes are wrong on purpose:
    // 3 << 30 claims 3 GiB and needs the 64-bit type, while 4 is less than the 23 bytes of the
    // text.
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    } const cases[] = {
        {{QStringLiteral("--report"), QStringLiteral("/nonexistent/chat.zip")}, 1, "does not exist"},
        {{QStringLiteral("--report"), Write(QStringLiteral("chat.zip"), "PK\x03\x04 damaged")}, 2, "--partner"},
        {{QStringLiteral("--report"), QStringLiteral("--partner"), QStringLiteral("Ann"), Write(QStringLiteral("d.zip"), "PK\x03\x04 damaged")}, 1, "parlix: "},
        {{QStringLiteral("--report"), QStringLiteral("--partner"), QStringLiteral("Ann"), Write(QStringLiteral("bad.txt"), "1/1/24, 1:00 - Ann: \xC3")}, 1, "UTF-8"},
        {{QStringLiteral("--report"), QStringLiteral("--partner"), QStringLiteral("Ann"), Write(QStringLiteral("text.zip"), "not a zip")}, 1, "parlix: "},
        {{QStringLiteral("--report"), QStringLiteral("--partner"), QStringLiteral("Ann"),
          WriteStating(QStringLiteral("huge.zip"), {{"chat.txt", "1/1/24, 1:00 - Ann: hi\n", std::uint64_t{3} << 30}})},
         1, "The archive's chat text \"chat.txt\" would unpack to "},
        {{QStringLiteral("--report"), QStringLiteral("--partner"), QStringLiteral("Ann"),
          WriteStating(QStringLiteral("lying.zip"), {{"chat.txt", "1/1/24, 1:00 - Ann: hi\n", 4}})},
         1, "holds more data than the 4 bytes the archive states"},
        {{QStringLiteral("--report"), QStringLiteral("--bogus"), Sample()}, 2, "unknown option --bogus"},
        {{QStringLiteral("--report")}, 2, "needs a PATH"},
    };
    for (const Case& c : cases) {
        const TParlixRun run = Run(c.arguments);
        // Adds the command line to each failure reported in this round of the loop.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(run.ExitCode, c.exitCode);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.startsWith("parlix: "));
    }
    EXPECT_TRUE(SandboxUntouched()); // nothing unpacked stays behind
}

TEST_F(ParlixReportTest, HelpDocumentsTheOptions)
{
    const TParlixRun help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* option : {"--report", "--json", "--partner", "Exit codes"})
        EXPECT_TRUE(help.Out.contains(option)) << option;
}

} // namespace
