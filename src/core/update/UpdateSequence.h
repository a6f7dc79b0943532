#pragma once

#include "common/Result.h"
#include "update/EchoClient.h"
#include "update/SendPing.h"
#include "update/StartProgram.h"
#include "update/UBoot.h"
#include "update/WaitClock.h"

#include <QString>

#include <functional>

namespace tessel {

// Why an update stopped, in Failure::kind.
enum class UpdateFault {
    None,
    FirmwareMissing,   // textIndex TextId::FirmwareMissing, file names it
    DeviceNotFound,    // textIndex TextId::DeviceNotFound
    AddressUnusable,   // textIndex TextId::CheckIpAddress; message is the echo client's reason, maybe empty
    EchoRefused,       // textIndex TextId::CheckIpAddress; message is the system's reason for refusing the request
    JobNotWritten,     // message names the job file and the reason
    UpdaterNotStarted, // file is the updater, message the system's reason
};

// Runs a program and waits for it (the windows keep repainting, the CLI just waits).
using ProgramStarter = std::function<ProgramRun(const QString& program, const QString& parameters, bool hidden)>;

// An update that got as far as starting the updater; whatever became of it is the caller's to judge.
struct UpdateRun
{
    QString jobFile;
    QString updater;
    ProgramRun run;
};

// The update of step 4 after the images are written: the firmware file is there when the job names
// it, the device at job.ipAddress answers, the job file goes beside the updater, and the updater
// runs. Each step runs only when the one before it succeeded; a failure tells in its kind
// (UpdateFault) where it stopped. checked, when given, is told the outcome of the reachability check
// as soon as it ends, before anything is written: the window keeps ping_res and, when the device
// answered, remembers the address and options there.
Result<UpdateRun> runUpdateSequence(const BootJob& job, const QString& programFolder, EchoClient& echo,
                                    WaitClock& clock, const ProgramStarter& start,
                                    const std::function<void(const PingOutcome&)>& checked = {});

} // namespace tessel
