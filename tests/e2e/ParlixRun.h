#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

/// What one run of the parlix program gave.
struct TParlixRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

/// A sandbox (home, XDG folders, temporary folder, registry) in which the built parlix runs
/// without any display.
class TParlixSandbox {
public:
    TParlixSandbox()
    {
        EXPECT_TRUE(FFolder.isValid());
        for (const char* folder : {"home", "tmp"})
            QDir(FFolder.path()).mkdir(QString::fromLatin1(folder));
    }

    QString Path(const QString& name) const { return FFolder.filePath(name); }

    /// Runs the built parlix, or the program at the given path, in the sandbox.
    TParlixRun Run(const QStringList& arguments, const QString& program = QStringLiteral(PARLIX_PROGRAM)) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
        environment.insert(QStringLiteral("TMPDIR"), Path(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("home/.local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("home/.config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), Path(QStringLiteral("home/.cache")));
        environment.insert(QStringLiteral("QOR_REGISTRY_DIR"), Path(QStringLiteral("registry")));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60'000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

private:
    QTemporaryDir FFolder;
};
