#include "update/UpdateSequence.h"

#include "lang/TextId.h"

#include <QDir>
#include <QFileInfo>

namespace tessel {
namespace {

Failure updateFailure(UpdateFault fault, QString message, int textIndex = -1)
{
    Failure f = failure(std::move(message));
    f.kind = static_cast<int>(fault);
    f.textIndex = textIndex;
    return f;
}

Failure checkFailure(const PingOutcome& ping)
{
    if (ping.pingRes == PingResult::NotAnswered)
        return updateFailure(UpdateFault::DeviceNotFound, QString(), TextId::DeviceNotFound);
    // An address the client cannot use is the user's to mend; a request the system refused may
    // concern a sound address, so its reason goes with the text.
    if (ping.error.isEmpty() || ping.errorKind == EchoError::Kind::CannotResolve)
        return updateFailure(UpdateFault::AddressUnusable, ping.error, TextId::CheckIpAddress);
    return updateFailure(UpdateFault::EchoRefused, ping.error, TextId::CheckIpAddress);
}

} // namespace

Result<UpdateRun> runUpdateSequence(const BootJob& job, const QString& programFolder, EchoClient& echo,
                                    WaitClock& clock, const ProgramStarter& start,
                                    const std::function<void(const PingOutcome&)>& checked)
{
    // The firmware is not made by this program; an updater sent for a file that is not there would
    // fail on its own after the device was already switched to its boot loader. Checked before the
    // device is asked, so the user is told at once.
    if (transfersFirmware(job)) {
        const QString firmware = firmwarePath(job.masterFolder);
        if (!QFileInfo(firmware).isFile()) {
            Failure f = updateFailure(UpdateFault::FirmwareMissing,
                                      QStringLiteral("the firmware file %1 does not exist").arg(firmware),
                                      TextId::FirmwareMissing);
            f.file = firmware;
            return f;
        }
    }

    const PingOutcome ping = Send_Ping(echo, clock, job.ipAddress);
    if (checked)
        checked(ping);
    if (!ping.reachable)
        return checkFailure(ping);

    UpdateRun done;
    done.jobFile = jobFilePath(programFolder);
    if (const Result<void> written = writeJobFile(done.jobFile, job); !written.ok()) {
        Failure f = written.error();
        f.kind = static_cast<int>(UpdateFault::JobNotWritten);
        return f;
    }

    done.updater = updaterPath(programFolder);
    done.run = start ? start(done.updater, QString(), false) : ProgramRun{};
    if (done.run.outcome == ProgramRun::Outcome::NotStarted) {
        Failure f = updateFailure(UpdateFault::UpdaterNotStarted, done.run.error);
        f.file = done.updater;
        return f;
    }
    return done;
}

} // namespace tessel
