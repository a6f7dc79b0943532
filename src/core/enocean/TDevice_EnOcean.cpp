#include "enocean/TDevice_EnOcean.h"

#include "common/IntConv.h"

namespace tessel {

int profileEntryCount(const TDevice_EnOcean& device)
{
    return static_cast<int>(device.UnidirectionalList.size() + device.SmartACKList.size());
}

int findUniEntry(const TDevice_EnOcean& device, int rorgNum, int funcNum, int typeNum)
{
    const TRorFunTypList& list = device.UnidirectionalList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TRorFunTyp& entry = *list[i];
        if (entry.RorgNum == rorgNum && entry.FuncNum == funcNum && entry.TypeNum == typeNum)
            return static_cast<int>(i);
    }
    return -1;
}

bool hasDuplicateVariable(const TRorFunTyp& entry, int caseIndex, const QString& data, int skipIndex)
{
    const auto& list = entry.VariableList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (static_cast<int>(i) == skipIndex)
            continue;
        if (list[i]->CaseIndex == caseIndex && list[i]->Data == data)
            return true;
    }
    return false;
}

VariableCheckResult checkVariableChoice(const TDevice_EnOcean& device, const VariableChoice& choice)
{
    using Kind = VariableChoice::Kind;
    VariableCheckResult result;
    result.eepIndex = findUniEntry(device, choice.rorgNum, choice.funcNum, choice.typeNum);
    // Changing a profile never creates an entry, so only adding is held to the limit.
    if (choice.kind == Kind::AddVariable && result.eepIndex < 0 && profileEntryCount(device) >= MaxProfileEntries) {
        result.check = VariableCheck::NoSpaceForEep;
        return result;
    }
    // Changing a profile chooses no case, so there is nothing to collide with.
    if (result.eepIndex >= 0 && choice.kind != Kind::ModifyEep) {
        const int skip =
            (choice.kind == Kind::ModifyVariable && choice.modifiedEep == result.eepIndex) ? choice.modifiedVar : -1;
        if (hasDuplicateVariable(*device.UnidirectionalList[static_cast<std::size_t>(result.eepIndex)],
                                 choice.caseIndex, choice.data, skip))
            result.check = VariableCheck::VariableAlreadyInserted;
    }
    return result;
}

std::optional<std::uint32_t> deviceIdNumber(QStringView idText)
{
    const std::optional<std::int64_t> id = parseInt64(idText);
    if (!id || *id < 0 || *id > HighestDeviceId)
        return std::nullopt;
    return static_cast<std::uint32_t>(*id);
}

} // namespace tessel
