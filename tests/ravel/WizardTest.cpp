/*
 * These tests drive the wizard's page logic without a real window. TRecordingWindow stands in for
 * the form and stores what the wizard tells it, and the tests take the place of the user and the
 * timer by calling the click and tick methods. FormCreate has to come first, since it picks the
 * start page. The unit carries the options in and the end of the run out. Some tests start a real
 * process, because the wizard looks for the application among the running ones.
 */
#include "Wizard.h"

#include "MainUnit.h"

#include "RavelTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Ravel;

namespace {

/// A window that records what the wizard shows and closes the way a real one does.
class TRecordingWindow : public TWizardWindow {
public:
    void SetProcessNames(const QStringList& Names) override { ProcessNames = Names; }
    bool RemoveDataChecked() const override { return Checked; }
    void SetRemoveDataChecked(bool Value) override { Checked = Value; }
    void SetUninstallTimerEnabled(bool Enabled) override { TimerEnabled = Enabled; }
    void SetProgress(std::int32_t Percent) override { Progress.push_back(Percent); }
    void SetNavigation(bool Visible, const QString& Caption) override
    {
        NavigationVisible = Visible;
        NavigationCaption = Caption;
    }
    void SlidePage(std::uint8_t NewPage, std::uint8_t OldPage) override { Slides.push_back({NewPage, OldPage}); }
    bool IsShowing() const override { return Showing; }
    // The wizard is asked while the window still counts as showing, and only then does the window
    // go away. Swapping the two would show the wizard a window that is already gone.
    void CloseWindow() override
    {
        ++Closes;
        if (Wizard)
            Wizard->FormCloseQuery();
        Showing = false;
    }

    // The wizard takes the window in its constructor, so this link back can only be set
    // afterwards. While it is null, closing skips the query.
    TWizard* Wizard = nullptr;
    QStringList ProcessNames;
    bool Checked = false;
    bool TimerEnabled = false;
    std::vector<std::int32_t> Progress;
    bool NavigationVisible = false;
    QString NavigationCaption;
    // Each pair holds the new page first and the old page second.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> Slides;
    bool Showing = true;
    int Closes = 0;
};

/// The application's executable file name. Tests run side by side and the wizard looks for
/// running processes by this name, so it names this test process too.
const QString DemoExecutableName = QStringLiteral("ravel-wizard-demo-%1").arg(::getpid());

/// An installed application in the sandbox: its executable, a data folder and the unit.
class WizardTest : public ::testing::Test {
protected:
    // The executable is a copy of the system's sleep program, so a test can start it under the
    // demo name and have it keep running. The last line closes the loop between window and wizard.
    WizardTest()
    {
        TAppInfo& info = FUnit.AppInfo;
        info.AppName = QStringLiteral("Demo");
        info.InstallPath = FSandbox.Path(QStringLiteral("apps/Demo"));
        info.AppDataPath = FSandbox.Home() + QStringLiteral("/.local/share/Maker/Demo");
        info.ExeLocation = info.InstallPath + QLatin1Char('/') + DemoExecutableName;
        info.UserInstall = true;
        info.RemoveProgramData = true;
        QDir().mkpath(info.InstallPath);
        QFile::copy(QStringLiteral("/bin/sleep"), info.ExeLocation);
        WriteTestFile(info.AppDataPath + QStringLiteral("/settings.ini"), "[A]\n");
        FWindow.Wizard = &FWizard;
    }
    ~WizardTest() override
    {
        // The check matters: kill with -1 would signal every process the user may signal. After
        // the kill the child is also collected, so it does not stay in the process list.
        if (FRunning > 0) {
            ::kill(FRunning, SIGKILL);
            TerminatingSignal(FRunning);
        }
    }

    /// Starts the application's executable; it runs until the test ends it.
    void StartApplication()
    {
        // The argument makes the program sleep for 60 seconds, so a test has to be done with it
        // within that time.
        FRunning = SpawnTestChild({QFile::encodeName(FUnit.AppInfo.ExeLocation), "60"});
        ASSERT_GT(FRunning, 0);
        // The new process may take a moment to appear under its own name, so the test waits until
        // the wizard sees it. A failed assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(WaitUntil([&] { return FWizard.IsAppRunning(); }));
    }
    /// Waits for the ended application, which stays listed until its parent, this test, collects it.
    void CollectApplication()
    {
        EXPECT_EQ(TerminatingSignal(FRunning), SIGKILL);
        // Clearing the number keeps the destructor from signalling a process that has already been
        // collected.
        FRunning = -1;
    }

    // The loop stops once the wizard has switched the timer off, as a real timer would. Count is
    // therefore an upper limit, not the number of ticks that run.
    void Tick(int Count)
    {
        for (int i = 0; i < Count && FWindow.TimerEnabled; ++i)
            FWizard.UninstallTickTimer();
    }

    // The order matters: the wizard is built from the unit and the window, so both must come
    // before it.
    TLinuxSandbox FSandbox;
    TMainUnit FUnit;
    TRecordingWindow FWindow;
    TWizard FWizard{FUnit, FWindow};
    pid_t FRunning = -1;
};

} // namespace

TEST_F(WizardTest, UninstallRunsThreeStepsOnTheTimerAndCloseEndsWithCode0)
{
    FWizard.FormCreate();
    EXPECT_EQ(FWizard.CurrentPage(), WelcomePage);
    EXPECT_TRUE(FWindow.Checked);
    EXPECT_EQ(FWindow.NavigationCaption, QStringLiteral("Uninstall"));

    FWizard.NavClicker(NavigationTag);
    EXPECT_EQ(FWizard.CurrentPage(), UninstallPage);
    EXPECT_FALSE(FWindow.NavigationVisible);
    EXPECT_TRUE(FWindow.TimerEnabled);

    // The first three ticks run the steps, and the fourth shows 100 and moves on to the result
    // page.
    Tick(4);
    EXPECT_EQ(FWindow.Progress, (std::vector<std::int32_t>{0, 33, 67, 100}));
    EXPECT_FALSE(FWindow.TimerEnabled);
    EXPECT_EQ(FWizard.CurrentPage(), SuccessPage);
    EXPECT_TRUE(FWindow.NavigationVisible);
    EXPECT_EQ(FWindow.NavigationCaption, QStringLiteral("Close"));
    EXPECT_FALSE(QFileInfo::exists(FUnit.AppInfo.InstallPath));
    EXPECT_FALSE(QFileInfo::exists(FUnit.AppInfo.AppDataPath));
    // The first slide comes from 0, as no page was shown before it. The wizard then goes from 1
    // straight to 3, because no running application calls for the processes page.
    EXPECT_EQ(FWindow.Slides, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 0}, {3, 1}, {4, 3}}));
    // Reaching the result page does not end the run; without AutoClose that waits for the user's
    // click on Close.
    EXPECT_FALSE(FUnit.Finished);

    FWizard.NavClicker(NavigationTag);
    EXPECT_TRUE(FUnit.Finished);
    EXPECT_EQ(FUnit.ExitCode, 0);
    EXPECT_EQ(FWindow.Closes, 1);
}

TEST_F(WizardTest, OnlyTheNavigationButtonTurnsThePage)
{
    FWizard.FormCreate();
    // Any tag other than NavigationTag must be ignored.
    FWizard.NavClicker(5);
    EXPECT_EQ(FWizard.CurrentPage(), WelcomePage);
}

TEST_F(WizardTest, TheCheckBoxDecidesAboutTheDataFolder)
{
    struct Case {
        bool Option;        ///< RemoveProgramData after the options (-keep-app-data clears it)
        std::uint8_t Start; ///< the start page (-start opens the uninstall page)
        bool Cleared;       ///< the user clears the check box on the welcome page
        bool DataLeft;
    };
    const Case cases[] = {
        {true, WelcomePage, false, false},
        {true, WelcomePage, true, true},
        {false, WelcomePage, false, true},
        {false, UninstallPage, false, true}, // -start -keep-app-data: the box is never shown
        {true, UninstallPage, false, false},
    };
    for (const Case& c : cases) {
        TMainUnit unit;
        // Each row has its own unit, window and wizard and shares only the files. The settings
        // file is written again for each row, but the install folder is gone after the first, so
        // the later rows also show that a missing install folder is no failure.
        unit.AppInfo = FUnit.AppInfo;
        unit.AppInfo.RemoveProgramData = c.Option;
        unit.StartPage = c.Start;
        WriteTestFile(unit.AppInfo.AppDataPath + QStringLiteral("/settings.ini"), "[A]\n");
        TRecordingWindow window;
        TWizard wizard(unit, window);
        window.Wizard = &wizard;
        wizard.FormCreate();
        // The box must be cleared after FormCreate, which sets it from the option.
        if (c.Cleared)
            window.Checked = false;
        // In the rows that start on the uninstall page, this click arrives while the uninstall is
        // under way and must not change its outcome.
        wizard.NavClicker(NavigationTag);
        for (int i = 0; i < 4 && window.TimerEnabled; ++i)
            wizard.UninstallTickTimer();
        const std::string row = std::to_string(c.Option) + " " + std::to_string(c.Start) + " " + std::to_string(c.Cleared);
        EXPECT_EQ(wizard.CurrentPage(), SuccessPage) << row;
        EXPECT_EQ(QFileInfo::exists(unit.AppInfo.AppDataPath), c.DataLeft) << row;
    }
}

TEST_F(WizardTest, AFailedStepEndsOnTheErrorPageAndCloseEndsWithCode1)
{
    // The home folder is never an application's folder: step 2 fails.
    FUnit.AppInfo.InstallPath = FSandbox.Home();
    FUnit.StartPage = UninstallPage;
    FWizard.FormCreate();
    // Only three of the four ticks run, because the wizard switches the timer off when it turns to
    // the error page.
    Tick(4);
    EXPECT_EQ(FWizard.CurrentPage(), ErrorPage);
    // The end comes on the tick after the failure, which still runs step 3.
    EXPECT_EQ(FWindow.Progress, (std::vector<std::int32_t>{0, 33, 67}));
    EXPECT_EQ(FWindow.NavigationCaption, QStringLiteral("Close"));

    FWizard.NavClicker(NavigationTag);
    EXPECT_EQ(FUnit.ExitCode, 1);
}

TEST_F(WizardTest, AutoCloseClosesTheWindowOnTheResultPage)
{
    FUnit.AutoClose = true;
    FUnit.StartPage = UninstallPage;
    FWizard.FormCreate();
    Tick(4);
    EXPECT_EQ(FWizard.CurrentPage(), SuccessPage);
    // Exactly one request to close is expected, with no click needed.
    EXPECT_EQ(FWindow.Closes, 1);
    EXPECT_TRUE(FUnit.Finished);
    EXPECT_EQ(FUnit.ExitCode, 0);
}

TEST_F(WizardTest, ClosingDuringTheUninstallStopsAfterTheRunningStepWithCode1)
{
    FUnit.StartPage = UninstallPage;
    FWizard.FormCreate();
    Tick(1); // step 1 ran
    // Closing goes through FormCloseQuery, which has to stop the timer and settle the exit code
    // itself, since no later tick will do it.
    FWindow.CloseWindow();
    EXPECT_FALSE(FWindow.TimerEnabled);
    EXPECT_TRUE(FUnit.Finished);
    EXPECT_EQ(FUnit.ExitCode, 1);
    EXPECT_TRUE(QFileInfo::exists(FUnit.AppInfo.InstallPath)) << "step 2 never ran";
    // Finishing from within the close must not ask the window to close again, or this count would
    // be 2.
    EXPECT_EQ(FWindow.Closes, 1);
}

TEST_F(WizardTest, ARunningApplicationHoldsTheUninstallBackUntilItEnds)
{
    StartApplication();
    FWizard.FormCreate();
    FWizard.NavClicker(NavigationTag);
    EXPECT_EQ(FWizard.CurrentPage(), ProcessesPage);
    EXPECT_EQ(FWindow.ProcessNames, QStringList{DemoExecutableName});
    EXPECT_EQ(FWindow.NavigationCaption, QStringLiteral("Next"));
    EXPECT_FALSE(FWindow.TimerEnabled);

    // Each click on Next looks for the process again, so the page does not turn while the
    // application is alive.
    FWizard.NavClicker(NavigationTag);
    EXPECT_EQ(FWizard.CurrentPage(), ProcessesPage) << "still running";

    // The process number is compared first, so that the terminate click below is known to hit the
    // child of this test.
    EXPECT_EQ(FWizard.RunningProcess().PID, FRunning);
    FWizard.Navigation_TerminateClick();
    // The ended process has to be collected before the next click. Until then it stays listed and
    // could still hold the uninstall back.
    CollectApplication();
    // Terminating the application does not turn the page by itself; that takes another click.
    EXPECT_EQ(FWizard.CurrentPage(), ProcessesPage);
    FWizard.NavClicker(NavigationTag);
    EXPECT_EQ(FWizard.CurrentPage(), UninstallPage);
    EXPECT_TRUE(FWindow.TimerEnabled);
}

TEST_F(WizardTest, StartOpensTheProcessesPageWhileTheApplicationRuns)
{
    StartApplication();
    // Asking to start on the uninstall page does not skip the check for a running application.
    FUnit.StartPage = UninstallPage;
    FWizard.FormCreate();
    EXPECT_EQ(FWizard.CurrentPage(), ProcessesPage);
    EXPECT_FALSE(FWindow.TimerEnabled);
}

TEST_F(WizardTest, OnlyTheExecutablesFileNameCounts)
{
    StartApplication();
    struct Case {
        QString ExeLocation;
        bool Running;
    };
    const QString sameName = FSandbox.Path(QStringLiteral("elsewhere/") + DemoExecutableName);
    const QString otherCase = FSandbox.Path(QStringLiteral("elsewhere/") + DemoExecutableName.toUpper());
    // The file name has to match with its case, and a file has to exist at the given path: the row
    // under missing names the running program and still counts as not running. An empty path
    // matches nothing.
    const Case cases[] = {
        {FUnit.AppInfo.ExeLocation, true},
        // The same name in another folder holds the uninstall back too.
        {sameName, true},
        {otherCase, false},
        {FSandbox.Path(QStringLiteral("missing/") + DemoExecutableName), false},
        {QString(), false},
    };
    // Both files must exist, though they may be empty. Without the second one, the row with the
    // other case would be false for the missing file and would prove nothing about case.
    WriteTestFile(sameName, "");
    WriteTestFile(otherCase, "");
    for (const Case& c : cases) {
        // The wizard works on this same unit, so a changed path takes effect on the next call
        // without building a new wizard.
        FUnit.AppInfo.ExeLocation = c.ExeLocation;
        EXPECT_EQ(FWizard.IsAppRunning(), c.Running) << c.ExeLocation.toStdString();
    }
}
