#include "enocean/TDevice_EnOcean.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tessel {
namespace {

struct Var
{
    int caseIndex;
    const char* data;
};

TRorFunTyp& addEntry(TRorFunTypList& list, int rorg, int func, int type, std::initializer_list<Var> vars = {})
{
    auto entry = std::make_unique<TRorFunTyp>();
    entry->RorgNum = rorg;
    entry->FuncNum = func;
    entry->TypeNum = type;
    for (const Var& v : vars) {
        auto var = std::make_unique<TVarEnOcean>();
        var->CaseIndex = v.caseIndex;
        var->Data = QString::fromUtf8(v.data);
        entry->VariableList.push_back(std::move(var));
    }
    list.push_back(std::move(entry));
    return *list.back();
}

TEST(EnOceanModel, NewObjectsHoldTheirInitialValues)
{
    const TDevice_EnOcean device;
    EXPECT_EQ(device.Id, QStringLiteral("0"));
    EXPECT_TRUE(device.Key.isEmpty());
    EXPECT_TRUE(device.RollCode.isEmpty());
    EXPECT_EQ(std::tie(device.Secure_Type, device.RollCodeAlg, device.RollCodeTx, device.CMACAlg, device.DataCript,
                       device.PTM),
              std::make_tuple(0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(device.UnidirectionalList.empty());
    EXPECT_TRUE(device.SmartACKList.empty());

    const TRorFunTyp entry;
    EXPECT_EQ(std::tie(entry.RorgNum, entry.FuncNum, entry.TypeNum), std::make_tuple(0, 0, 0));
    EXPECT_TRUE(entry.VariableList.empty());

    EXPECT_EQ(TVarEnOcean{}, (TVarEnOcean{QString(), 0, 0, 0, 0, 0}));
}

TEST(EnOceanModel, FindsTheFirstUnidirectionalEntryOfAProfile)
{
    TDevice_EnOcean device;
    addEntry(device.SmartACKList, 0xA5, 2, 5); // smart-acknowledge entries never take a variable
    addEntry(device.UnidirectionalList, 0xF6, 2, 1);
    addEntry(device.UnidirectionalList, 0xA5, 2, 5);
    addEntry(device.UnidirectionalList, 0xA5, 2, 5);

    EXPECT_EQ(findUniEntry(device, 165, 2, 5), 1);
    EXPECT_EQ(findUniEntry(device, 0xF6, 2, 1), 0);
    EXPECT_EQ(findUniEntry(device, 165, 2, 6), -1);
    EXPECT_EQ(findUniEntry(device, 165, 3, 5), -1);
    EXPECT_EQ(findUniEntry(TDevice_EnOcean{}, 0, 0, 0), -1);
}

TEST(EnOceanModel, DuplicateNeedsTheSameCaseAndTheSameData)
{
    TDevice_EnOcean device;
    const TRorFunTyp& entry = addEntry(device.UnidirectionalList, 0xA5, 2, 5, {{0, "TMP"}, {1, "HUM"}});

    EXPECT_TRUE(hasDuplicateVariable(entry, 0, QStringLiteral("TMP")));
    EXPECT_FALSE(hasDuplicateVariable(entry, 1, QStringLiteral("TMP")));    // same field under another case
    EXPECT_FALSE(hasDuplicateVariable(entry, 0, QStringLiteral("tmp")));    // names compare exactly
    EXPECT_FALSE(hasDuplicateVariable(entry, 0, QStringLiteral("TMP"), 0)); // the variable being changed
    EXPECT_TRUE(hasDuplicateVariable(entry, 1, QStringLiteral("HUM"), 0));
}

// The dialog's OK check over a device holding three unidirectional profiles and one
// smart-acknowledge profile read from a file: four in all, so no fifth one fits.
class VariableCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addEntry(device.UnidirectionalList, 0xA5, 2, 5, {{0, "TMP"}, {1, "TMP"}});
        addEntry(device.UnidirectionalList, 0xF6, 2, 1);
        addEntry(device.UnidirectionalList, 0xD2, 1, 0, {{0, "OV"}});
        addEntry(device.SmartACKList, 0xA5, 16, 3);
    }

    VariableCheckResult check(VariableChoice::Kind kind, int rorg, int func, int type, int caseIndex = 0,
                              const char* data = "", int modifiedEep = -1, int modifiedVar = -1) const
    {
        return checkVariableChoice(device, VariableChoice{kind, rorg, func, type, caseIndex, QString::fromUtf8(data),
                                                          modifiedEep, modifiedVar});
    }

    TDevice_EnOcean device;
};

using Kind = VariableChoice::Kind;

TEST_F(VariableCheckTest, AddingToAnExistingProfileNeedsNoRoom)
{
    const VariableCheckResult r = check(Kind::AddVariable, 0xF6, 2, 1, 0, "R1");
    EXPECT_EQ(r.check, VariableCheck::Ok);
    EXPECT_EQ(r.eepIndex, 1);
}

TEST_F(VariableCheckTest, AFifthProfileIsRefusedCountingSmartAckEntries)
{
    const VariableCheckResult r = check(Kind::AddVariable, 0xA5, 16, 3, 0, "X"); // only in SmartACKList
    EXPECT_EQ(r.check, VariableCheck::NoSpaceForEep);
    EXPECT_EQ(r.eepIndex, -1);

    device.SmartACKList.clear();
    const VariableCheckResult roomy = check(Kind::AddVariable, 0xA5, 16, 3, 0, "X");
    EXPECT_EQ(roomy.check, VariableCheck::Ok);
    EXPECT_EQ(roomy.eepIndex, -1);
}

TEST_F(VariableCheckTest, AnEntryWithoutVariablesStillTakesRoom)
{
    device.UnidirectionalList[2]->VariableList.clear();
    EXPECT_EQ(check(Kind::AddVariable, 0xA5, 20, 1, 0, "X").check, VariableCheck::NoSpaceForEep);
}

TEST_F(VariableCheckTest, DuplicatesAreRefusedWhenAddingAndModifying)
{
    EXPECT_EQ(check(Kind::AddVariable, 0xA5, 2, 5, 1, "TMP").check, VariableCheck::VariableAlreadyInserted);
    EXPECT_EQ(check(Kind::AddVariable, 0xA5, 2, 5, 2, "TMP").check, VariableCheck::Ok);
    // Keeping its own case and field while changing only the position is no duplicate...
    EXPECT_EQ(check(Kind::ModifyVariable, 0xA5, 2, 5, 1, "TMP", 0, 1).check, VariableCheck::Ok);
    // ...but taking those of another variable of the entry is.
    EXPECT_EQ(check(Kind::ModifyVariable, 0xA5, 2, 5, 0, "TMP", 0, 1).check, VariableCheck::VariableAlreadyInserted);
}

TEST_F(VariableCheckTest, ChangingAProfileIsNeitherCountedNorCheckedForDuplicates)
{
    const VariableCheckResult r = check(Kind::ModifyEep, 0xA5, 20, 1);
    EXPECT_EQ(r.check, VariableCheck::Ok);
    EXPECT_EQ(r.eepIndex, -1);
    // Another entry of the device with the same profile does not stop the change either.
    const VariableCheckResult same = check(Kind::ModifyEep, 0xA5, 2, 5, 0, "TMP");
    EXPECT_EQ(same.check, VariableCheck::Ok);
    EXPECT_EQ(same.eepIndex, 0);
}

} // namespace
} // namespace tessel
