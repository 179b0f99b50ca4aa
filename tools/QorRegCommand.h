#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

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

} // namespace QorReg
