/*
 * Loads a shared library lying beside the running executable and looks up one entry point in it.
 * On success the library handle is dropped without closing, which keeps the returned address
 * valid.
 */
#include "ProgramModule.h"

#include "ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace Platform {

namespace {

/// The loader's last error without the leading "PATH: " it often repeats.
QString LoaderError(const QString& path)
{
    // Reading the loader's error also clears it, so it is fetched once per failure.
    const char* const text = ::dlerror();
    QString reason = text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown loader error");
    const QString repeatedPath = path + QStringLiteral(": ");
    if (reason.startsWith(repeatedPath))
        reason.remove(0, repeatedPath.size());
    return reason;
}

} // namespace

ModuleLoadError::ModuleLoadError(const QString& path, const QString& reason)
    : Exception(QStringLiteral("cannot load the module %1: %2").arg(path, reason)), FPath(path), FReason(reason)
{
}

void* ProgramModuleEntry(const QString& fileName, const char* entryName)
{
    const QString program = OwnExecutablePath();
    if (program.isEmpty())
        throw ModuleLoadError(fileName, QStringLiteral("the program's own folder cannot be read"));
    const QString path = QFileInfo(program).dir().filePath(fileName);
    void* const module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw ModuleLoadError(path, LoaderError(path));
    ::dlerror();
    // The error state was cleared just before, so a message found after a null result belongs to
    // this lookup.
    void* const entry = ::dlsym(module, entryName);
    if (!entry) {
        // The reason is copied before closing, because dlclose may replace the loader's message.
        const QString reason = LoaderError(path);
        ::dlclose(module);
        throw ModuleLoadError(path, reason);
    }
    return entry;
}

} // namespace Platform
