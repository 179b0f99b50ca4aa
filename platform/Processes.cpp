/*
 * Reads process details from /proc, signals processes and writes lines to the standard streams. A
 * process listing first collects the numeric folder names, then gathers stat, command line and
 * executable link for each id in separate reads. A process can end between these reads: without a
 * usable stat it is skipped, while a missing link or command line just leaves its field empty.
 */
#include "Processes.h"

#include "ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace Platform {

namespace {

const QString ProcFolder = QStringLiteral("/proc");

QString ProcPath(std::int32_t pid, const char* entry)
{
    return ProcFolder + u'/' + QString::number(pid) + u'/' + QLatin1String(entry);
}

// A file that cannot be opened gives the same empty result as an empty file, so callers treat both
// as nothing to read.
QByteArray ReadProcFile(std::int32_t pid, const char* entry)
{
    QFile file(ProcPath(pid, entry));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The fields of /proc/PID/stat that a process entry keeps.
struct TStatFields {
    QString Name;
    std::int32_t ParentPID = 0;
    std::int32_t Flags = 0;
    std::int32_t Priority = 0;
    std::int32_t Threads = 0;
};

std::optional<TStatFields> ReadStat(std::int32_t pid)
{
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so it ends at the
    // last closing parenthesis.
    const QByteArray stat = ReadProcFile(pid, "stat");
    // With "42 (a) b) S 1 ..." the first opening and the last closing parenthesis enclose the name
    // "a) b".
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    // Skipping two characters passes the parenthesis and the blank after it, so index 0 is the
    // state and index i is field i + 3 of the line: index 17 is field 20, the thread count.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Counted from the state field (field 3 of the whole line).
    constexpr qsizetype ParentField = 1, FlagsField = 6, PriorityField = 15, ThreadsField = 17;
    if (fields.size() <= ThreadsField)
        return std::nullopt;
    TStatFields result;
    result.Name = QString::fromUtf8(stat.mid(open + 1, close - open - 1));
    result.ParentPID = fields[ParentField].toInt();
    // The flags are an unsigned 32-bit number. Parsing them as signed would give 0 once the top
    // bit is set; the cast keeps the bits.
    result.Flags = static_cast<std::int32_t>(fields[FlagsField].toUInt());
    result.Priority = fields[PriorityField].toInt();
    result.Threads = fields[ThreadsField].toInt();
    return result;
}

std::vector<QString> ReadCommandLine(std::int32_t pid)
{
    QByteArray bytes = ReadProcFile(pid, "cmdline");
    std::vector<QString> arguments;
    if (bytes.isEmpty())
        return arguments;
    // A zero byte ends each argument, so the last one would add an empty argument to the split.
    // Removing just one keeps a real empty argument at the end.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    for (const QByteArray& argument : bytes.split('\0'))
        arguments.push_back(QFile::decodeName(argument));
    return arguments;
}

QString StripDeletedMark(const QString& path)
{
    // A replaced or removed executable is shown with this mark; the process still runs it.
    static const QString mark = QStringLiteral(" (deleted)");
    return path.endsWith(mark) ? path.chopped(mark.size()) : path;
}

/// The kernel keeps only the first 15 bytes of the name; the command line's first word
/// gives the whole name when it starts with them.
QString ModuleName(const QString& statName, const QString& fileName, const std::vector<QString>& commandLine)
{
    // The resolved executable wins over both names, since a process can change its command line
    // and its stat name.
    if (!fileName.isEmpty())
        return QFileInfo(fileName).fileName();
    if (!commandLine.empty()) {
        const QString first = QFileInfo(commandLine.front()).fileName();
        // Every text starts with an empty one, so an empty stat name must not count as a match.
        if (!statName.isEmpty() && first.startsWith(statName))
            return first;
    }
    return statName;
}

// True means that the signal was accepted, not that the process has ended.
bool SendSignal(std::int32_t pid, int signal)
{
    return pid > 0 && ::kill(pid, signal) == 0;
}

} // namespace

std::vector<TProcessEntry> RunningProcesses()
{
    std::vector<std::int32_t> ids;
    for (const QString& name : QDir(ProcFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const std::int32_t pid = name.toInt(&isNumber);
        if (isNumber)
            ids.push_back(pid);
    }
    // The folder listing is sorted as text, which puts "10" before "9"; this sorts by number.
    std::sort(ids.begin(), ids.end());

    std::vector<TProcessEntry> processes;
    for (const std::int32_t pid : ids) {
        const std::optional<TStatFields> stat = ReadStat(pid);
        if (!stat)
            continue; // ended while we looked
        const std::vector<QString> commandLine = ReadCommandLine(pid);
        TProcessEntry entry;
        entry.FileName = ProcessExecutablePath(pid);
        entry.Module = ModuleName(stat->Name, entry.FileName, commandLine);
        entry.Command = JoinCommandLine(commandLine);
        entry.PID = pid;
        entry.ParentPID = stat->ParentPID;
        entry.Threads = stat->Threads;
        entry.Priority = stat->Priority;
        entry.Flags = stat->Flags;
        processes.push_back(std::move(entry));
    }
    return processes;
}

QString ProcessExecutablePath(std::int32_t pid)
{
    if (pid <= 0)
        return {};
    return StripDeletedMark(QFile::symLinkTarget(ProcPath(pid, "exe")));
}

bool RequestProcessEnd(std::int32_t pid)
{
    return SendSignal(pid, SIGTERM);
}

bool ForceProcessEnd(std::int32_t pid)
{
    return SendSignal(pid, SIGKILL);
}

QString ParentProcessPath()
{
    // If the starting process has ended, the system has assigned another parent, and that one's
    // path is returned.
    return ProcessExecutablePath(static_cast<std::int32_t>(::getppid()));
}

bool StandardStreamIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1 || ::isatty(STDERR_FILENO) == 1;
}

const QStringList& ConsoleShellNames()
{
    static const QStringList names = {
        QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("dash"), QStringLiteral("zsh"),  QStringLiteral("fish"),
        QStringLiteral("ksh"), QStringLiteral("tcsh"), QStringLiteral("csh"),  QStringLiteral("pwsh"),
    };
    return names;
}

namespace {

void WriteLine(int descriptor, const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    qsizetype written = 0;
    // A write may take part of the bytes: if 4 of 10 are accepted, the next round starts at offset
    // 4 and asks for 6. An interrupted call is repeated from the same offset.
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.constData() + written,
                                       static_cast<std::size_t>(bytes.size() - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return; // nobody reads: the line is dropped
        written += result;
    }
}

} // namespace

void WriteStandardOutputLine(const QString& text)
{
    WriteLine(STDOUT_FILENO, text);
}

void WriteStandardErrorLine(const QString& text)
{
    WriteLine(STDERR_FILENO, text);
}

} // namespace Platform
