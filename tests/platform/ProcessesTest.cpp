#include "Processes.h"

#include "../LinuxSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

std::optional<TProcessEntry> FindProcess(pid_t pid)
{
    for (const TProcessEntry& entry : RunningProcesses())
        if (entry.PID == pid)
            return entry;
    return std::nullopt;
}

/// A sleeping child that the test ends itself when a check fails.
class TSleepingChild {
public:
    explicit TSleepingChild(const QByteArray& program = "sleep") : FPid(SpawnTestChild({program, "30"})) {}
    ~TSleepingChild()
    {
        if (FPid > 0 && !FWaited) {
            ::kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
    }
    pid_t Pid() const { return FPid; }
    int WaitForSignal()
    {
        FWaited = true;
        return TerminatingSignal(FPid);
    }

private:
    pid_t FPid;
    bool FWaited = false;
};

} // namespace

TEST(RunningProcesses, ListsOurOwnChildWithItsDetails)
{
    TSleepingChild child;
    ASSERT_GT(child.Pid(), 0);
    // The child shows as soon as it has replaced the spawning copy of this test.
    std::optional<TProcessEntry> entry;
    ASSERT_TRUE(WaitUntil([&] {
        entry = FindProcess(child.Pid());
        return entry && entry->Module == QLatin1String("sleep");
    }));
    EXPECT_EQ(entry->ParentPID, getpid());
    EXPECT_EQ(entry->FileName, QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath());
    EXPECT_EQ(entry->Command, QStringLiteral("sleep 30"));
    EXPECT_EQ(entry->Threads, 1);
}

TEST(RunningProcesses, KeepsTheWholeNameOfARemovedLongNamedProgram)
{
    const TLinuxSandbox sandbox;
    const QString program = sandbox.Path(QStringLiteral("a-program-with-a-long-name"));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    TSleepingChild child(QFile::encodeName(program));
    ASSERT_GT(child.Pid(), 0);
    ASSERT_TRUE(WaitUntil([&] { return ProcessExecutablePath(child.Pid()) == program; }));
    // An uninstall removes the file while the program still runs: it must still be found.
    QFile::remove(program);

    const std::optional<TProcessEntry> entry = FindProcess(child.Pid());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Module, QStringLiteral("a-program-with-a-long-name"));
    EXPECT_EQ(entry->FileName, program);
}

TEST(ProcessEnd, PoliteAndForcedEndsSendTheirSignals)
{
    TSleepingChild polite;
    TSleepingChild forced;
    ASSERT_GT(polite.Pid(), 0);
    ASSERT_GT(forced.Pid(), 0);

    EXPECT_TRUE(RequestProcessEnd(polite.Pid()));
    EXPECT_TRUE(ForceProcessEnd(forced.Pid()));

    EXPECT_EQ(polite.WaitForSignal(), SIGTERM);
    EXPECT_EQ(forced.WaitForSignal(), SIGKILL);
}

TEST(ProcessEnd, RefusesIdsThatNameProcessGroups)
{
    // kill(0) would end this test's own group and kill(-1) every process it may signal.
    for (const std::int32_t pid : {0, -1, -getpgrp()}) {
        EXPECT_FALSE(RequestProcessEnd(pid)) << pid;
        EXPECT_FALSE(ForceProcessEnd(pid)) << pid;
    }
}
