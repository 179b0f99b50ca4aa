#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace QorReg {

/// Where a command writes and how it asks before overwriting or deleting.
struct TConsole {
    QTextStream& Out;
    QTextStream& Err;
    /// Asks a Yes/No question; true for yes.
    std::function<bool(const QString& question)> Confirm;
};

/// Runs one qor-reg command (the arguments after the program name): query, add, delete,
/// export or import. Returns the exit code: 0 on success, 1 with a message on Err otherwise.
int RunCommand(const QStringList& arguments, TConsole& console);

/// RunCommand on the program's argument bytes (after the program name). An argument that is
/// not valid UTF-8 is refused with exit code 1 and a message, never read with replacements.
int RunCommandLine(const std::vector<QByteArray>& arguments, TConsole& console);

} // namespace QorReg
