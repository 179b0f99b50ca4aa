#include "ProgramStart.h"

#include "Exception.h"
#include "Processes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace Platform {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

/// Frees the process slot of a child that nobody waits for, so it leaves no zombie behind.
void ReapInBackground(pid_t child)
{
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

QString ResolveProgram(const QString& program)
{
    const QString found = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    return found.isEmpty() ? QString() : QFileInfo(found).absoluteFilePath();
}

/// Quotes one argument so that SplitCommandLine gives it back unchanged.
QString QuoteCommandLineArgument(const QString& argument)
{
    const bool plain = !argument.isEmpty()
        && std::none_of(argument.begin(), argument.end(), [](QChar c) { return IsBlank(c) || c == u'"'; });
    if (plain)
        return argument;
    QString quoted(1, u'"');
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: double them there and escape the quote.
        quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

/// The system's env, which the elevated run starts as root: not one found in the user's PATH.
const QString SystemEnv = QStringLiteral("/usr/bin/env");

bool HasControlCharacter(const QString& value)
{
    return std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool IsAbsoluteEntry(const QString& value, bool (QFileInfo::*kind)() const)
{
    const QFileInfo entry(value);
    return entry.isAbsolute() && (entry.*kind)();
}

/// Whether a socket (or any entry that is no folder) exists at an absolute path.
bool IsAbsoluteNonFolder(const QString& value)
{
    const QFileInfo entry(value);
    return entry.isAbsolute() && entry.exists() && !entry.isDir();
}

/// Whether value is a sound setting of one of the display variables an elevated start passes on.
bool IsDisplayValue(const QByteArray& name, const QString& value)
{
    if (value.isEmpty() || HasControlCharacter(value))
        return false;
    if (name == "DISPLAY") {
        // [host]:display[.screen], the host a name, an address or a socket folder.
        static const QRegularExpression display(QStringLiteral(R"(^[A-Za-z0-9._/\-]*:[0-9]+(\.[0-9]+)?$)"));
        return display.match(value).hasMatch();
    }
    if (name == "XAUTHORITY")
        return IsAbsoluteEntry(value, &QFileInfo::isFile);
    if (name == "WAYLAND_DISPLAY") {
        // A socket name inside XDG_RUNTIME_DIR, or the socket's absolute path.
        static const QRegularExpression socketName(QStringLiteral(R"(^[A-Za-z0-9._\-]+$)"));
        return socketName.match(value).hasMatch() || IsAbsoluteNonFolder(value);
    }
    return IsAbsoluteEntry(value, &QFileInfo::isDir);
}

/// Owns the spawn file actions for the duration of one start.
class TSpawnActions {
public:
    TSpawnActions() { ::posix_spawn_file_actions_init(&FActions); }
    ~TSpawnActions() { ::posix_spawn_file_actions_destroy(&FActions); }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;

    bool ChangeDirectory(const QByteArray& directory)
    {
        return ::posix_spawn_file_actions_addchdir_np(&FActions, directory.constData()) == 0;
    }
    const posix_spawn_file_actions_t* Get() const { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

} // namespace

std::vector<QString> SplitCommandLine(QStringView text)
{
    std::vector<QString> arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (IsBlank(c) && !inQuotes) {
            if (inArgument)
                arguments.push_back(std::exchange(current, QString()));
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == u'\\') {
            qsizetype end = i;
            while (end < text.size() && text[end] == u'\\')
                ++end;
            const qsizetype count = end - i;
            const bool beforeQuote = end < text.size() && text[end] == u'"';
            current += QString(beforeQuote ? count / 2 : count, u'\\');
            i = end;
            if (beforeQuote && count % 2 == 1) {
                current += u'"';
                ++i;
            }
        } else if (c == u'"') {
            const bool doubled = inQuotes && i + 1 < text.size() && text[i + 1] == u'"';
            if (doubled)
                current += u'"';
            inQuotes = !inQuotes;
            i += doubled ? 2 : 1;
        } else {
            current += c;
            ++i;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

QString JoinCommandLine(const std::vector<QString>& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted.append(QuoteCommandLineArgument(argument));
    return quoted.join(u' ');
}

bool StartProgram(const QString& program, const std::vector<QString>& arguments, const QString& directory,
                  bool elevated)
{
    const QString resolved = ResolveProgram(program);
    if (resolved.isEmpty())
        return false;
    std::vector<QByteArray> argumentBytes;
    QString executable = resolved;
    if (elevated) {
        executable = ResolveProgram(QStringLiteral("pkexec"));
        if (executable.isEmpty())
            return false;
        argumentBytes.push_back(QFile::encodeName(executable));
        // env takes the first word without "=" for the program: a path holding one would be
        // read as a setting, so such a program starts without the display.
        const QString env = QFileInfo::exists(SystemEnv) ? SystemEnv : ResolveProgram(QStringLiteral("env"));
        if (!env.isEmpty() && !resolved.contains(u'=')) {
            argumentBytes.push_back(QFile::encodeName(env));
            for (const QString& setting : ElevationEnvironment())
                argumentBytes.push_back(QFile::encodeName(setting));
        }
    }
    argumentBytes.push_back(QFile::encodeName(elevated ? resolved : program));
    for (const QString& argument : arguments)
        argumentBytes.push_back(QFile::encodeName(argument));

    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    TSpawnActions actions;
    if (!directory.isEmpty() && !actions.ChangeDirectory(QFile::encodeName(directory)))
        return false;
    pid_t child = 0;
    if (::posix_spawn(&child, QFile::encodeName(executable).constData(), actions.Get(), nullptr, argv.data(),
                      environ) != 0)
        return false;
    ReapInBackground(child);
    return true;
}

std::vector<QString> ElevationEnvironment()
{
    std::vector<QString> settings;
    for (const QByteArray name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
        const QString value = qEnvironmentVariable(name.constData());
        if (IsDisplayValue(name, value))
            settings.push_back(QString::fromLatin1(name) + u'=' + value);
    }
    return settings;
}

bool IsAdministrator()
{
    return ::geteuid() == 0;
}

QString OwnExecutablePath()
{
    return ProcessExecutablePath(static_cast<std::int32_t>(::getpid()));
}

namespace {

QString& StoredAppUserModelID()
{
    static QString id;
    return id;
}

} // namespace

QString OwnAppUserModelID()
{
    return StoredAppUserModelID();
}

void SetOwnAppUserModelID(const QString& id)
{
    StoredAppUserModelID() = id;
}

QString MakePrivateFolder(const QString& parent, const QString& prefix)
{
    QByteArray name = QFile::encodeName(parent + u'/' + prefix) + "XXXXXX";
    if (!::mkdtemp(name.data()))
        throw Exception(QStringLiteral("Cannot create a private folder in \"%1\". %2")
                            .arg(parent, QString::fromLocal8Bit(std::strerror(errno))));
    return QFile::decodeName(name);
}

bool IsPrivateFolder(const QString& folder)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool RemoveOwnExecutable()
{
    // Once removed the link shows a mark; a file at the old path is then someone else's.
    const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (path.isEmpty() || path.endsWith(QLatin1String(" (deleted)")))
        return false;
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace Platform
