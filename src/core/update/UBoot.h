#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace tessel {

// What to transfer, as the update window's option list orders it.
enum UpdateOption { FirmwareAndConfiguration = 0, FirmwareOnly = 1, ConfigurationOnly = 2 };

// Everything the job file for the external updater is made of.
struct BootJob
{
    // The device address exactly as typed in the four boxes; the reachability check accepted it.
    QString ipAddress;
    int option = FirmwareAndConfiguration;
    bool readBack = true;
    QString masterFolder;        // holds the firmware file
    QString configurationFolder; // holds bin/bank1.bin and bin/bank2.bin
};

// The job file's path: Ethernet_Update.xml in the program folder, beside the updater.
QString jobFilePath(const QString& programFolder);

// The firmware file that a job with the firmware transfers: SimQ4710.sim in the MASTER folder,
// absolute, in native separators.
QString firmwarePath(const QString& masterFolder);

// Whether the job transfers the firmware (options 0 and 1).
bool transfersFirmware(const BootJob& job);

// The job file's content. An option other than 0, 1 or 2 throws std::invalid_argument: a job
// without operations would send the updater off to do nothing.
QByteArray buildJobFile(const BootJob& job);

// Replaces the job file at path whole; a failure says why it cannot, the previous file then stays.
Result<void> writeJobFile(const QString& path, const BootJob& job);

} // namespace tessel
