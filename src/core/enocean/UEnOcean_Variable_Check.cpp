#include "enocean/UEnOcean_Variable_Check.h"

#include "catalog/UEnOcean_Catalog.h"
#include "common/IntConv.h"
#include "common/ListAt.h"
#include "lang/TextId.h"

namespace tessel {

namespace {

constexpr int BitStartCount = 8;

} // namespace

CatalogChoice resolveCatalogChoice(const TCatalog_EnOcean& catalog, const CatalogPositions& positions)
{
    CatalogChoice choice;
    choice.rorg = itemAt(catalog.List_Rorg, positions.rorg);
    if (!choice.rorg)
        return choice;
    choice.func = itemAt(choice.rorg->List_Func, positions.func);
    if (!choice.func)
        return choice;
    choice.type = itemAt(choice.func->List_Type, positions.type);
    if (!choice.type)
        return choice;
    choice.case_ = itemAt(choice.type->List_Case, positions.caseIndex);
    if (!choice.case_)
        return choice;
    choice.caseIndex = positions.caseIndex;
    choice.dataField = itemAt(choice.case_->List_DataField, positions.dataField);
    return choice;
}

int VariableDialogResult::textIndex() const
{
    switch (check) {
    case VariableDialogCheck::Ok:
        return -1;
    case VariableDialogCheck::IncompleteProfile:
        return TextId::IncompleteProfile;
    case VariableDialogCheck::IncompleteVariable:
        return TextId::IncompleteVariable;
    case VariableDialogCheck::NoSpaceForEep:
        return TextId::NoSpaceForEep;
    case VariableDialogCheck::VariableAlreadyInserted:
        return TextId::VariableAlreadyInserted;
    }
    return -1;
}

VariableDialogResult checkVariableDialog(const TCatalog_EnOcean& catalog, const TDevice_EnOcean& device,
                                         VariableChoice::Kind kind, const CatalogPositions& positions, int bitStart,
                                         int modifiedEep, int modifiedVar)
{
    VariableDialogResult result;
    result.choice = resolveCatalogChoice(catalog, positions);
    const CatalogChoice& choice = result.choice;
    if (!choice.hasProfile()) {
        result.check = VariableDialogCheck::IncompleteProfile;
        return result;
    }
    // Changing a profile chooses no case, so only the other two uses need the variable part.
    if (kind != VariableChoice::Kind::ModifyEep &&
        (!choice.hasVariable() || bitStart < 0 || bitStart >= BitStartCount)) {
        result.check = VariableDialogCheck::IncompleteVariable;
        return result;
    }

    VariableChoice numbers;
    numbers.kind = kind;
    numbers.rorgNum = choice.rorg->Number;
    numbers.funcNum = choice.func->Number;
    numbers.typeNum = choice.type->Number;
    if (choice.hasVariable()) {
        numbers.caseIndex = choice.caseIndex;
        numbers.data = choice.dataField->Data;
    }
    numbers.modifiedEep = modifiedEep;
    numbers.modifiedVar = modifiedVar;
    const VariableCheckResult model = checkVariableChoice(device, numbers);
    result.eepIndex = model.eepIndex;
    switch (model.check) {
    case VariableCheck::Ok:
        break;
    case VariableCheck::NoSpaceForEep:
        result.check = VariableDialogCheck::NoSpaceForEep;
        break;
    case VariableCheck::VariableAlreadyInserted:
        result.check = VariableDialogCheck::VariableAlreadyInserted;
        break;
    }
    return result;
}

TVarEnOcean makeVariable(const CatalogChoice& choice, const QString& positionText, int bitStart)
{
    TVarEnOcean variable;
    variable.CaseIndex = choice.caseIndex;
    if (choice.dataField) {
        variable.Data = choice.dataField->Data;
        variable.BitOffs = choice.dataField->BitOffs;
        variable.BitSize = choice.dataField->BitSize;
    }
    variable.Position = strToIntDef(positionText, 0);
    variable.BitStart = bitStart;
    return variable;
}

} // namespace tessel
