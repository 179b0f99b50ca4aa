// The programs as a screen reader sees them: each runs under the test's X server with Qt's
// accessibility on and its tree on a private accessibility bus (at-spi2-core), and the test reads
// roles, names, states and actions there and presses buttons through their actions.
// Runs inside xvfb-run.
#include "AccessibilityBus.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// After every other header: X11 defines names such as None as macros.
#include "WaitFor.h"
#include "XServer.h"

namespace {

/// A sandboxed home, the accessibility bus, and one program under test started on both.
class AccessibilityTest : public ::testing::Test {
protected:
    // Runs in a fixed order: the folders come first, because the environment given to the buses
    // already points at them. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(FSandbox.isValid());
        for (const char* folder : {"home/.local/share", "home/.config", "home/.cache", "tmp", "registry", "runtime"})
            QDir(FSandbox.path()).mkpath(QString::fromLatin1(folder));
        // The XDG rules want the runtime folder open to its owner alone, and mkpath would create
        // it with whatever the umask allows.
        QFile::setPermissions(FSandbox.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The buses get the same sandboxed environment as the programs, so helpers they launch
        // also keep their files below FSandbox.
        const QString failure = FBus.Start(Sandboxed());
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    void TearDown() override
    {
        // FProgram is null when SetUp failed or Start was never reached, and the program may still
        // run when an ASSERT ended the test early. It is not in the process group of the bus, so
        // ending the bus would not end it.
        if (FProgram && FProgram->state() != QProcess::NotRunning) {
            FProgram->kill();
            FProgram->waitForFinished(10'000);
        }
    }

    QProcessEnvironment Sandboxed() const
    {
        // Starting from the real environment keeps what the programs still need, such as PATH, the
        // locale and the DISPLAY of xvfb-run. Only the variables below are redirected.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), FSandbox.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), FSandbox.filePath(QStringLiteral("home/.local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FSandbox.filePath(QStringLiteral("home/.config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), FSandbox.filePath(QStringLiteral("home/.cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FSandbox.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("TMPDIR"), FSandbox.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QOR_REGISTRY_DIR"), FSandbox.filePath(QStringLiteral("registry")));
        // Together with the removal of WAYLAND_DISPLAY this keeps the windows on the test's X
        // server even when the tests are started from a Wayland desktop; the popup test finds and
        // clicks its window there.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    /// Runs a helper program to its end in the sandbox; its exit code, -1 when it did not end in time.
    int Run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        // Uses the sandbox without FBus.Environment(), since nobody reads the accessible tree of a
        // helper. It shares its home and registry with the program that Start runs later, which is
        // how an installation made here is found there.
        process.setProcessEnvironment(Sandboxed());
        process.start(program, arguments);
        // This is also false when the program could not be started at all, so that case gives -1
        // as well.
        if (!process.waitForFinished(60'000)) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        // QProcess collects the output while it waits, so all of it can be read after the end. A
        // run that times out returns earlier and leaves the previous output in place.
        FLastOutput = process.readAllStandardOutput();
        // A crash gives -1 too, because exitCode() means something only after a normal exit.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    /// Starts the program on the bus and waits for its window of that role and name.
    std::optional<TAccessibleNode> Start(const QString& program, const QStringList& arguments, const QString& role,
                                         const QString& title)
    {
        // Each test calls this once at most; a second call would destroy the QProcess of the
        // first, which kills its program.
        FProgram = std::make_unique<QProcess>();
        FProgram->setProcessEnvironment(FBus.Environment(Sandboxed()));
        // Standard error goes straight to the test's own, where it helps to explain a failure,
        // while standard output stays in the pipe for Printed.
        FProgram->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProgram->start(program, arguments);
        if (!FProgram->waitForStarted(10'000))
            return std::nullopt;
        std::optional<TAccessibleNode> window;
        // Each try overwrites window, so after a timeout it is empty and the caller's ASSERT
        // reports it. The result of WaitFor itself is therefore not needed.
        WaitFor([&] { return (window = FBus.Window(role, title)).has_value(); });
        return window;
    }
    /// The program's exit code once it has ended by itself; -1 when it did not end in time.
    int Finished()
    {
        if (!FProgram->waitForFinished(20'000))
            return -1;
        return FProgram->exitStatus() == QProcess::NormalExit ? FProgram->exitCode() : -1;
    }
    /// Waits for a line the program prints.
    bool Printed(const QByteArray& line)
    {
        // Output can arrive in pieces, so it is gathered in FProgramOutput over all tries. The
        // newline makes sure the line is complete: "7" is not found in a first piece "7" or in
        // "70", only once "7\n" is there.
        return WaitFor([&] {
            // Lets QProcess read the pipe without a running event loop. Its result does not
            // matter, as the text gathered so far is searched either way.
            FProgram->waitForReadyRead(50);
            FProgramOutput += FProgram->readAllStandardOutput();
            return FProgramOutput.contains(line + '\n');
        });
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // program goes before its bus, and the bus before the folder both work in.
    QTemporaryDir FSandbox;
    TAccessibilityBus FBus;
    std::unique_ptr<QProcess> FProgram;
    QByteArray FProgramOutput;
    // Mutable because Run is const and still has to hand the output to the test.
    mutable QByteArray FLastOutput;
};

/// Expects the node to exist, with the states and actions a user relies on.
void ExpectControl(const std::optional<TAccessibleNode>& node, const char* what, std::initializer_list<const char*> states,
                   std::initializer_list<const char*> absentStates = {}, std::initializer_list<const char*> actions = {})
{
    // A fatal failure leaves only this function, not the test that called it, so the caller goes
    // on with its next line.
    ASSERT_TRUE(node) << what << " is not in the tree";
    // One reading of the states serves all the checks and nothing is waited for. A state that
    // changes with an animation has to be awaited by the caller first.
    const std::set<QString> has = node->States();
    for (const char* state : states)
        EXPECT_TRUE(has.count(QString::fromLatin1(state))) << what << " is not " << state;
    for (const char* state : absentStates)
        EXPECT_FALSE(has.count(QString::fromLatin1(state))) << what << " is " << state;
    // An empty action list checks nothing; it does not demand that the node offers no actions.
    const QStringList offered = node->Actions();
    for (const char* action : actions)
        EXPECT_TRUE(offered.contains(QString::fromLatin1(action))) << what << " offers no " << action;
}

TEST_F(AccessibilityTest, WizardReadsItsPagesAndUninstallsThroughThePressAction)
{
    // The program paths are macros that must expand to string literals, as QStringLiteral takes
    // nothing else. The installer has to finish before the wizard starts, because it writes the
    // InstallReport.ini that is passed with -r.
    ASSERT_EQ(Run(QStringLiteral(DEMO_INSTALLER), {QStringLiteral("--uninstaller"), QStringLiteral(RAVEL_PROGRAM)}), 0);
    const QString installFolder = FSandbox.filePath(QStringLiteral("home/.local/share/Programs/Ravel Demo"));
    ASSERT_TRUE(QFile::exists(installFolder + QStringLiteral("/InstallReport.ini")));

    const auto window = Start(QStringLiteral(RAVEL_PROGRAM), {QStringLiteral("-r"), installFolder + QStringLiteral("/InstallReport.ini")},
                              QStringLiteral("frame"), QStringLiteral("Ravel Demo Uninstaller"));
    ASSERT_TRUE(window) << "no window \"Ravel Demo Uninstaller\" on the accessibility bus";

    // Find also returns controls of pages that are not on screen, so being in the tree proves
    // little. The "showing" state tells which page the user sees.
    ExpectControl(window->Find(QStringLiteral("label"), QStringLiteral("Welcome to Ravel Demo installer")), "the title",
                  {"showing"});
    ExpectControl(window->Find(QStringLiteral("label"),
                               QStringLiteral("This application will help you uninstall this program from your computer "
                                              "and automatically remove any leftover files. To continue press uninstall.")),
                  "the description", {"showing"});
    const auto option = window->Find(QStringLiteral("check box"), QStringLiteral("Remove leftover program data"));
    ExpectControl(option, "the option", {"checked", "enabled", "focusable", "showing"}, {}, {"Toggle"});
    // A node holds only its address on the bus, so the same option object reports the new state
    // each time it is asked. Toggling twice leaves the option checked, and the uninstall below
    // runs with it set.
    ASSERT_TRUE(option->DoAction(QStringLiteral("Toggle")));
    EXPECT_TRUE(WaitFor([&] { return !option->Has("checked"); })) << "Toggle clears the option";
    ASSERT_TRUE(option->DoAction(QStringLiteral("Toggle")));
    EXPECT_TRUE(WaitFor([&] { return option->Has("checked"); })) << "Toggle sets it again";

    const auto titleBar = window->FindAll([](const TAccessibleNode& node) { return node.Role() == QStringLiteral("title bar"); });
    // Must be fatal, since front() needs an element. Close is then searched below the title bar
    // only.
    ASSERT_EQ(titleBar.size(), 1u);
    ExpectControl(titleBar.front().Find(QStringLiteral("push button"), QStringLiteral("Close")), "the title bar's Close",
                  {"enabled"}, {}, {"Press"});
    // The bar is already in the tree on the first page, so its absent "showing" state is what is
    // checked.
    ExpectControl(window->Find(QStringLiteral("progress bar"), QStringLiteral("Uninstall progress")),
                  "the progress bar of a later page", {}, {"showing"});

    const auto uninstall = window->Find(QStringLiteral("push button"), QStringLiteral("Uninstall"));
    ASSERT_TRUE(uninstall);
    // The button is disabled while the first page slides in.
    EXPECT_TRUE(WaitFor([&] { return uninstall->Has("enabled"); }));
    // Comes after the wait because ExpectControl looks just once and would find the button
    // disabled during the slide.
    ExpectControl(uninstall, "the navigation button", {"enabled", "focusable", "showing"}, {}, {"Press"});
    ASSERT_TRUE(uninstall->DoAction(QStringLiteral("Press")));

    std::optional<TAccessibleNode> done;
    // The label is looked up again on each try and must also be showing; finding it in the tree
    // would not prove that its page has been reached.
    EXPECT_TRUE(WaitFor([&] {
        done = window->Find(QStringLiteral("label"), QStringLiteral("The application was successfully uninstalled"));
        return done && done->Has("showing");
    })) << "the success page shows";
    // Checked only after the success page was awaited, because the press returns before the
    // removal is known to be done.
    EXPECT_FALSE(QFile::exists(installFolder)) << "the application is gone";
    EXPECT_FALSE(window->Find(QStringLiteral("label"), QStringLiteral("Welcome to Ravel Demo installer"))->Has("showing"))
        << "the welcome page is hidden";

    // The navigation button now reads "Close", after the title bar's button of that name.
    std::vector<TAccessibleNode> closers = window->FindAll([](const TAccessibleNode& node) {
        return node.Name() == QStringLiteral("Close") && node.Role() == QStringLiteral("push button");
    });
    // FindAll goes depth first and keeps the order of the tree, so back() is the navigation
    // button. Any further "Close" button would make that choice doubtful, hence the exact count.
    ASSERT_EQ(closers.size(), 2u);
    ASSERT_TRUE(WaitFor([&] { return closers.back().Has("enabled"); })) << "the button is enabled after the slide";
    ASSERT_TRUE(closers.back().DoAction(QStringLiteral("Press")));
    // Pressing the button has to end the program by itself; nothing here kills it, and a crash
    // would give -1.
    EXPECT_EQ(Finished(), 0);
}

TEST_F(AccessibilityTest, GalleryNamesEveryFrameworkControl)
{
    const auto window = Start(QStringLiteral(GALLERY_PROGRAM), {}, QStringLiteral("frame"), QStringLiteral("Vantrel gallery"));
    ASSERT_TRUE(window) << "no window \"Vantrel gallery\" on the accessibility bus";

    // The lists refer to arrays that live as long as the cases array they are written in. Rows
    // should stay written in place, not be built from lists made elsewhere.
    struct Case {
        const char* Role;
        const char* Name;
        std::initializer_list<const char*> States;
        std::initializer_list<const char*> AbsentStates;
        std::initializer_list<const char*> Actions;
    };
    // A row is found by role and exact name together, which keeps the push button "Disabled" apart
    // from the check box "Disabled". The row "Grayed", for example, needs "indeterminate" and must
    // not have "checked".
    const Case cases[] = {
        {"push button", "Normal", {"enabled", "focusable", "showing"}, {}, {"Press"}},
        {"push button", "Toggle, checked", {"checked"}, {}, {"Toggle"}},
        {"push button", "Toggle", {"enabled"}, {"checked"}, {"Toggle"}},
        {"push button", "Disabled", {}, {"enabled"}, {"Press"}},
        {"button menu", "Drop-down", {"enabled"}, {}, {"Press"}},
        {"link", "Link", {"enabled"}, {}, {"Press"}},
        {"check box", "Checked", {"checked", "enabled"}, {"indeterminate"}, {"Toggle"}},
        {"check box", "Unchecked", {"enabled"}, {"checked"}, {"Toggle"}},
        {"check box", "Grayed", {"indeterminate"}, {"checked"}, {"Toggle"}},
        {"check box", "Disabled", {"checked"}, {"enabled"}, {}},
        {"label", "Text box", {"showing"}, {}, {}},
        {"graphic", "Warning", {"showing"}, {}, {}},
        {"graphic", "Success", {"showing"}, {}, {}},
        {"list item", "Statistics", {"selected", "selectable"}, {}, {"Press"}},
        {"list item", "Heat map", {"selectable"}, {"selected"}, {"Press"}},
        {"title bar", "Vantrel gallery", {"showing"}, {}, {}},
        {"push button", "Minimize", {"enabled"}, {}, {"Press"}},
        {"push button", "Maximize", {"enabled"}, {}, {"Press"}},
    };
    for (const Case& c : cases) {
        // ExpectControl reports only the name, which two rows can share; the trace adds the role
        // to each failure.
        SCOPED_TRACE(std::string(c.Role) + " \"" + c.Name + "\"");
        ExpectControl(window->Find(QString::fromLatin1(c.Role), QString::fromLatin1(c.Name)), c.Name, c.States,
                      c.AbsentStates, c.Actions);
    }

    const auto progress = window->Find(QStringLiteral("progress bar"), QStringLiteral("Normal progress"));
    ASSERT_TRUE(progress);
    // An exact comparison works, as 65 has an exact double form. A failed bus call reads as 0 and
    // so fails here.
    EXPECT_EQ(progress->Value(), 65.0);

    // A list item pressed becomes the selected one.
    const auto heatMap = window->Find(QStringLiteral("list item"), QStringLiteral("Heat map"));
    ASSERT_TRUE(heatMap && heatMap->DoAction(QStringLiteral("Press")));
    EXPECT_TRUE(WaitFor([&] { return heatMap->Has("selected"); }));
    // Statistics was selected in the table above, so this shows that the selection moved instead
    // of growing to two items.
    EXPECT_FALSE(window->Find(QStringLiteral("list item"), QStringLiteral("Statistics"))->Has("selected"));

    // Increase steps the scroll bar as its arrow button does.
    const auto scrollbar = window->Find(QStringLiteral("scroll bar"), QStringLiteral("Vertical scroll bar"));
    ExpectControl(scrollbar, "the scroll bar", {"enabled"}, {}, {"Increase", "Decrease"});
    // The step is measured from the value read here, so the test does not depend on where the
    // gallery puts the scroll bar at first.
    const double before = scrollbar->Value();
    ASSERT_TRUE(scrollbar->DoAction(QStringLiteral("Increase")));
    EXPECT_TRUE(WaitFor([&] { return scrollbar->Value() == before + 1; }));
}

TEST_F(AccessibilityTest, DialogReadsItsTitleTextAndButtons)
{
    // The question is the accessible name of the dialog window, and the longer text below it is
    // read as its description.
    const auto dialog = Start(QStringLiteral(GALLERY_PROGRAM), {QStringLiteral("--dialog")}, QStringLiteral("dialog"),
                              QStringLiteral("Remove the selected items?"));
    ASSERT_TRUE(dialog) << "no dialog \"Remove the selected items?\" on the accessibility bus";
    EXPECT_TRUE(dialog->Description().startsWith(QStringLiteral("The items and everything stored with them")))
        << dialog->Description().toStdString();
    EXPECT_TRUE(dialog->Has("modal"));
    for (const char* button : {"Yes", "Cancel"})
        ExpectControl(dialog->Find(QStringLiteral("push button"), QString::fromLatin1(button)), button,
                      {"enabled", "focusable", "showing"}, {}, {"Press"});
    // The left side guards the right: without a "No" button the test fails here instead of using
    // an empty node.
    const auto no = dialog->Find(QStringLiteral("push button"), QStringLiteral("No"));
    ASSERT_TRUE(no && no->DoAction(QStringLiteral("Press")));
    // The reply to the press shows only that the action was accepted. The printed line shows which
    // answer the dialog gave back to its caller.
    EXPECT_TRUE(Printed("7")) << "the dialog answers No";
    EXPECT_EQ(Finished(), 0);
}

TEST_F(AccessibilityTest, PopupMenuItemsReadAndRunThroughTheirActions)
{
    const TXServer server;
    ASSERT_TRUE(server.Ready()) << "needs an X server with the test extension (run under xvfb-run)";
    // Only waits until the gallery is on the bus. The click needs the X window, which is looked up
    // by title below.
    ASSERT_TRUE(Start(QStringLiteral(GALLERY_PROGRAM), {}, QStringLiteral("frame"), QStringLiteral("Vantrel gallery")));
    const std::optional<Window> gallery = server.Find("Vantrel gallery");
    ASSERT_TRUE(gallery);
    // A right click on the gallery's last tile, below the window's 32-pixel title bar, opens its menu.
    QThread::msleep(500);
    // The point is relative to the window: x is 20 + 664 + 75 = 759 and y is 32 + 822 + 24 = 878.
    // Button 3 is the right one in X. A change to the gallery's layout has to be carried over to
    // these numbers.
    server.Click(*gallery, 20 + 4 * 166 + 75, 32 + 822 + 24, 3);

    std::optional<TAccessibleNode> menu;
    // The menu is a top-level window of its own, so it is searched among the windows on the bus
    // and not below the gallery.
    ASSERT_TRUE(WaitFor([&] {
        menu = FBus.Window(QStringLiteral("popup menu"), QString());
        return menu && menu->Has("showing");
    })) << "the menu shows on the accessibility bus";
    ExpectControl(menu->Find(QStringLiteral("menu item"), QStringLiteral("Copy")), "Copy", {"enabled"}, {}, {"Press"});
    ExpectControl(menu->Find(QStringLiteral("menu item"), QStringLiteral("Remove")), "Remove", {}, {"enabled"});
    // Separators are searched by role alone, and one is enough.
    EXPECT_FALSE(menu->FindAll([](const TAccessibleNode& node) { return node.Role() == QStringLiteral("separator"); }).empty());
    const auto copy = menu->Find(QStringLiteral("menu item"), QStringLiteral("Copy"));
    ASSERT_TRUE(copy && copy->DoAction(QStringLiteral("Press")));
    EXPECT_TRUE(Printed("popup item: Copy")) << "the item ran";
}

TEST_F(AccessibilityTest, ParlixNamesEveryFigureOfTheDashboard)
{
    // The report of the same archive supplies the expected figures, so the test holds no counts
    // that would go stale with the sample.
    ASSERT_EQ(Run(QStringLiteral(PARLIX_PROGRAM), {QStringLiteral("--report"), QStringLiteral("--json"), QStringLiteral(SAMPLE_ARCHIVE)}), 0);
    const QJsonObject stats = QJsonDocument::fromJson(FLastOutput).object()[u"stats"].toObject();
    const QJsonArray messages = stats[u"messages"].toArray();
    // Unreadable or incomplete JSON ends up as an empty array, so this check catches it before the
    // two elements are used.
    ASSERT_EQ(messages.size(), 2);

    const auto window = Start(QStringLiteral(PARLIX_PROGRAM), {QStringLiteral(SAMPLE_ARCHIVE)}, QStringLiteral("frame"),
                              QStringLiteral("Parlix"));
    ASSERT_TRUE(window) << "no window \"Parlix\" on the accessibility bus";
    // The labels carry formatted numbers: 1234 reads "1,234" in US English. The program inherits
    // the locale variables of this process through Sandboxed(), so both format alike.
    const QLocale locale = QLocale::system();
    const QString you = QStringLiteral("Messages, You: ") + locale.toString(messages[0].toInteger());
    const QString them = QStringLiteral("Messages, Them: ") + locale.toString(messages[1].toInteger());
    // The window can be found before its figures are there, so the first one is awaited. The
    // checks after it look only once.
    EXPECT_TRUE(WaitFor([&] { return window->Find(QStringLiteral("label"), you).has_value(); })) << you.toStdString();
    EXPECT_TRUE(window->Find(QStringLiteral("label"), them)) << them.toStdString();
    EXPECT_TRUE(window->Find(QStringLiteral("label"), QStringLiteral("Your chat with Ann")));

    // Every value box of the four tables is named by its row and side, with its value.
    const std::vector<TAccessibleNode> figures = window->FindAll([](const TAccessibleNode& node) {
        // The name is fetched over the bus on each call, so it is read once and tested twice.
        // "Messages, You: 12" matches by its ", You: " part.
        const QString name = node.Name();
        return node.Role() == QStringLiteral("label") && (name.contains(QStringLiteral(", You: ")) || name.contains(QStringLiteral(", Them: ")));
    });
    // 19 rows of two sides, the points, the chat focus and the top words of both sides.
    EXPECT_EQ(figures.size(), 19u * 2 + 6);

    // A drawing has no labels inside to read, so its description carries the summary. For this and
    // the next two only the fixed words are checked, as the rest depends on the data.
    const auto heatMap = window->Find(QStringLiteral("graphic"), QStringLiteral("Messaging times"));
    ASSERT_TRUE(heatMap);
    EXPECT_TRUE(heatMap->Description().startsWith(QStringLiteral("Most messages on "))) << heatMap->Description().toStdString();
    const auto growth = window->Find(QStringLiteral("graphic"), QStringLiteral("Growth over time"));
    ASSERT_TRUE(growth);
    EXPECT_TRUE(growth->Description().contains(QStringLiteral("maximum of "))) << growth->Description().toStdString();
    const auto chart = window->Find(QStringLiteral("chart"), QStringLiteral("Chat focus"));
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->Description().startsWith(QStringLiteral("You "))) << chart->Description().toStdString();

    ExpectControl(window->Find(QStringLiteral("push button"), QStringLiteral("Close statistics")), "Close statistics",
                  {"enabled"}, {}, {"Press"});
}

} // namespace
