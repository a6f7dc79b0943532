#pragma once

#include "common/Result.h"
#include "enocean/DeviceKey.h"
#include "enocean/TDevice_EnOcean.h"
#include "enocean/TEnOcean_Model.h"
#include "map/DeviceCsv.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessel {

class LanguageTable;
class TCatalog_EnOcean;

// What an ID text of a device list stands for.
struct DeviceIdReading
{
    enum class Kind {
        Ok,
        Empty,
        NotNumber, // no ID written in any form this reader knows
        Over32,    // a number beyond 32 bits
        Bits48,    // 12 hexadecimal digits beyond 32 bits: a Bluetooth device's address
        Reserved   // 0 or 0xFFFFFFFF, which name no single device
    };
    Kind kind = Kind::Empty;
    std::uint32_t id = 0;
};

// Hexadecimal with or without "0x", with blanks, colons or dashes between byte pairs; eight digits
// alone are hexadecimal, as labels print an ID; any other run of decimal digits is decimal.
DeviceIdReading readDeviceId(QStringView text);

// The security level of a device list's cell: the device dialog's items or 0, 1, 2, in any letter
// case; nullopt for anything else.
std::optional<int> readSecurityLevel(QStringView text);

// What one row of a device list asks for, in the model's terms. Device settings that the row
// leaves empty are nullopt: they neither set nor contradict anything.
struct ImportRequest
{
    std::uint32_t id = 0;
    std::optional<int> secureType;
    std::optional<KeyBytes> key;
    std::optional<QString> rollCode;
    std::optional<int> rollCodeAlg;
    std::optional<int> rollCodeTx;
    std::optional<int> cmacAlg;
    std::optional<int> dataCript;
    std::optional<int> ptm;
    std::optional<ProfileNumbers> profile;
    std::optional<TVarEnOcean> variable; // only with a profile
};

enum class ImportOutcome { NewDevice, NewProfile, NewVariable, Identical, Conflict, Refused };

struct ImportRowPlan
{
    int line = 0; // of the file, from 1
    ImportOutcome outcome = ImportOutcome::Refused;
    // What the row holds, for the engineer: 0x01A2B3C4 A5-02-05 "TMP" (Position 3, Bit Start 0).
    QString subject;
    QString reason;                // why a conflict or a refusal, as a language text
    bool positionAssigned = false; // the Position was not in the file: the next free one was taken
    ImportRequest request;         // meaningful unless refused

    bool adds() const
    {
        return outcome == ImportOutcome::NewDevice || outcome == ImportOutcome::NewProfile ||
               outcome == ImportOutcome::NewVariable;
    }
};

struct ImportPlan
{
    std::vector<ImportRowPlan> rows; // in file order
    QStringList ignoredColumns;

    int count(ImportOutcome outcome) const;
    // Nothing in conflict and nothing refused: the whole file can go in.
    bool clean() const { return count(ImportOutcome::Conflict) == 0 && count(ImportOutcome::Refused) == 0; }
};

// The outcome of every row of the sheet against the devices, as if the rows before it had gone in:
// a row repeats, extends or contradicts what the configuration and the earlier rows hold. Rows with
// a data field but no Position get the next whole Position after every Position in use, the
// configuration's and the file's, in file order. Texts are in lang.
ImportPlan planImport(const DeviceSheet& sheet, const TDeviceList& devices, const TCatalog_EnOcean& catalog,
                      const LanguageTable& lang);

// Applies the rows that add something, in file order, through the model's own edits; conflicts,
// refusals and identical rows are left out. Gives how many rows went in. Fails, with the model
// holding the rows before, only when the model changed since the plan was made.
Result<int> applyImport(const ImportPlan& plan, TEnOcean_Model& model);

// "Line 4: new device 0x01A2B3C4 A5-02-05 ..." for the preview and the command's output.
QString importRowText(const ImportRowPlan& row, const LanguageTable& lang);
// "3 new devices, 0 new profiles, ..."
QString importSummaryText(const ImportPlan& plan, const LanguageTable& lang);

} // namespace tessel
