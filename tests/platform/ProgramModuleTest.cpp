/*
 * A small module built next to the test program is loaded by bare file name and one of its
 * functions is called. The other tests make loading fail and check that ModuleLoadError names the
 * full path and the reason, and that the program's own folder is the only place tried, not the
 * current one.
 */
#include "ProgramModule.h"

#include "ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The name comes from the build as a macro and is joined to OwnFolder where a full path is needed.
const QString SampleModule = QStringLiteral(SAMPLE_MODULE_FILE);

QString OwnFolder()
{
    return QFileInfo(OwnExecutablePath()).absolutePath();
}

} // namespace

TEST(ProgramModuleEntry, LoadsTheEntryFromTheProgramsFolder)
{
    auto* const twice = ProgramModuleFunction<int(int)>(SampleModule, "SampleModuleTwice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
}

TEST(ProgramModuleEntry, FailuresNameTheModuleAndTheReason)
{
    struct Case {
        const char* what;
        QString fileName;
        const char* entry;
        const char* reasonPart;
    };
    // The third case names the running test program itself: the file exists in the right folder
    // but can't be loaded as a module.
    const Case cases[] = {
        {"no such file", QStringLiteral("no-such-module.so"), "SampleModuleTwice", "No such file"},
        {"no such entry", SampleModule, "NoSuchEntry", "NoSuchEntry"},
        {"not a module", QFileInfo(OwnExecutablePath()).fileName(), "SampleModuleTwice", ""},
    };
    for (const Case& c : cases) {
        try {
            ProgramModuleEntry(c.fileName, c.entry);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ModuleLoadError& error) {
            const QString path = QDir(OwnFolder()).filePath(c.fileName);
            EXPECT_EQ(error.Path(), path) << c.what;
            EXPECT_FALSE(error.Reason().isEmpty()) << c.what;
            EXPECT_TRUE(error.Reason().contains(QLatin1String(c.reasonPart))) << c.what << ": " << error.Reason().toStdString();
            // Message puts the path in front of the reason, so a reason that repeated it would
            // show it twice.
            EXPECT_FALSE(error.Reason().contains(path)) << c.what << ": the path is said once";
            EXPECT_EQ(error.Message(), QStringLiteral("cannot load the module %1: %2").arg(path, error.Reason())) << c.what;
        }
    }
}

TEST(ProgramModuleEntry, NeverLoadsFromTheCurrentFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString stranger = QStringLiteral("stranger-module.so");
    // The copy is a loadable module with the right entry, so its folder is the only ground for
    // refusing it.
    ASSERT_TRUE(QFile::copy(QDir(OwnFolder()).filePath(SampleModule), folder.filePath(stranger)));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_THROW(ProgramModuleEntry(stranger, "SampleModuleTwice"), ModuleLoadError);
    // The current folder belongs to the whole process: later tests need the old one, and this one
    // is about to be deleted.
    QDir::setCurrent(previous);
}
