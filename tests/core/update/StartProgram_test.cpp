#include "support/StandIn.h"
#include "update/StartProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace tessel {
namespace {

class StartProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The stand-in program under name, doing actions (see tests/support/StandIn.cpp).
    QString program(const QString& name, const QByteArray& actions, bool executable = true)
    {
        const QString path = dir.filePath(name);
        const QString error = testing::installStandIn(path, actions, executable);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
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
    const char* actions;
    int status;
};

TEST_F(StartProgramTest, WaitsForTheProgramAndKeepsItsStatus)
{
    std::vector<EndCase> cases{{"exit 0", 0}, {"exit 3", 3}, {"sleep 200\nexit 0", 0}};
#ifndef _WIN32
    // Only a system with signals can end a program without an exit status.
    cases.push_back({"signal 9", -1});
#endif
    for (const EndCase& c : cases) {
        const QString path = program(QStringLiteral("p.exe"), c.actions);
        QElapsedTimer timer;
        timer.start();
        const ProgramRun run = Start_Program(path, QString(), false, clock, 10000);
        EXPECT_EQ(run.outcome, ProgramRun::Outcome::Ended) << c.actions;
        EXPECT_EQ(run.exitStatus, c.status) << c.actions;
        EXPECT_EQ(run.succeeded(), c.status == 0) << c.actions;
        EXPECT_LT(timer.elapsed(), 5000) << c.actions;
    }
}

TEST_F(StartProgramTest, RunsInItsOwnFolderWithTheGivenParameters)
{
    const QString path = program(QStringLiteral("p.exe"), "record seen.txt");
    QDir::setCurrent(QDir::tempPath());
    const ProgramRun run = Start_Program(path, QStringLiteral("one \"two words\""), true, clock, 10000);
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    const QByteArray seen = readFile(QStringLiteral("seen.txt"));
    EXPECT_EQ(testing::recordedFolder(seen), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(seen.mid(seen.indexOf('\n') + 1), QByteArray("[one]\n[two words]\n"));
}

TEST_F(StartProgramTest, AProgramThatCannotStartReturnsAtOnceWithTheReason)
{
    // A real program, but without the execute permission on Linux and not named as a program on Windows.
    const QString notExecutable = program(QStringLiteral("plain.txt"), "exit 0", false);
    // Named and marked as a program, but no program the system can load.
    const QString noInterpreter = dir.filePath(QStringLiteral("garbage.exe"));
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

// Whether the system still holds anything of the process: running, or ended but kept (a zombie on
// Linux; on Windows a process object that a leaked handle keeps alive).
bool processExists(std::int64_t pid)
{
#ifdef _WIN32
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    ::CloseHandle(process);
    return true;
#else
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
#endif
}

TEST_F(StartProgramTest, StopsWaitingAtTheLimitAndLeavesNoZombie)
{
    const QString path = program(QStringLiteral("slow.exe"), "sleep 400\nwrite ended.txt done");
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
