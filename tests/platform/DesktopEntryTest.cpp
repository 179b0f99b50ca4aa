/*
 * Checks that a shortcut survives being stored as a freedesktop .desktop file and that files
 * written by others can be read. SaveShortcut and LoadShortcut work on real files in a sandbox
 * folder: one test sends a shortcut through both, one compares the written text line by line, and
 * the others load hand-written entries or provoke a failure. Arguments get the closest look, since
 * they are quoted for the command line and then escaped again for the file.
 */
#include "DesktopEntry.h"

#include "ProgramStart.h"

#include "../LinuxSandbox.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A file that cannot be opened reads as empty text, so the comparison in the test fails instead.
QString ReadText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(DesktopEntry, RoundTripsEveryField)
{
    const TLinuxSandbox sandbox;
    const QString path = sandbox.Path(QStringLiteral("My App.desktop"));
    TShortcut shortcut;
    shortcut.Target = QStringLiteral("/opt/My App/bin/app");
    // Holds what the Exec line treats specially: spaces inside quotes, a percent sign, a dollar, a
    // backslash, escaped quotes and an empty argument, which must not get lost.
    shortcut.Arguments = QStringLiteral(R"(-r "/tmp/a b/InstallReport.ini" 50% $HOME back\slash "quote\"d" "")");
    shortcut.WorkingFolder = QStringLiteral("/opt/My App/bin");
    // Spaces at the ends, a line break and a closing backslash would be trimmed or misread if they
    // were written as they are.
    shortcut.Description = QStringLiteral(" Counts words\nin chats\\ ");
    shortcut.IconFile = QStringLiteral("/opt/My App/app.png");
    shortcut.IconIndex = 2;
    shortcut.AppUserModelID = QStringLiteral("Maker.App");

    ASSERT_TRUE(SaveShortcut(path, shortcut));
    const std::optional<TShortcut> loaded = LoadShortcut(path);

    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Target, shortcut.Target);
    // Compared word by word, as the quoting may come back different: an unquoted word with a
    // backslash, for example, is written with quotes.
    EXPECT_EQ(SplitCommandLine(loaded->Arguments), SplitCommandLine(shortcut.Arguments));
    EXPECT_EQ(loaded->WorkingFolder, shortcut.WorkingFolder);
    EXPECT_EQ(loaded->Description, shortcut.Description);
    EXPECT_EQ(loaded->IconFile, shortcut.IconFile);
    EXPECT_EQ(loaded->IconIndex, 2);
    EXPECT_EQ(loaded->AppUserModelID, shortcut.AppUserModelID);
}

TEST(DesktopEntry, WritesAnEntryThatTheDesktopReads)
{
    const TLinuxSandbox sandbox;
    const QString path = sandbox.Path(QStringLiteral("Parlix.desktop"));
    // Description and icon stay empty, and the expected text has no lines for them. The name is
    // taken from the file name.
    TShortcut shortcut;
    shortcut.Target = QStringLiteral("/opt/Parlix/parlix");
    shortcut.Arguments = QStringLiteral(R"("a b" 100% C:\x $v)");
    shortcut.WorkingFolder = QStringLiteral("/opt/Parlix");
    shortcut.AppUserModelID = QStringLiteral("Quorvel.Parlix");

    ASSERT_TRUE(SaveShortcut(path, shortcut));

    // Quoted words escape the backslash for the quoting and again for the value.
    EXPECT_EQ(ReadText(path), QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Parlix\n"
                                             "Exec=/opt/Parlix/parlix \"a b\" 100%% \"C:\\\\\\\\x\" \"\\\\$v\"\n"
                                             "Path=/opt/Parlix\n"
                                             "StartupWMClass=Quorvel.Parlix\n"
                                             "X-AppUserModelID=Quorvel.Parlix\n"));
}

TEST(DesktopEntry, ReadsEntriesOfOtherProgramsWithFieldCodes)
{
    const TLinuxSandbox sandbox;
    const QString path = sandbox.Path(QStringLiteral("other.desktop"));
    WriteTestFile(path, "# made elsewhere\n"
                        "[Desktop Entry]\n"
                        "Name=Other\n"
                        "Type = Application\n"
                        "Exec=other --new-window %U \"100%%\"\n"
                        "StartupWMClass=other-app\n"
                        "[Desktop Action New]\n"
                        "Exec=other --action\n");

    // %U stands for files to open and is dropped, %% becomes a single percent sign, and spaces
    // around the equals sign do no harm. Without a key of its own the ID comes from
    // StartupWMClass. The Exec line of the later action group must not replace the first one.
    const std::optional<TShortcut> loaded = LoadShortcut(path);

    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Target, QStringLiteral("other"));
    EXPECT_EQ(loaded->Arguments, QStringLiteral("--new-window 100%"));
    EXPECT_EQ(loaded->AppUserModelID, QStringLiteral("other-app"));
}

TEST(DesktopEntry, FailsWithoutFolderAndReadsNothingFromOtherFiles)
{
    const TLinuxSandbox sandbox;
    TShortcut shortcut;
    shortcut.Target = QStringLiteral("/bin/true");
    // Saving does not create the missing folder, it returns false.
    EXPECT_FALSE(SaveShortcut(sandbox.Path(QStringLiteral("missing/x.desktop")), shortcut));
    EXPECT_FALSE(LoadShortcut(sandbox.Path(QStringLiteral("missing.desktop"))));

    const QString link = sandbox.Path(QStringLiteral("link.desktop"));
    WriteTestFile(link, "[Desktop Entry]\nType=Link\nURL=https://example.org\n");
    // An entry that points to an address has no program to start, so it yields no shortcut.
    EXPECT_FALSE(LoadShortcut(link));
}
