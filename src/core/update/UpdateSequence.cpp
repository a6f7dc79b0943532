#include "update/UpdateSequence.h"

#include "common/Log.h"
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
    qCInfo(lcUpdate, "update of %s, option %d, read back %s", qUtf8Printable(job.ipAddress), job.option,
           job.readBack ? "on" : "off");
    // The firmware is not made by this program; an updater sent for a file that is not there would
    // fail on its own after the device was already switched to its boot loader. Checked before the
    // device is asked, so the user is told at once.
    if (transfersFirmware(job)) {
        const QString firmware = firmwarePath(job.masterFolder);
        if (!QFileInfo(firmware).isFile()) {
            qCInfo(lcUpdate, "firmware file %s missing: nothing started", qUtf8Printable(firmware));
            Failure f = updateFailure(UpdateFault::FirmwareMissing,
                                      QStringLiteral("the firmware file %1 does not exist").arg(firmware),
                                      TextId::FirmwareMissing);
            f.file = firmware;
            return f;
        }
        qCInfo(lcUpdate, "firmware file %s found", qUtf8Printable(firmware));
    }

    qCInfo(lcUpdate, "asking whether %s answers", qUtf8Printable(job.ipAddress));
    const PingOutcome ping = Send_Ping(echo, clock, job.ipAddress);
    if (ping.reachable)
        qCInfo(lcUpdate, "%s answered", qUtf8Printable(job.ipAddress));
    else if (!ping.error.isEmpty())
        qCInfo(lcUpdate, "%s could not be asked: %s", qUtf8Printable(job.ipAddress), qUtf8Printable(ping.error));
    else if (ping.pingRes == PingResult::NotAnswered)
        qCInfo(lcUpdate, "%s did not answer", qUtf8Printable(job.ipAddress));
    else
        qCInfo(lcUpdate, "the echo client told nothing about %s", qUtf8Printable(job.ipAddress));
    if (checked)
        checked(ping);
    if (!ping.reachable)
        return checkFailure(ping);

    UpdateRun done;
    done.jobFile = jobFilePath(programFolder);
    if (const Result<void> written = writeJobFile(done.jobFile, job); !written.ok()) {
        Failure f = written.error();
        f.kind = static_cast<int>(UpdateFault::JobNotWritten);
        qCInfo(lcUpdate, "job file not written: %s", qUtf8Printable(f.message));
        return f;
    }
    qCInfo(lcUpdate, "job file %s written", qUtf8Printable(done.jobFile));

    done.updater = updaterPath(programFolder);
    qCInfo(lcUpdate, "starting the updater %s", qUtf8Printable(done.updater));
    done.run = start ? start(done.updater, QString(), false) : ProgramRun{};
    switch (done.run.outcome) {
    case ProgramRun::Outcome::NotStarted:
        qCInfo(lcUpdate, "the updater did not start: %s", qUtf8Printable(done.run.error));
        break;
    case ProgramRun::Outcome::Ended:
        if (done.run.exitStatus < 0)
            qCInfo(lcUpdate, "the updater was ended by a signal");
        else
            qCInfo(lcUpdate, "the updater ended with status %d", done.run.exitStatus);
        break;
    case ProgramRun::Outcome::StillRunning:
        qCInfo(lcUpdate, "the updater is still running; it goes on by itself");
        break;
    }
    if (done.run.outcome == ProgramRun::Outcome::NotStarted) {
        Failure f = updateFailure(UpdateFault::UpdaterNotStarted, done.run.error);
        f.file = done.updater;
        return f;
    }
    return done;
}

} // namespace tessel
