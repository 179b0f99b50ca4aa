#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Platform {

/// One running process as /proc shows it.
struct TProcessEntry {
    QString Module;     ///< executable file name, without folder
    QString FileName;   ///< resolved executable path; empty when the process cannot be inspected
    QString Command;    ///< command line, arguments quoted where needed; empty when unreadable
    std::int32_t PID = 0;
    std::int32_t ParentPID = 0;
    std::int32_t Threads = 0;
    std::int32_t Priority = 0; ///< the kernel's scheduling priority
    std::int32_t Flags = 0;    ///< the kernel's process flags
};

/// Every process that /proc lists, in ascending process id.
std::vector<TProcessEntry> RunningProcesses();

/// Resolved executable path of a process; empty when it is gone or may not be inspected.
QString ProcessExecutablePath(std::int32_t pid);

/// Asks a process to end (SIGTERM). False for no such process, no right, or an id that names
/// no single process (0 and negative ids would signal process groups).
bool RequestProcessEnd(std::int32_t pid);
/// Ends a process at once (SIGKILL); the same refusals.
bool ForceProcessEnd(std::int32_t pid);

/// Executable path of the process that started this one; empty when it cannot be read.
QString ParentProcessPath();

/// Whether standard output or standard error is a terminal, which counts as a console.
bool StandardStreamIsTerminal();

/// File names of the shells that count as a console.
const QStringList& ConsoleShellNames();

/// Writes text and a line break to the standard output inherited from the parent.
void WriteStandardOutputLine(const QString& text);
/// Writes text and a line break to the standard error inherited from the parent.
void WriteStandardErrorLine(const QString& text);

} // namespace Platform
