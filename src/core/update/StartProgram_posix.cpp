// Program start over posix_spawn and waitpid.
#include "update/StartProgram.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tessel {

namespace {

class FileActions
{
public:
    FileActions() { m_ok = ::posix_spawn_file_actions_init(&m_actions) == 0; }
    ~FileActions()
    {
        if (m_ok)
            ::posix_spawn_file_actions_destroy(&m_actions);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    bool ok() const { return m_ok; }
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
    bool m_ok = false;
};

// A program left running past the limit must not stay a zombie once it ends.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

ProgramRun Start_Program(const QString& program, const QString& parameters, bool hidden, WaitClock& clock,
                         std::int64_t limitMs)
{
    Q_UNUSED(hidden) // there is no window state to ask for here
    ProgramRun run;
    const QFileInfo info(program);
    if (const std::optional<QString> refusal = startRefusal(info)) {
        run.error = *refusal;
        return run;
    }

    const std::string path = QFile::encodeName(info.absoluteFilePath()).toStdString();
    const std::string folder = QFile::encodeName(info.absolutePath()).toStdString();
    std::vector<std::string> args{path};
    for (const QString& a : QProcess::splitCommand(parameters))
        args.push_back(QFile::encodeName(a).toStdString());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    FileActions actions;
    if (!actions.ok() || ::posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str()) != 0) {
        run.error = QStringLiteral("the system could not prepare the start");
        return run;
    }
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (error != 0) {
        run.error = QString::fromLocal8Bit(std::strerror(error));
        return run;
    }
    run.pid = pid;

    const std::int64_t start = clock.nowMs();
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            run.outcome = ProgramRun::Outcome::Ended;
            run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return run;
        }
        if (done < 0 && errno != EINTR) {
            // Someone else reaped it; it has ended, with an unknown status.
            run.outcome = ProgramRun::Outcome::Ended;
            return run;
        }
        if (clock.nowMs() - start >= limitMs) {
            run.outcome = ProgramRun::Outcome::StillRunning;
            reapLater(pid);
            return run;
        }
        clock.pause(10);
    }
}

} // namespace tessel
