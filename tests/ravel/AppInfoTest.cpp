/*
 * Checks how the uninstaller finds its install report, how strictly it takes the report's version,
 * and what each entry becomes in the unit's AppInfo. Each test runs inside a fresh sandbox with
 * the folder "work" entered, and usually points at a report in "elsewhere" through the -r
 * argument. LoadInstallReport covers the search and its failures, while ReadInstallReport is
 * handed a path directly, so the entry tests need no arguments. A failing load ends in a
 * TExitRequest after showing a dialog, so those cases run in a forked child that reports back only
 * through its exit code.
 */
#include "AppInfo.h"

#include "MainUnit.h"
#include "Startup.h"

#include "RavelTestSupport.h"

#include <gtest/gtest.h>

using namespace Ravel;

namespace {

// Both messages are compared whole with the dialog text, so a change of wording in the program has
// to be repeated here letter for letter.
const QString NoReportMessage =
    QStringLiteral("The uninstaller cannot start as there is no install report file avalabile");
const QString MismatchMessage =
    QStringLiteral("The installer report version is mismatched. Installation cannot continue");

// The text in rest follows the Name line, so it continues [Application] until it opens a section
// of its own.
QByteArray Report(const QByteArray& name, const QByteArray& rest = {})
{
    return "[Report]\nReport Version=1.1.0\n[Application]\nName=" + name + "\n" + rest;
}

/// A sandbox with a working folder and a report in another folder.
class AppInfoTest : public ::testing::Test {
protected:
    AppInfoTest() : FWorking(Work()) {}

    QString Work() const { return FSandbox.Path(QStringLiteral("work")); }
    QString Other() const { return FSandbox.Path(QStringLiteral("elsewhere/InstallReport.ini")); }

    /// Loads in a child without console; the exit code when the load showed exactly Message in
    /// a dialog titled "Error" and read nothing, -1 for any other outcome.
    static int FailedLoadCode(const QString& Message)
    {
        // The child is a copy of this process, so the arguments must already be set by a
        // TArguments that is still alive in the calling test.
        return RunWithoutConsole([&] {
            std::vector<TShownMessage> shown;
            // The dialog callback keeps a reference to shown, which is therefore declared before
            // the unit.
            TMainUnit unit = UnitRecordingDialogs(shown);
            try {
                LoadInstallReport(unit);
            } catch (const TExitRequest& request) {
                // The count is tested first, so shown[0] is read only when it exists. The empty
                // AppName shows that the load stopped before taking anything from the report.
                const bool shownRight = shown.size() == 1 && shown[0].Title == QStringLiteral("Error")
                    && shown[0].Text == Message && unit.AppInfo.AppName.isEmpty();
                return shownRight ? request.Code() : -1;
            }
            // Reached when the load returns normally, which means that a report was accepted.
            return -1;
        });
    }

    // Members are built in the order written: the sandbox supplies the path, FMade creates the
    // folder, FWorking enters it. Destruction runs backwards, so the working folder is left before
    // the sandbox goes.
    TLinuxSandbox FSandbox;
    // Made before the working folder is entered.
    bool FMade = QDir().mkpath(Work());
    TWorkingFolder FWorking;
};

} // namespace

// An existing file after -r or /r wins. Otherwise the working folder is searched, where
// OldInstallReport.ini is accepted despite its prefix and notes.ini is passed over.
TEST_F(AppInfoTest, FindsTheReportByTheArgumentsThenInTheWorkingFolder)
{
    WriteTestFile(Other(), Report("Other"));
    WriteTestFile(Work() + QStringLiteral("/OldInstallReport.ini"), Report("Working"));
    WriteTestFile(Work() + QStringLiteral("/notes.ini"), Report("Unrelated"));
    const QString missing = FSandbox.Path(QStringLiteral("missing.ini"));
    // A report found by the search is recorded with "./" in front, and the comparison below is
    // literal.
    const QString working = QStringLiteral("./OldInstallReport.ini");
    struct Case {
        std::vector<QString> Arguments;
        QString ReportFile;
        QString AppName;
    };
    // In the third row a later -r with a missing file does not displace the good one. In the
    // fifth, -r comes last with no value after it, and the path standing before it is not used.
    const Case cases[] = {
        {{QStringLiteral("-r"), Other()}, Other(), QStringLiteral("Other")},
        {{QStringLiteral("/r"), Other()}, Other(), QStringLiteral("Other")},
        {{QStringLiteral("-silent"), QStringLiteral("-r"), Other(), QStringLiteral("-r"), missing}, Other(), QStringLiteral("Other")},
        // -R is no -r: the default next to the executable is missing, so the working folder's.
        {{QStringLiteral("-R"), Other()}, working, QStringLiteral("Working")},
        {{Other(), QStringLiteral("-r")}, working, QStringLiteral("Working")},
        {{QStringLiteral("-r"), missing}, working, QStringLiteral("Working")},
        {{}, working, QStringLiteral("Working")},
    };
    for (const Case& c : cases) {
        // Lives for one round, so its destructor restores the saved arguments before the next row
        // sets its own.
        const TArguments arguments(c.Arguments);
        TMainUnit unit;
        LoadInstallReport(unit);
        EXPECT_EQ(unit.ReportFile, c.ReportFile) << c.ReportFile.toStdString();
        EXPECT_EQ(unit.AppInfo.AppName, c.AppName) << c.ReportFile.toStdString();
        EXPECT_TRUE(unit.AppInfo.RemoveProgramData);
    }
}

// The path is kept as written, not made absolute, so it stays valid only while the working folder
// is unchanged.
TEST_F(AppInfoTest, ARelativeReportPathIsTakenFromTheWorkingFolder)
{
    WriteTestFile(Work() + QStringLiteral("/sub/report.ini"), Report("Relative"));
    const TArguments arguments{QStringLiteral("-r"), QStringLiteral("sub/report.ini")};
    TMainUnit unit;
    LoadInstallReport(unit);
    EXPECT_EQ(unit.ReportFile, QStringLiteral("sub/report.ini"));
    EXPECT_EQ(unit.AppInfo.AppName, QStringLiteral("Relative"));
}

TEST_F(AppInfoTest, WithoutAReportTheLoadEndsWithCode10)
{
    // A folder whose name holds InstallReport is never taken.
    QDir().mkpath(Work() + QStringLiteral("/InstallReport.ini"));
    const TArguments arguments{QStringLiteral("-r"), FSandbox.Path(QStringLiteral("missing.ini"))};
    EXPECT_EQ(FailedLoadCode(NoReportMessage), ExitNoReport);
}

TEST_F(AppInfoTest, AnyVersionButExactly110EndsWithCode10)
{
    // The literal is split after \x7f because E is also a hex digit and would be drawn into the
    // escape. The zero bytes are why the QByteArray below gets an explicit size: without it the
    // content would end after the first 7 bytes.
    static constexpr char BinaryFile[] = "\x7f" "ELF\x02\x01\x01\x00\x00\x00 [Report] Name=X";
    const QByteArray wrong[] = {
        "[Report]\nReport Version=1.1.0.0\n[Application]\nName=X\n",
        "[Report]\nReport Version=1.1\n[Application]\nName=X\n",
        "[Report]\nReport Version=v1.1.0\n[Application]\nName=X\n",
        "[Report]\nReport Version=1.1.0 beta\n[Application]\nName=X\n",
        "[Application]\nName=X\nReport Version=1.1.0\n",
        "Report Version=1.1.0\n[Application]\nName=X\n",
        QByteArray(BinaryFile, sizeof(BinaryFile) - 1),
    };
    for (const QByteArray& content : wrong) {
        WriteTestFile(Other(), content);
        const TArguments arguments{QStringLiteral("-r"), Other()};
        // A missing report gives the same exit code, so only the message tells the two failures
        // apart.
        EXPECT_EQ(FailedLoadCode(MismatchMessage), ExitNoReport) << content.toStdString();
    }
}

TEST_F(AppInfoTest, ReadsEveryEntryWithItsDefault)
{
    struct Case {
        QByteArray Entries;
        TAppInfo Expected;
    };
    const auto info = [](auto&& change) {
        TAppInfo expected;
        // A report without this entry reads as true, so the rows start from true and only the one
        // with "=0" clears it.
        expected.AppModelUninstallUnregister = true;
        change(expected);
        return expected;
    };
    // Flags are read as numbers: 0x1 and 2 switch a shortcut on, while the word "true" leaves the
    // default. Section and key names match in any case, blanks around a value are dropped, and
    // %LOCALAPPDATA% is kept unexpanded.
    const Case cases[] = {
        {"", info([](TAppInfo&) {})},
        {"[App Model]\nUninstaller unregister=true\n", info([](TAppInfo&) {})},
        {"[App Model]\nUninstaller unregister=0\n", info([](TAppInfo& i) { i.AppModelUninstallUnregister = false; })},
        {"[Configuration]\nShortcut-Menu=true\nShortcut-Desktop=0x1\n", info([](TAppInfo& i) { i.CreateDesktop = true; })},
        {"[Configuration]\nShortcut-Menu=2\nShortcut-Desktop=0\n", info([](TAppInfo& i) { i.CreateStartMenu = true; })},
        {"[application]\nname = Demo \ninstall path=/opt/Demo\nDATA PATH=%LOCALAPPDATA%\\Demo\nExecutable=/opt/Demo/demo\n",
         info([](TAppInfo& i) {
             i.AppName = QStringLiteral("Demo");
             i.InstallPath = QStringLiteral("/opt/Demo");
             i.AppDataPath = QStringLiteral("%LOCALAPPDATA%\\Demo");
             i.ExeLocation = QStringLiteral("/opt/Demo/demo");
         })},
        {"[Installation]\nUser Install=1\nRegistry Record=Software\\Demo\nRegistry HIVE=HKLM\n"
         "[App Model]\nIdentifier=Maker.Demo\n",
         info([](TAppInfo& i) {
             i.UserInstall = true;
             i.RegistryRecord = QStringLiteral("Software\\Demo");
             i.RegistryHIVE = QStringLiteral("HKLM");
             i.AppModelID = QStringLiteral("Maker.Demo");
         })},
    };
    for (const Case& c : cases) {
        // The extra blanks around the key and the version must not spoil the version check. There
        // is no [Application] section here, unlike in Report(), so the names stay at their
        // defaults unless a row sets them.
        WriteTestFile(Other(), "[Report]\n  Report Version  =  1.1.0\n" + c.Entries);
        TMainUnit unit;
        ReadInstallReport(unit, Other());
        const TAppInfo& read = unit.AppInfo;
        const TAppInfo& expected = c.Expected;
        const std::string row = c.Entries.toStdString();
        // Fields are compared one by one so that a failure names the field; a new TAppInfo field
        // needs its own line here.
        EXPECT_EQ(read.AppName, expected.AppName) << row;
        EXPECT_EQ(read.InstallPath, expected.InstallPath) << row;
        EXPECT_EQ(read.AppDataPath, expected.AppDataPath) << row;
        EXPECT_EQ(read.ExeLocation, expected.ExeLocation) << row;
        EXPECT_EQ(read.AppModelID, expected.AppModelID) << row;
        EXPECT_EQ(read.AppModelUninstallUnregister, expected.AppModelUninstallUnregister) << row;
        EXPECT_EQ(read.UserInstall, expected.UserInstall) << row;
        EXPECT_EQ(read.RegistryRecord, expected.RegistryRecord) << row;
        EXPECT_EQ(read.RegistryHIVE, expected.RegistryHIVE) << row;
        EXPECT_EQ(read.CreateStartMenu, expected.CreateStartMenu) << row;
        EXPECT_EQ(read.CreateDesktop, expected.CreateDesktop) << row;
    }
}

// For [Installation] the values already in the unit serve as defaults. "yes" is no number, so it
// counts like a missing entry and UserInstall stays true instead of turning false.
TEST_F(AppInfoTest, MissingInstallationEntriesKeepTheRecordsValues)
{
    WriteTestFile(Other(), Report("Demo", "[Installation]\nUser Install=yes\n"));
    TMainUnit unit;
    unit.AppInfo.UserInstall = true;
    unit.AppInfo.RegistryRecord = QStringLiteral("Software\\Before");
    unit.AppInfo.RegistryHIVE = QStringLiteral("HKCU");
    ReadInstallReport(unit, Other());
    EXPECT_TRUE(unit.AppInfo.UserInstall);
    EXPECT_EQ(unit.AppInfo.RegistryRecord, QStringLiteral("Software\\Before"));
    EXPECT_EQ(unit.AppInfo.RegistryHIVE, QStringLiteral("HKCU"));
}
