#pragma once

#include "common/Result.h"
#include "enocean/EnOceanFile.h"
#include "enocean/TDevice_EnOcean.h"

#include <QString>

namespace tessel {

// The three numbers that name a profile, as a TRorFunTyp holds them.
struct ProfileNumbers
{
    int rorgNum = 0;
    int funcNum = 0;
    int typeNum = 0;
};

// Why an edit of the model was refused; a refused edit leaves the model as it was.
enum class ModelEditFault {
    None,
    NoSuchDevice,
    NoSuchEntry,
    NoSuchVariable,
    NoSpaceForEep,          // TextId::NoSpaceForEep
    VariableAlreadyInserted // TextId::VariableAlreadyInserted
};

// The positions of what an edit added or changed (-1 where it names none).
struct EditPlace
{
    int device = -1;
    int entry = -1;
    int variable = -1;
};

// The outcome of an edit: where it took place, or why it was refused (the failure's kind is the
// ModelEditFault, its textIndex the language text that tells the user, -1 for a position that names
// nothing, which only a caller's own slip can cause).
using ModelEdit = Result<EditPlace>;

// The language text that tells the user about the refusal; -1 for None and the missing positions.
int modelEditText(ModelEditFault fault);
// The fault of an edit, None for a success.
ModelEditFault modelEditFault(const ModelEdit& edit);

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
    // Not a Result: a reading that stops early still leaves the devices before the fault, and the
    // window goes on with them, so the report is the outcome whatever it says.
    [[nodiscard]] EnOceanLoadReport Load_Configuration(const QString& path);

    // Writes the whole model to path, replacing the file in one step; true when it was written.
    [[nodiscard]] bool Save_Configuration(const QString& path);
    // The same, with the reason of a failure (the previous file is then untouched). After an
    // incomplete reading of path, or one that set a value aside, the file is first copied to
    // path + ".bak"; when that copy fails
    // nothing is written.
    Result<void> saveConfiguration(const QString& path);
    // The same, keeping the previous file as path + ".bak" whatever the last reading was: for a
    // change made without the engineer looking at each device (an import from a list).
    Result<void> saveConfigurationKeepingPrevious(const QString& path);

    // The device at index, null when there is none.
    TDevice_EnOcean* device(int index);
    const TDevice_EnOcean* device(int index) const;

    // Edits of the access window. Positions are those of DevList, of a device's UnidirectionalList and
    // of an entry's VariableList; the smart-acknowledge entries are never edited, only counted.

    // Appends the device and gives its position.
    int addDevice(TDevice_EnOcean device);
    // Destroys the device with its profiles and variables.
    ModelEdit removeDevice(int device);
    // Appends an entry of the profile without variables, unless the device has one already (which
    // the edit then names). Refused when the new entry would be the device's fifth.
    ModelEdit addProfile(int device, const ProfileNumbers& profile);
    // Appends the variable to the device's first entry of the profile, or to a new entry of it at the
    // end when there is none. Refused when a new entry would be the device's fifth, counting the
    // smart-acknowledge ones, or when the entry holds the same case and data field already.
    ModelEdit addVariable(int device, const ProfileNumbers& profile, TVarEnOcean variable);
    // Overwrites the variable in place; it keeps its entry. Refused when another variable of the entry
    // has the same case and data field.
    ModelEdit changeVariable(int device, int entry, int variable, TVarEnOcean value);
    ModelEdit removeVariable(int device, int entry, int variable);
    // Destroys the entry with its variables; an entry without variables goes the same way.
    ModelEdit removeEntry(int device, int entry);
    // Gives the entry another profile in place. Its variables belonged to the old profile, so they
    // go. Neither the limit nor another entry of the same profile stands in the way: the entry is
    // there already.
    ModelEdit changeProfile(int device, int entry, const ProfileNumbers& profile);

    // Whether the devices differ from what the last reading or successful save left, by content: an
    // edit undone by hand is no change, and a reading that stopped early is the state to compare to.
    bool hasUnsavedChanges() const;

    // Where the previous file goes on the next save, empty when no backup is due.
    QString pendingBackupPath() const;

    static QString backupPathFor(const QString& path) { return path + QStringLiteral(".bak"); }

private:
    EnOceanLoadReport readConfiguration(const QString& path);
    Result<void> save(const QString& path, bool keepPrevious);

    QString m_incompletePath; // the file last read incompletely or with a value set aside, until a save replaces it
    // The devices in their file form as the last reading or save left them; a new model is empty.
    QByteArray m_lastFileState = enOceanDocument(TDeviceList());
};

} // namespace tessel
