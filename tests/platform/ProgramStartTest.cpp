/*
 * Command lines are split and joined as plain text, while the start tests launch a real helper
 * program and learn what reached it from a report file. Because the child runs on its own, these
 * tests poll for its report before they check anything. The elevation tests cover which display
 * variables are passed on and how they travel through the prompt's command line. TLinuxSandbox
 * supplies the paths and the changed environment variables.
 */
#include "ProgramStart.h"

#include "../LinuxSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The helper's path is set by the build. Its first argument selects what it does and the second
// names the report file.
const QString ChildProgram = QStringLiteral(QOR_TEST_CHILD);

std::vector<QString> Words(std::initializer_list<const char*> words)
{
    std::vector<QString> result;
    for (const char* word : words)
        result.push_back(QString::fromUtf8(word));
    return result;
}

/// What the child wrote: its working folder, then its arguments.
std::vector<QString> WaitForChildReport(const QString& path)
{
    // The file's existence is taken as the sign that the report is complete, so the child must not
    // let it appear half-written. On a timeout the result is empty, which no expected report
    // equals.
    if (!WaitUntil([&] { return QFileInfo::exists(path); }))
        return {};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    std::vector<QString> fields;
    // A zero byte can't occur inside a program argument, so it separates arguments with blanks,
    // line breaks or no characters at all without doubt.
    for (const QByteArray& field : file.readAll().split('\0'))
        fields.push_back(QString::fromUtf8(field));
    return fields;
}

} // namespace

TEST(SplitCommandLine, FollowsTheWindowsRules)
{
    struct Case {
        const char* text;
        std::vector<QString> arguments;
    };
    // Backslashes are special only in front of a quote: each pair becomes one, and an odd one left
    // over makes the quote literal. So three and a quote give \" while two and a quote give one
    // backslash and a quote that opens or closes. Inside quotes a doubled quote yields one quote
    // and ends the quoting: in "a"" b" the blank then splits, giving a" and b. A pair of quotes
    // alone still makes an empty argument.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b\tc", Words({"a", "b", "c"})},
        {"  a   b  ", Words({"a", "b"})},
        {R"("a b" c)", Words({"a b", "c"})},
        {R"(-r "C:\Program Files\App\InstallReport.ini" -start)",
         Words({"-r", R"(C:\Program Files\App\InstallReport.ini)", "-start"})},
        {R"(a"b c"d)", Words({"ab cd"})},
        {R"("")", Words({""})},
        {R"(a "" b)", Words({"a", "", "b"})},
        {R"(a\\b)", Words({R"(a\\b)"})},
        {R"(a\"b)", Words({R"(a"b)"})},
        {R"(a\\"b c")", Words({R"(a\b c)"})},
        {R"(a\\\"b)", Words({R"(a\"b)"})},
        {R"("a\\" b)", Words({R"(a\)", "b"})},
        {R"("C:\dir\\" next)", Words({R"(C:\dir\)", "next"})},
        {R"("a""b")", Words({R"(a"b)"})},
        {R"("a"" b")", Words({R"(a")", "b"})},
        {R"("unterminated part)", Words({"unterminated part"})},
        {R"(/c "timeout /t 3 && del "x"")", Words({"/c", "timeout /t 3 && del x"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.text)), c.arguments) << c.text;
}

TEST(SplitCommandLine, GivesBackWhatJoinCommandLineQuoted)
{
    const std::vector<std::vector<QString>> lists = {
        Words({"plain", "with blank", ""}),
        Words({R"(ends\)", R"(ends with blank\ )", R"(quote"inside)", R"(\"mixed\\")"}),
        Words({"tab\there", R"(C:\Program Files\)", "50%", "$HOME", "a;b|c&d"}),
    };
    for (const std::vector<QString>& arguments : lists)
        EXPECT_EQ(SplitCommandLine(JoinCommandLine(arguments)), arguments) << JoinCommandLine(arguments).toStdString();
}

TEST(StartProgram, ArgumentsArriveUnchangedInTheWorkingFolder)
{
    const TLinuxSandbox sandbox;
    const QString report = sandbox.Path(QStringLiteral("report"));
    const QString folder = sandbox.Path(QStringLiteral("tmp"));
    // Nothing here may reach a shell: a shell would expand, split or run these.
    const std::vector<QString> arguments = Words({"a b", "", R"(quote"d)", "$HOME", "`id`", "; touch pwned", "*", "x\\"});
    // The mode and the report path are for the child itself; it reports only the arguments behind
    // them.
    std::vector<QString> childArguments{QStringLiteral("write-args"), report};
    childArguments.insert(childArguments.end(), arguments.begin(), arguments.end());

    ASSERT_TRUE(StartProgram(ChildProgram, childArguments, folder, false));

    // The working folder is compared in canonical form, so symbolic links in the temporary path
    // make no difference.
    std::vector<QString> expected{QFileInfo(folder).canonicalFilePath()};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(WaitForChildReport(report), expected);
    // Had a shell run the text "; touch pwned", the file would now lie in the working folder.
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String("/pwned")));
}

TEST(StartProgram, FindsAProgramByNameInPath)
{
    TLinuxSandbox sandbox;
    const QString bin = sandbox.Path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile::copy(ChildProgram, bin + QLatin1String("/qor-child"));
    // PATH now holds this one folder, so the bare name can be found nowhere else. QFile::copy
    // carries over the execute permission the start needs.
    sandbox.Replace("PATH", bin.toLocal8Bit());
    const QString report = sandbox.Path(QStringLiteral("report"));

    ASSERT_TRUE(StartProgram(QStringLiteral("qor-child"), {QStringLiteral("write-args"), report, QStringLiteral("x")},
                             {}, false));
    EXPECT_EQ(WaitForChildReport(report).back(), QStringLiteral("x"));
}

TEST(StartProgram, ReportsAProgramOrFolderThatIsMissing)
{
    const TLinuxSandbox sandbox;
    // A missing program, a name not in PATH and a missing working folder are all reported by the
    // return value, before any child does its work.
    EXPECT_FALSE(StartProgram(sandbox.Path(QStringLiteral("no-such-program")), {}, {}, false));
    EXPECT_FALSE(StartProgram(QStringLiteral("no-such-program-in-path"), {}, {}, false));
    EXPECT_FALSE(StartProgram(ChildProgram, {}, sandbox.Path(QStringLiteral("no-such-folder")), false));
}

TEST(RemoveOwnExecutable, TheProgramRunsToItsEndAndItsFileIsGone)
{
    const TLinuxSandbox sandbox;
    const QString copy = sandbox.Path(QStringLiteral("child-copy"));
    // The child deletes the file it was started from, so it gets a copy and the built helper stays
    // for the other tests.
    ASSERT_TRUE(QFile::copy(ChildProgram, copy));
    const QString report = sandbox.Path(QStringLiteral("report"));

    ASSERT_TRUE(StartProgram(copy, {QStringLiteral("remove-self"), report}, {}, false));

    // The report can only come from a child still running after its removal step, and waiting for
    // it keeps the check below from coming too early.
    EXPECT_EQ(WaitForChildReport(report), std::vector<QString>{QStringLiteral("removed")});
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST(ElevationEnvironment, PassesOnOnlyWellFormedDisplaySettings)
{
    TLinuxSandbox sandbox;
    const QString authority = sandbox.Path(QStringLiteral("home/.Xauthority"));
    WriteTestFile(authority, "cookie");
    const QString runtime = sandbox.Path(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    struct Case {
        const char* Name;
        QByteArray Value;
        bool Passed;
    };
    // A value that fails its check is dropped whole, not trimmed: ":0; rm -rf ~" yields nothing,
    // not ":0". For the path variables the kind of target counts too, so the same runtime folder
    // passes for XDG_RUNTIME_DIR and fails for XAUTHORITY.
    const Case cases[] = {
        {"DISPLAY", ":0", true},
        {"DISPLAY", "localhost:10.0", true},
        {"DISPLAY", ":0; rm -rf ~", false},
        {"DISPLAY", ":0\nPATH=/tmp", false},
        {"DISPLAY", "", false},
        {"XAUTHORITY", QFile::encodeName(authority), true},
        {"XAUTHORITY", ".Xauthority", false}, // relative: means another file for root
        {"XAUTHORITY", QFile::encodeName(sandbox.Path(QStringLiteral("missing"))), false},
        {"XAUTHORITY", QFile::encodeName(runtime), false}, // a folder
        {"WAYLAND_DISPLAY", "wayland-0", true},
        {"WAYLAND_DISPLAY", "../wayland-0", false},
        {"WAYLAND_DISPLAY", QFile::encodeName(authority), true}, // an absolute socket path
        {"XDG_RUNTIME_DIR", QFile::encodeName(runtime), true},
        {"XDG_RUNTIME_DIR", QFile::encodeName(authority), false}, // a file
        {"XDG_RUNTIME_DIR", "run/user/1000", false},
    };
    // The desktop running the tests may have set these. All four are cleared first, and each case
    // clears its own again, so the result holds at most the one variable under test.
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        sandbox.Replace(name, std::nullopt);
    for (const Case& c : cases) {
        sandbox.Replace(c.Name, c.Value);
        const std::vector<QString> expected =
            c.Passed ? std::vector<QString>{QString::fromLatin1(c.Name) + u'=' + QFile::decodeName(c.Value)}
                     : std::vector<QString>{};
        EXPECT_EQ(ElevationEnvironment(), expected) << c.Name << "=" << c.Value.toStdString();
        sandbox.Replace(c.Name, std::nullopt);
    }
}

TEST(StartProgram, AnElevatedStartHandsTheDisplayToThePromptThroughEnv)
{
    TLinuxSandbox sandbox;
    // The elevation prompt is pkexec, found in PATH: here a stand-in that records its arguments.
    const QString bin = sandbox.Path(QStringLiteral("bin"));
    const QString arguments = bin + QStringLiteral("/arguments");
    // The script finds its own folder through $0 and writes one argument per line there, which is
    // the file that arguments names.
    WriteTestFile(bin + QStringLiteral("/pkexec"),
                  "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$(dirname \"$0\")/arguments\"\n");
    QFile::setPermissions(bin + QStringLiteral("/pkexec"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The folder goes in front so that this pkexec is found before an installed one; the rest of
    // PATH stays because the script calls dirname.
    sandbox.Replace("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    for (const char* name : {"XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        sandbox.Replace(name, std::nullopt);
    sandbox.Replace("DISPLAY", ":5");

    ASSERT_TRUE(StartProgram(ChildProgram, Words({"a b", "$HOME"}), {}, true));

    // The prompt is given env, which sets DISPLAY and then runs the program. The empty last entry
    // comes from splitting: five lines that each end in a line break give six parts.
    const QStringList expected{QStringLiteral("/usr/bin/env"), QStringLiteral("DISPLAY=:5"),
                               QFileInfo(ChildProgram).absoluteFilePath(), QStringLiteral("a b"), QStringLiteral("$HOME"),
                               QString()};
    QStringList recorded;
    // The stand-in writes line by line: wait for the last one.
    WaitUntil([&] {
        QFile file(arguments);
        // Until the script has created the file the list is empty and the polling goes on. Six
        // parts are reached only with the fifth line break, so a half-written last line isn't
        // accepted.
        recorded = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
        return recorded.size() >= expected.size();
    });
    EXPECT_EQ(recorded, expected);
}
