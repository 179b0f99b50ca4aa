#include "ProgramStart.h"

#include "Exception.h"
#include "Processes.h"

#include <QFile>
#include <QFileInfo>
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
