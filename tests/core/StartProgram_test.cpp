#include "update/StartProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace tessel {
namespace {

class StartProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString script(const QString& name, const QByteArray& body, bool executable = true)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return path;
    }

    QByteArray readFile(const QString& name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    SteadyClock clock;
};

struct EndCase
{
    const char* body;
    int status;
};

TEST_F(StartProgramTest, WaitsForTheProgramAndKeepsItsStatus)
{
    for (const EndCase& c :
         {EndCase{"exit 0", 0}, EndCase{"exit 3", 3}, EndCase{"sleep 0.2; exit 0", 0}, EndCase{"kill -9 $$", -1}}) {
        const QString path = script(QStringLiteral("p.sh"), c.body);
        QElapsedTimer timer;
        timer.start();
        const ProgramRun run = Start_Program(path, QString(), false, clock, 10000);
        EXPECT_EQ(run.outcome, ProgramRun::Outcome::Ended) << c.body;
        EXPECT_EQ(run.exitStatus, c.status) << c.body;
        EXPECT_EQ(run.succeeded(), c.status == 0) << c.body;
        EXPECT_LT(timer.elapsed(), 5000) << c.body;
    }
}

TEST_F(StartProgramTest, RunsInItsOwnFolderWithTheGivenParameters)
{
    const QString path =
        script(QStringLiteral("p.sh"), "pwd > seen.txt; for a in \"$@\"; do echo \"[$a]\" >> seen.txt; done");
    QDir::setCurrent(QDir::tempPath());
    const ProgramRun run = Start_Program(path, QStringLiteral("one \"two words\""), true, clock, 10000);
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    const QByteArray seen = readFile(QStringLiteral("seen.txt"));
    EXPECT_EQ(seen, QDir(dir.path()).canonicalPath().toUtf8() + "\n[one]\n[two words]\n");
}

TEST_F(StartProgramTest, AProgramThatCannotStartReturnsAtOnceWithTheReason)
{
    const QString notExecutable = script(QStringLiteral("plain.sh"), "exit 0", false);
    const QString noInterpreter = dir.filePath(QStringLiteral("garbage"));
    {
        QFile f(noInterpreter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x7f"
                "ELF-not-really");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    for (const QString& path :
         {dir.filePath(QStringLiteral("Ethernet_Update.exe")), notExecutable, dir.path(), noInterpreter}) {
        QElapsedTimer timer;
        timer.start();
        const ProgramRun run = Start_Program(path, QString(), false, clock, 10000);
        EXPECT_EQ(run.outcome, ProgramRun::Outcome::NotStarted) << path.toStdString();
        EXPECT_FALSE(run.error.isEmpty()) << path.toStdString();
        EXPECT_LT(timer.elapsed(), 1000) << path.toStdString();
    }
}

bool processExists(std::int64_t pid)
{
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

TEST_F(StartProgramTest, StopsWaitingAtTheLimitAndLeavesNoZombie)
{
    const QString path = script(QStringLiteral("slow.sh"), "sleep 0.4; echo done > ended.txt");
    QElapsedTimer timer;
    timer.start();
    const ProgramRun run = Start_Program(path, QString(), false, clock, 50);
    EXPECT_LT(timer.elapsed(), 350);
    ASSERT_EQ(run.outcome, ProgramRun::Outcome::StillRunning);
    ASSERT_GT(run.pid, 0);
    EXPECT_TRUE(processExists(run.pid));

    // It goes on by itself, and once it ends nothing of it remains (not even a zombie entry).
    QElapsedTimer wait;
    wait.start();
    while (processExists(run.pid) && wait.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_FALSE(processExists(run.pid));
    EXPECT_EQ(readFile(QStringLiteral("ended.txt")), QByteArray("done\n"));
}

TEST(UpdaterPath, IsTheUpdaterBesideTheProgram)
{
    EXPECT_EQ(updaterPath(QStringLiteral("/opt/tessel")),
              QDir::toNativeSeparators(QStringLiteral("/opt/tessel/Ethernet_Update.exe")));
}

} // namespace
} // namespace tessel
