#pragma once

#include "enocean/TDevice_EnOcean.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tessel {

// What a reading of EnOcean.xml got through. The reader keeps the devices read completely
// before a fault, so a caller that saves afterwards must know the file held more than it has.
struct EnOceanLoadReport
{
    enum class Fault {
        None,
        NoFile,     // nothing to read: not a fault, the model is simply empty
        Unreadable, // the file exists but could not be opened
        NotWellFormed,
        NoRoot, // no top-level EnOcean element
        NoDevicesList,
        MissingAttribute, // an integer attribute is absent
        NotAnInteger,     // an integer attribute holds something else
        NoVariablesList,  // a profile entry without its variable list
    };

    Fault fault = Fault::None;
    QString path;
    QString element;   // name of the element where reading stopped, as the file spells it
    QString attribute; // the attribute at fault, empty when the element itself is at fault
    QString value;     // the attribute's text when it is not an integer
    int line = 0;      // 1-based line in the file, 0 when unknown
    QString reason;    // readable cause (for a file that is not XML, the parser's own words)
    int devicesRead = 0;

    // A value the reader passed over without stopping: the device is read all the same, with what
    // that value falls back to (a KeyHex that spells no key: the key of the Key attribute). A save
    // would drop the value, so it counts like a fault for the backup of the previous file.
    struct SetAside
    {
        QString element;
        QString attribute;
        int line = 0;
        QString reason;
    };
    std::vector<SetAside> setAside;

    // Whether every device the file holds is in the model (a missing file counts as complete).
    bool complete() const { return fault == Fault::None || fault == Fault::NoFile; }
    // Whether the model holds all the file says: complete, and nothing set aside.
    bool whole() const { return complete() && setAside.empty(); }

    // Readable sentences saying where and why reading stopped and what was set aside; empty when
    // whole.
    QString text() const;

private:
    QString stopText(const QString& file) const;
};

// The whole file content for these devices: root, comment, devices with their lists.
QByteArray enOceanDocument(const TDeviceList& devices);

// Appends to devices what data holds, stopping at the first fault; the device being read when it
// stops is dropped, those before it stay. path only labels the report. The report is the outcome,
// not a Result: even a fault leaves the devices read before it, which the caller goes on with.
[[nodiscard]] EnOceanLoadReport readEnOceanDocument(const QByteArray& data, TDeviceList& devices,
                                                    const QString& path = {});

} // namespace tessel
