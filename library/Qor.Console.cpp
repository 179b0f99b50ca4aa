/*
 * Decides whether text may go to the starting console: QuickOutput connects on demand through
 * Connect, which asks ConsoleCalled unless forced, and the shared Connected flag remembers a
 * success until Disconnect.
 */
#include "Qor.Console.h"

#include "Processes.h"
#include "Text.h"

namespace Qor {

namespace {

bool Connected = false;

} // namespace

QString sysconsole::GetParentProcessName()
{
    return Platform::ParentProcessPath();
}

bool sysconsole::ConsoleCalled()
{
    if (Platform::StandardStreamIsTerminal())
        return true;
    const QString path = Platform::LowerCase(GetParentProcessName());
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole text.
    const QString name = path.sliced(path.lastIndexOf(u'/') + 1);
    return !name.isEmpty() && Platform::ConsoleShellNames().contains(name);
}

bool sysconsole::Connect(bool force)
{
    if (Connected)
        return false;
    if (!force && !ConsoleCalled())
        return false;
    Connected = true;
    return true;
}

void sysconsole::Disconnect()
{
    Connected = false;
}

void sysconsole::QuickOutput(const QString& text)
{
    if (!Connected && !Connect(false))
        return;
    Platform::WriteStandardOutputLine(text);
}

} // namespace Qor
