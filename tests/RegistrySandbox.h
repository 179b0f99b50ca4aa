#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

/// Points HOME, the XDG folders, TMPDIR and QOR_REGISTRY_DIR at a fresh temporary folder for
/// the lifetime of the object, so that no test touches the real user's files or registry.
class TRegistrySandbox {
public:
    TRegistrySandbox()
    {
        Set("HOME", "home");
        Set("XDG_DATA_HOME", "home/.local/share");
        Set("XDG_CONFIG_HOME", "home/.config");
        Set("XDG_CACHE_HOME", "home/.cache");
        Set("TMPDIR", "tmp");
        Set("QOR_REGISTRY_DIR", "registry");
    }
    ~TRegistrySandbox()
    {
        for (const auto& [name, value] : FSaved)
            value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
    }
    TRegistrySandbox(const TRegistrySandbox&) = delete;
    TRegistrySandbox& operator=(const TRegistrySandbox&) = delete;

    QString Path(const QString& relative = {}) const { return FDir.filePath(relative); }

private:
    void Set(const char* name, const char* relative)
    {
        const QString folder = FDir.filePath(QString::fromLatin1(relative));
        QDir().mkpath(folder);
        FSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, folder.toLocal8Bit());
    }

    QTemporaryDir FDir;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> FSaved;
};

/// Starts body in a forked child process whose exit code is what body returns (99 when it
/// raises). The child never returns into the test framework.
template <class Body>
pid_t StartChild(Body&& body)
{
    const pid_t child = fork();
    if (child == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    return child;
}

/// The exit code in a wait status, or 128 + the signal that ended the child.
inline int ExitCodeOfStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// The child's exit code, or 128 + the signal that ended it.
inline int WaitForChild(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return ExitCodeOfStatus(status);
}

template <class Body>
int RunInChild(Body&& body)
{
    return WaitForChild(StartChild(std::forward<Body>(body)));
}

/// In a child process: become a user without administrator rights over the sandbox's registry
/// folder. Root drops to "nobody"; any other user loses write permission on the folder.
inline void DropAdministratorRights(const TRegistrySandbox& sandbox)
{
    const QString registry = sandbox.Path(QStringLiteral("registry"));
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                          | QFile::ExeOther;
    QFile::setPermissions(sandbox.Path(), readable | QFile::WriteOwner);
    QFile::setPermissions(registry, readable);
    for (const QString& file : QDir(registry).entryList(QDir::Files))
        QFile::setPermissions(registry + QLatin1Char('/') + file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(98);
}

/// Gives the test's user its rights on the registry folder back after DropAdministratorRights.
inline void RestoreOwnerRights(const TRegistrySandbox& sandbox)
{
    const QString registry = sandbox.Path(QStringLiteral("registry"));
    QFile::setPermissions(registry, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& file : QDir(registry).entryList(QDir::Files))
        QFile::setPermissions(registry + QLatin1Char('/') + file, QFile::ReadOwner | QFile::WriteOwner);
}
