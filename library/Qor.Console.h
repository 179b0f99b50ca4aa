#pragma once

#include <QString>

namespace Qor {

/// Output to the console that started the program, when a console shell started it. The
/// standard output is inherited from the parent here, so connecting only records that lines
/// may be written.
class sysconsole {
public:
    sysconsole() = delete;

    /// Full path of the parent process's executable; empty when it cannot be read.
    static QString GetParentProcessName();
    /// The parent process is a console shell, or standard output or standard error is a
    /// terminal (tested anew on every call).
    static bool ConsoleCalled();
    /// Connects once; true only on the call that connected. Without force only when
    /// ConsoleCalled.
    static bool Connect(bool force);
    static void Disconnect();
    /// Writes text and a line break, connecting first when needed; nothing when not connected.
    static void QuickOutput(const QString& text);
};

} // namespace Qor
