#pragma once

#include "MainUnit.h"

#include "../LinuxSandbox.h"

#include "Environment.h"

#include <QDir>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>
#include <utility>
#include <vector>

/// Sets the program's arguments (after argument 0) for one test.
class TArguments {
public:
    explicit TArguments(std::initializer_list<QString> arguments) : TArguments(std::vector<QString>(arguments)) {}
    explicit TArguments(const std::vector<QString>& arguments) : FSaved(Platform::ProgramArguments())
    {
        std::vector<QString> all{QStringLiteral("/opt/Demo/ravel")};
        all.insert(all.end(), arguments.begin(), arguments.end());
        Platform::SetProgramArguments(std::move(all));
    }
    ~TArguments() { Platform::SetProgramArguments(FSaved); }
    TArguments(const TArguments&) = delete;
    TArguments& operator=(const TArguments&) = delete;

private:
    std::vector<QString> FSaved;
};

/// Makes a folder the working folder for one test.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const QString& folder) : FSaved(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~TWorkingFolder() { QDir::setCurrent(FSaved); }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    QString FSaved;
};

/// A message that the uninstaller showed in its dialog.
struct TShownMessage {
    QString Title;
    QString Text;
};

/// A unit whose dialogs are recorded instead of shown.
inline Ravel::TMainUnit UnitRecordingDialogs(std::vector<TShownMessage>& Shown)
{
    Ravel::TMainUnit unit;
    unit.OnShowMessageDialog = [&Shown](const QString& Title, const QString& Text) { Shown.push_back({Title, Text}); };
    return unit;
}

/// Runs body in a forked child, whose parent (this test) is no console shell and whose
/// standard streams are no terminal, so that the uninstaller's output goes to its dialog
/// whatever started the test. The child's exit code is what body returns.
template <class Body>
int RunWithoutConsole(Body&& body)
{
    return RunInChild([&body] {
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        return body();
    });
}
