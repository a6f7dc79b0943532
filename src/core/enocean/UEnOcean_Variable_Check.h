#pragma once

#include "enocean/TDevice_EnOcean.h"

#include <QString>

namespace tessel {

class TCatalog_EnOcean;
class TRorg;
class TFunc;
class TType;
class TCase;
class TDataField;

// Item positions of the variable dialog's five catalog selectors; -1 where nothing is chosen.
struct CatalogPositions
{
    int rorg = -1;
    int func = -1;
    int type = -1;
    int caseIndex = -1;
    int dataField = -1;
};

// The catalog objects the positions stand for, as far down as every position is valid. The objects
// stay owned by the catalog, which does not change while the program runs.
struct CatalogChoice
{
    const TRorg* rorg = nullptr;
    const TFunc* func = nullptr;
    const TType* type = nullptr;
    const TCase* case_ = nullptr;
    const TDataField* dataField = nullptr;
    int caseIndex = -1;

    bool hasProfile() const { return type != nullptr; }
    bool hasVariable() const { return dataField != nullptr; }
};

// Never fetches an object at -1 or beyond its list: a missing level leaves it and all below it empty.
CatalogChoice resolveCatalogChoice(const TCatalog_EnOcean& catalog, const CatalogPositions& positions);

enum class VariableDialogCheck {
    Ok,
    IncompleteProfile,      // no RORG, FUNC or TYPE chosen
    IncompleteVariable,     // adding or changing a variable without a case, data field or start bit
    NoSpaceForEep,          // a fifth profile entry would be needed
    VariableAlreadyInserted // the entry holds this case and data field already
};

struct VariableDialogResult
{
    VariableDialogCheck check = VariableDialogCheck::Ok;
    // The device's entry for the chosen profile, or -1 (also for every incomplete choice).
    int eepIndex = -1;
    CatalogChoice choice;

    bool ok() const { return check == VariableDialogCheck::Ok; }
    // The language text of the refusal, -1 when the choice passed.
    int textIndex() const;
};

// The variable dialog's OK check over the device, the catalog and the chosen positions. bitStart
// is the chosen start bit's position (-1 when none). modifiedEep and modifiedVar name the variable
// being changed, which does not count as its own duplicate.
VariableDialogResult checkVariableDialog(const TCatalog_EnOcean& catalog, const TDevice_EnOcean& device,
                                         VariableChoice::Kind kind, const CatalogPositions& positions, int bitStart,
                                         int modifiedEep = -1, int modifiedVar = -1);

// The variable a passed check stores: the case position, the data field's name and bits as the
// catalog has them now, the position text read as a 32-bit whole number (0 when it is not one)
// and the start bit. choice must have a data field.
TVarEnOcean makeVariable(const CatalogChoice& choice, const QString& positionText, int bitStart);

} // namespace tessel
