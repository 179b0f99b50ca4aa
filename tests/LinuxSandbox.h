#pragma once

#include "RegistrySandbox.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

extern char** environ;

/// The registry sandbox plus the system data folders (XDG_DATA_DIRS) inside it, and none of the
/// Windows environment names set, so every folder the services compute lies in the sandbox.
/// The system's content-type database is linked in read-only.
class TLinuxSandbox : public TRegistrySandbox {
public:
    TLinuxSandbox()
    {
        const QString systemData = Path(QStringLiteral("system/share"));
        QDir().mkpath(systemData);
        // The content-type database is system data that every desktop has; only it is shared.
        QFile::link(QStringLiteral("/usr/share/mime"), systemData + QStringLiteral("/mime"));
        Replace("XDG_DATA_DIRS", systemData.toLocal8Bit());
        for (const char* name : {"LOCALAPPDATA", "APPDATA", "USERPROFILE", "TEMP", "TMP"})
            Replace(name, std::nullopt);
    }
    ~TLinuxSandbox()
    {
        for (const auto& [name, value] : FSaved)
            value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
    }

    QString Home() const { return Path(QStringLiteral("home")); }
    QString SystemData() const { return Path(QStringLiteral("system/share")); }

    /// Sets (or, with nothing, removes) a variable until the sandbox ends.
    void Replace(const char* name, const std::optional<QByteArray>& value)
    {
        FSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> FSaved;
};

/// Writes a file with its folders; the test fails on its own when the file is missing later.
inline void WriteTestFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

/// A program's arguments as the spawn calls take them: bytes that live as long as this object.
class TArgumentVector {
public:
    explicit TArgumentVector(std::vector<QByteArray> arguments) : FBytes(std::move(arguments))
    {
        for (QByteArray& argument : FBytes)
            FPointers.push_back(argument.data());
        FPointers.push_back(nullptr);
    }
    explicit TArgumentVector(const QStringList& arguments) : TArgumentVector(Encoded(arguments)) {}

    char* Program() const { return FPointers.front(); }
    char* const* Data() const { return FPointers.data(); }

private:
    static std::vector<QByteArray> Encoded(const QStringList& arguments)
    {
        std::vector<QByteArray> bytes;
        for (const QString& argument : arguments)
            bytes.push_back(QFile::encodeName(argument));
        return bytes;
    }

    std::vector<QByteArray> FBytes;
    std::vector<char*> FPointers;
};

/// Starts a program of the test itself (found in PATH) and returns its id; the test waits for it.
inline pid_t SpawnTestChild(const std::vector<QByteArray>& argv)
{
    const TArgumentVector arguments(argv);
    pid_t child = -1;
    if (posix_spawnp(&child, arguments.Program(), nullptr, nullptr, arguments.Data(), environ) != 0)
        return -1;
    return child;
}

/// The exit code of a child (128 + the signal that ended it); a child that has not ended within
/// the time is killed and gives -2.
inline int WaitForChild(pid_t child, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (timer.elapsed() > milliseconds) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -2;
        }
        QThread::msleep(10);
    }
    return ExitCodeOfStatus(status);
}

/// Waits up to ten seconds for a condition that another process makes true.
inline bool WaitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10'000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

/// The signal that ended a child, 0 when it exited.
inline int TerminatingSignal(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}
