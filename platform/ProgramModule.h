#pragma once

#include "Exception.h"

#include <QString>

namespace Platform {

/// A program module that could not be loaded or lacks the asked entry point.
class ModuleLoadError : public Exception {
public:
    ModuleLoadError(const QString& path, const QString& reason);

    /// The module file that was asked for.
    const QString& Path() const noexcept { return FPath; }
    /// Why it failed, as the loader tells it.
    const QString& Reason() const noexcept { return FReason; }

private:
    QString FPath;
    QString FReason;
};

/// Loads the module fileName (a file name without folder) from the folder of the running
/// program's resolved executable, never from the current folder or a search path, and returns
/// the address of its function entryName. Every symbol is bound at load, so a module that does
/// not fit fails here and not later. The module stays loaded until the process ends. Raises
/// ModuleLoadError when the file cannot be loaded or has no such entry.
void* ProgramModuleEntry(const QString& fileName, const char* entryName);

/// ProgramModuleEntry as a function of the type the module defines it with.
template <typename TFunction>
TFunction* ProgramModuleFunction(const QString& fileName, const char* entryName)
{
    return reinterpret_cast<TFunction*>(ProgramModuleEntry(fileName, entryName));
}

} // namespace Platform
