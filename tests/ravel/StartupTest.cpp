/*
 * These tests check what a run does before any wizard window is needed: reading the options,
 * building the parameter text for a relaunch, deciding about elevation, and ending the run. The
 * tested functions take no argument list, so a TArguments object has to be set up before the call.
 * The end of a run arrives as a thrown TExitRequest, which the tests turn into a plain number they
 * can compare. The unit carries the options into the calls and the result flags back out.
 */
#include "Startup.h"

#include "MainUnit.h"

#include "RavelTestSupport.h"

#include "ProgramStart.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Ravel;

namespace {

/// The parameter text split the way the relaunched instance receives it.
std::vector<QString> Received(const QString& Parameters)
{
    return Platform::SplitCommandLine(Parameters);
}

/// Runs ProcessCommandLine and returns the exit code it ended with, or -1 when it returned.
int EndCode(TMainUnit& Unit)
{
    // The exception is caught here so that a test can compare a number. A request with code -1
    // could not be told apart from a normal return, so -1 must stay unused as an exit code.
    try {
        ProcessCommandLine(Unit);
    } catch (const TExitRequest& request) {
        return request.Code();
    }
    return -1;
}

// A per-user install needs no elevation with or without administrator rights, so tests built on
// this unit do not depend on who runs them. RemoveProgramData starts as true so that an option
// clearing it can be seen.
TMainUnit PerUserUnit()
{
    TMainUnit unit;
    unit.AppInfo.UserInstall = true;
    unit.AppInfo.RemoveProgramData = true;
    return unit;
}

} // namespace

TEST(HelpText, IsTenLinesEachEndedByACarriageReturn)
{
    // The text is compared exactly. Each line ends with a lone carriage return and no line feed,
    // and the empty second line counts as one of the ten.
    EXPECT_EQ(HelpText(), QStringLiteral("Avalabile Parameters:\r"
                                         "\r"
                                         "------------------------\r"
                                         "-help -> Shows this information\r"
                                         "-silent -> Installs the program in the background with no GUI\r"
                                         "-start -> Starts the instalation process after opening the program\r"
                                         "-auto-close -> Close the uninstaller after the operation completed\r"
                                         "-keep-app-data -> Set the install path\r"
                                         "-auto-delete -> Auto-delete installer when closed\r"
                                         "-r <filename> -> Load installer report\r"));
}

TEST(Relaunch, PassesEveryArgumentOnUnchanged)
{
    const QString spaced = QStringLiteral("/home/user/My Apps/InstallReport.ini");
    // The values cover what splitting a command line can break: a space, inner quotes, shell
    // characters and a backslash at the end, which could swallow a closing quote. The option
    // /start comes out as -start, while the path, which begins with a slash too, has to stay as it
    // is.
    const TArguments arguments{QStringLiteral("-silent"), QStringLiteral("/start"), QStringLiteral("-r"), spaced,
                               QStringLiteral("say \"hi\""), QStringLiteral("$(rm -rf ~);*"), QStringLiteral("trail\\")};
    const std::vector<QString> passed = {QStringLiteral("-silent"), QStringLiteral("-start"), QStringLiteral("-r"), spaced,
                                         QStringLiteral("say \"hi\""), QStringLiteral("$(rm -rf ~);*"), QStringLiteral("trail\\")};
    // The raw text is checked as well as the split result, because splitting alone would not show
    // that only arguments that need quotes get them.
    EXPECT_TRUE(PassedOnArguments().startsWith(
        QStringLiteral("-silent -start -r \"/home/user/My Apps/InstallReport.ini\" ")));
    EXPECT_EQ(Received(PassedOnArguments()), passed);

    // The elevated instance gets the same arguments behind two options of its own, so the expected
    // list is the earlier one with those two put in front.
    std::vector<QString> elevated = {QStringLiteral("-alluser"), QStringLiteral("-force")};
    elevated.insert(elevated.end(), passed.begin(), passed.end());
    EXPECT_TRUE(ElevatedParameters().startsWith(QStringLiteral("-alluser -force -silent ")));
    EXPECT_EQ(Received(ElevatedParameters()), elevated);
}

TEST(Relaunch, TheTemporaryCopyGetsTheReportsFullPath)
{
    TLinuxSandbox sandbox;
    const TWorkingFolder working(sandbox.Path());
    // The report is named relative to the working folder, which is the sandbox here. The copy gets
    // it as an absolute path and so does not depend on the folder it is started in. The original
    // arguments follow unchanged, which is why -r appears twice.
    const TArguments arguments{QStringLiteral("-r"), QStringLiteral("My Report.ini"), QStringLiteral("-silent")};
    const std::vector<QString> expected = {QStringLiteral("-auto-delete"), QStringLiteral("-r"),
                                           QFileInfo(sandbox.Path(QStringLiteral("My Report.ini"))).absoluteFilePath(),
                                           QStringLiteral("-r"), QStringLiteral("My Report.ini"), QStringLiteral("-silent")};
    EXPECT_EQ(Received(TempCopyParameters(QStringLiteral("My Report.ini"))), expected);
}

TEST(Relaunch, OutsideTheInstallFolderNothingIsCopied)
{
    TLinuxSandbox sandbox;
    TMainUnit unit;
    // The test program does not run from this sandbox folder, so the call has to return without an
    // exit request and leave no copy under tmp.
    unit.AppInfo.InstallPath = sandbox.Path(QStringLiteral("App"));
    EXPECT_NO_THROW(RelaunchFromTemp(unit));
    EXPECT_FALSE(QFileInfo::exists(sandbox.Path(QStringLiteral("tmp/")) + TempCopyName()));
}

TEST(NeedsElevation, OnlyAnAllUsersInstallWithoutAdministratorRights)
{
    struct Case {
        bool UserInstall;
        bool IsAdministrator;
        bool Expected;
    };
    // This is the full truth table: of the four combinations, only an all-users install without
    // administrator rights asks for elevation.
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        TMainUnit unit;
        unit.AppInfo.UserInstall = c.UserInstall;
        unit.IsAdministrator = c.IsAdministrator;
        EXPECT_EQ(NeedsElevation(unit), c.Expected) << c.UserInstall << c.IsAdministrator;
    }
}

TEST(ProcessCommandLine, AppliesTheOptionsBeforeTheWizardOpens)
{
    struct Case {
        std::vector<QString> Arguments;
        bool AutoDelete;
        bool AutoClose;
        std::uint8_t StartPage;
        bool RemoveProgramData;
    };
    // Option names match in either case after one dash or one slash. Two dashes or an attached
    // value, as in -auto-delete=1, make an unknown option, which changes nothing and is no error.
    // The last row shows that the two options added for an elevated instance leave these settings
    // alone.
    const Case cases[] = {
        {{}, false, false, WelcomePage, true},
        {{QStringLiteral("-ad")}, true, false, WelcomePage, true},
        {{QStringLiteral("-AUTO-DELETE")}, true, false, WelcomePage, true},
        {{QStringLiteral("/auto-delete")}, true, false, WelcomePage, true},
        {{QStringLiteral("--auto-delete")}, false, false, WelcomePage, true},
        {{QStringLiteral("-auto-delete=1")}, false, false, WelcomePage, true},
        {{QStringLiteral("-auto-close")}, false, true, WelcomePage, true},
        {{QStringLiteral("-closeafterfinish")}, false, true, WelcomePage, true},
        {{QStringLiteral("-start")}, false, false, UninstallPage, true},
        {{QStringLiteral("-keep-app-data"), QStringLiteral("-START")}, false, false, UninstallPage, false},
        {{QStringLiteral("-alluser"), QStringLiteral("-force")}, false, false, WelcomePage, true},
    };
    for (const Case& c : cases) {
        const TArguments arguments(c.Arguments);
        TMainUnit unit = PerUserUnit();
        // The row label comes from the first argument, and calling front on an empty vector is
        // undefined, so the row without arguments gets an empty label.
        const std::string row = c.Arguments.empty() ? std::string() : c.Arguments.front().toStdString();
        // A result of -1 means the call returned and the run goes on to the wizard.
        EXPECT_EQ(EndCode(unit), -1) << row;
        EXPECT_EQ(unit.AutoDelete, c.AutoDelete) << row;
        EXPECT_EQ(unit.AutoClose, c.AutoClose) << row;
        EXPECT_EQ(unit.StartPage, c.StartPage) << row;
        EXPECT_EQ(unit.AppInfo.RemoveProgramData, c.RemoveProgramData) << row;
        EXPECT_FALSE(unit.Finished) << row;
    }
}

TEST(ProcessCommandLine, SilentModeUninstallsAndEndsWithTheResult)
{
    TLinuxSandbox sandbox;
    const QString app = sandbox.Path(QStringLiteral("apps/Demo"));
    struct Case {
        QString InstallPath;
        int ExitCode;
    };
    // The home folder is rejected as an install folder: a failed uninstall.
    const Case cases[] = {{app, ExitSuccess}, {sandbox.Home(), ExitUnsuccessful}};
    for (const Case& c : cases) {
        // The successful first round deletes the folder, so the file is written anew in each
        // round.
        WriteTestFile(app + QStringLiteral("/demo"), "program");
        // With -silent present, -start has no effect on the start page, which is still the welcome
        // page below.
        const TArguments arguments{QStringLiteral("-start"), QStringLiteral("-silent")};
        TMainUnit unit = PerUserUnit();
        unit.AppInfo.InstallPath = c.InstallPath;
        EXPECT_EQ(EndCode(unit), c.ExitCode);
        EXPECT_TRUE(unit.Finished);
        EXPECT_TRUE(unit.AutoClose);
        EXPECT_EQ(unit.StartPage, WelcomePage);
        // The folder must be gone after a success and still there after a failure. In the second
        // round that folder is the sandbox's home.
        EXPECT_EQ(QFileInfo::exists(c.InstallPath), c.ExitCode != ExitSuccess);
    }
}

TEST(ProcessCommandLine, HelpWithoutAConsoleShowsTheHelpDialogAndDoesNothingElse)
{
    TLinuxSandbox sandbox;
    const QString app = sandbox.Path(QStringLiteral("apps/Demo"));
    WriteTestFile(app + QStringLiteral("/demo"), "program");
    // Help wins although -silent comes first: the application folder must survive.
    const TArguments arguments{QStringLiteral("-silent"), QStringLiteral("/HELP")};
    // The checks inside are folded into the returned number: -2 for a wrong or missing dialog, -1
    // when no exit was requested, otherwise the exit code itself.
    const int code = RunWithoutConsole([&] {
        std::vector<TShownMessage> shown;
        TMainUnit unit = UnitRecordingDialogs(shown);
        unit.AppInfo.InstallPath = app;
        unit.AppInfo.UserInstall = true;
        const int end = EndCode(unit);
        const bool helpShown = shown.size() == 1 && shown[0].Title == QStringLiteral("Help") && shown[0].Text == HelpText();
        return helpShown ? end : -2;
    });
    EXPECT_EQ(code, ExitSuccess);
    EXPECT_TRUE(QFileInfo::exists(app));
}

TEST(FatalError, WithoutAConsoleShowsAnErrorDialogAndEndsWithTheCode)
{
    // The result is coded as in the help test. The value 42 is neither of the two regular exit
    // codes, so it can only come from the argument.
    const int code = RunWithoutConsole([] {
        std::vector<TShownMessage> shown;
        const TMainUnit unit = UnitRecordingDialogs(shown);
        try {
            FatalError(unit, QStringLiteral("Something failed"), 42);
        } catch (const TExitRequest& request) {
            const bool errorShown = shown.size() == 1 && shown[0].Title == QStringLiteral("Error")
                && shown[0].Text == QStringLiteral("Something failed");
            return errorShown ? request.Code() : -2;
        }
        return -1;
    });
    EXPECT_EQ(code, 42);
}

TEST(FinishUninstaller, SetsTheExitCodeAndClosesTheWindowOrEndsTheRun)
{
    struct Case {
        bool Succeeded;
        bool WindowShown;
        int ExitCode;
    };
    const Case cases[] = {{true, true, ExitSuccess}, {false, true, ExitUnsuccessful},
                          {true, false, ExitSuccess}, {false, false, ExitUnsuccessful}};
    for (const Case& c : cases) {
        TMainUnit unit;
        unit.UninstallSucceeded = c.Succeeded;
        int closeRequests = 0;
        // The return value tells whether there was a window to close. With true the call returns
        // normally and leaves the code in the unit; with false it ends the run by an exit request
        // carrying the same code.
        unit.OnCloseMainWindow = [&] {
            ++closeRequests;
            return c.WindowShown;
        };
        // It stays -1 when no request was thrown, which is the expected value for the rows with a
        // window.
        int ended = -1;
        try {
            FinishUninstaller(unit);
        } catch (const TExitRequest& request) {
            ended = request.Code();
        }
        EXPECT_TRUE(unit.Finished);
        EXPECT_EQ(unit.ExitCode, c.ExitCode);
        EXPECT_EQ(closeRequests, 1);
        EXPECT_EQ(ended, c.WindowShown ? -1 : c.ExitCode);
    }
}

TEST(CheckAutoClose, FinishesOnlyWithAutoClose)
{
    TMainUnit unit;
    // Reporting a closed window keeps the finish from ending in an exit request, which this test
    // does not catch.
    unit.OnCloseMainWindow = [] { return true; };
    CheckAutoClose(unit);
    EXPECT_FALSE(unit.Finished);
    unit.AutoClose = true;
    CheckAutoClose(unit);
    EXPECT_TRUE(unit.Finished);
}
