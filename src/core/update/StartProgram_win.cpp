// Program start through CreateProcessW; the process handle is what the wait and the exit code need.
#include "update/StartProgram.h"

#include "common/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <windows.h>

namespace tessel {

namespace {

// One argument quoted so that the C runtime of the started program splits it back unchanged.
QString quoteArgument(const QString& argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('\t')) &&
        !argument.contains(QLatin1Char('"')))
        return argument;
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

class Handle
{
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~Handle()
    {
        if (m_handle)
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace

ProgramRun Start_Program(const QString& program, const QString& parameters, bool hidden, WaitClock& clock,
                         std::int64_t limitMs)
{
    ProgramRun run;
    const QFileInfo info(program);
    if (const std::optional<QString> refusal = startRefusal(info)) {
        run.error = *refusal;
        return run;
    }

    const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    QString commandLine = quoteArgument(path);
    for (const QString& argument : QProcess::splitCommand(parameters))
        commandLine += QLatin1Char(' ') + quoteArgument(argument);
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring commandBuffer = commandLine.toStdWString();
    const std::wstring pathText = path.toStdWString();
    const std::wstring folderText = folder.toStdWString();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(pathText.c_str(), commandBuffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folderText.c_str(), &startup, &process)) {
        run.error = systemErrorText(::GetLastError());
        return run;
    }
    const Handle processHandle(process.hProcess);
    const Handle threadHandle(process.hThread);
    run.pid = static_cast<std::int64_t>(process.dwProcessId);

    const std::int64_t start = clock.nowMs();
    while (true) {
        const DWORD state = ::WaitForSingleObject(processHandle.get(), 0);
        if (state == WAIT_OBJECT_0) {
            DWORD code = 0;
            run.outcome = ProgramRun::Outcome::Ended;
            run.exitStatus = ::GetExitCodeProcess(processHandle.get(), &code) ? static_cast<int>(code) : -1;
            return run;
        }
        if (state == WAIT_FAILED) {
            // The handle is ours, so this does not happen; treat it as an end with an unknown status.
            run.outcome = ProgramRun::Outcome::Ended;
            return run;
        }
        if (clock.nowMs() - start >= limitMs) {
            // Closing our handles leaves the program running on its own, with nothing left to reap.
            run.outcome = ProgramRun::Outcome::StillRunning;
            return run;
        }
        clock.pause(10);
    }
}

} // namespace tessel
