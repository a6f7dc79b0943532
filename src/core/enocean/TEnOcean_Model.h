#pragma once

#include "enocean/EnOceanFile.h"
#include "enocean/TDevice_EnOcean.h"

#include <QString>

namespace tessel {

// The device list of the access window with its file operations. It remembers a reading that did
// not reach the end of the file, so that the save which replaces that file keeps it as
// "<file>.bak": a device list cut short by a bad attribute must never silently become the file.
class TEnOcean_Model
{
public:
    TDeviceList DevList;

    // Destroys every device with its profiles and variables.
    void Cancel_Devices_List();

    // Appends the devices of the file at path to DevList (the caller empties it first). A missing
    // file adds nothing and is complete; any other file that was not read to its end is reported.
    EnOceanLoadReport Load_Configuration(const QString& path);

    // Writes the whole model to path, replacing the file in one step; returns an empty text on
    // success, else the reason (the previous file is then untouched). After an incomplete reading
    // of path, the file is first copied to path + ".bak"; when that copy fails nothing is written.
    QString Save_Configuration(const QString& path);

    // Where the previous file goes on the next save, empty when no backup is due.
    QString pendingBackupPath() const;

    static QString backupPathFor(const QString& path) { return path + QStringLiteral(".bak"); }

private:
    QString m_incompletePath; // the file last read incompletely, until a save replaces it
};

} // namespace tessel
