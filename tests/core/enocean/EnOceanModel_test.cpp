#include "enocean/TDevice_EnOcean.h"
#include "enocean/TEnOcean_Model.h"
#include "support/Results.h"

#include "EnOceanDescribe.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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

// The edits of the access window over a model of two devices: the first holds three unidirectional
// profiles and one smart-acknowledge profile (four in all), the second nothing.
class ModelEditTest : public ::testing::Test
{
protected:
    void SetUp() override { build(); }

    void build()
    {
        model.DevList.clear();
        auto full = std::make_unique<TDevice_EnOcean>();
        full->Id = QStringLiteral("0x10");
        addEntry(full->UnidirectionalList, 0xA5, 2, 5, {{0, "TMP"}, {1, "TMP"}});
        addEntry(full->UnidirectionalList, 0xF6, 2, 1);
        addEntry(full->UnidirectionalList, 0xD2, 1, 0, {{0, "OV"}});
        addEntry(full->SmartACKList, 0xA5, 16, 3);
        model.DevList.push_back(std::move(full));
        auto empty = std::make_unique<TDevice_EnOcean>();
        empty->Id = QStringLiteral("20");
        model.DevList.push_back(std::move(empty));
    }

    // The whole model as text, so that a refused edit can be seen to leave every part of it alone.
    std::string dump() const { return describe(model.DevList); }

    static TVarEnOcean variable(int caseIndex, const char* data, int position = 0)
    {
        TVarEnOcean v;
        v.CaseIndex = caseIndex;
        v.Data = QString::fromUtf8(data);
        v.BitOffs = 16;
        v.BitSize = 8;
        v.Position = position;
        v.BitStart = 3;
        return v;
    }

    const TVarEnOcean& varAt(int device, int entry, int variable) const
    {
        return *model.DevList[static_cast<std::size_t>(device)]
                    ->UnidirectionalList[static_cast<std::size_t>(entry)]
                    ->VariableList[static_cast<std::size_t>(variable)];
    }

    TEnOcean_Model model;
};

TEST_F(ModelEditTest, AddsAVariableIntoTheRightEntryOrRefusesItWithoutChange)
{
    using F = ModelEditFault;
    struct Case
    {
        const char* what;
        int device;
        ProfileNumbers profile;
        int caseIndex;
        const char* data;
        F fault;
        int entry; // where the variable lands
        int variable;
    };
    const Case cases[] = {
        {"existing profile without variables", 0, {0xF6, 2, 1}, 0, "R1", F::None, 1, 0},
        {"existing profile, next variable", 0, {0xA5, 2, 5}, 2, "TMP", F::None, 0, 2},
        {"same field under another case", 0, {0xD2, 1, 0}, 1, "OV", F::None, 2, 1},
        {"same case, field differing in letter case", 0, {0xD2, 1, 0}, 0, "ov", F::None, 2, 1},
        {"duplicate", 0, {0xA5, 2, 5}, 1, "TMP", F::VariableAlreadyInserted, -1, -1},
        {"fifth profile", 0, {0xA5, 20, 1}, 0, "X", F::NoSpaceForEep, -1, -1},
        {"profile held only as smart-acknowledge", 0, {0xA5, 16, 3}, 0, "X", F::NoSpaceForEep, -1, -1},
        {"first profile of a device", 1, {0xA5, 2, 5}, 0, "TMP", F::None, 0, 0},
        {"no device after the last", 2, {0xA5, 2, 5}, 0, "TMP", F::NoSuchDevice, -1, -1},
        {"no device before the first", -1, {0xA5, 2, 5}, 0, "TMP", F::NoSuchDevice, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        const std::string before = dump();
        const ModelEdit edit = model.addVariable(c.device, c.profile, variable(c.caseIndex, c.data, 7));
        EXPECT_EQ(modelEditFault(edit), c.fault);
        if (c.fault != F::None) {
            EXPECT_FALSE(edit.ok());
            EXPECT_EQ(dump(), before);
            continue;
        }
        EXPECT_TRUE(edit.ok());
        EXPECT_EQ(std::tie(edit.value().device, edit.value().entry, edit.value().variable),
                  std::tie(c.device, c.entry, c.variable));
        const TRorFunTyp& entry =
            *model.DevList[static_cast<std::size_t>(c.device)]->UnidirectionalList[static_cast<std::size_t>(c.entry)];
        EXPECT_EQ(std::tie(entry.RorgNum, entry.FuncNum, entry.TypeNum),
                  std::tie(c.profile.rorgNum, c.profile.funcNum, c.profile.typeNum));
        ASSERT_EQ(static_cast<int>(entry.VariableList.size()), c.variable + 1); // appended at the end
        EXPECT_EQ(varAt(c.device, c.entry, c.variable), variable(c.caseIndex, c.data, 7));
    }
}

TEST_F(ModelEditTest, NewProfilesAreAppendedUntilTheFourthAndReusedAfterwards)
{
    const ProfileNumbers profiles[] = {{0xA5, 2, 5}, {0xF6, 2, 1}, {0xA5, 4, 1}, {0xD2, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const ModelEdit edit = model.addVariable(1, profiles[i], variable(0, "A"));
        ASSERT_TRUE(edit.ok()) << i;
        EXPECT_EQ(edit.value().entry, i);
    }
    // The second variable of a profile goes into the entry the first one created.
    const ModelEdit again = model.addVariable(1, profiles[2], variable(0, "B"));
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(std::tie(again.value().entry, again.value().variable), std::make_tuple(2, 1));
    EXPECT_EQ(modelEditFault(model.addVariable(1, {0xA5, 7, 1}, variable(0, "A"))), ModelEditFault::NoSpaceForEep);
    EXPECT_EQ(model.DevList[1]->UnidirectionalList.size(), 4u);
}

TEST_F(ModelEditTest, TwoEntriesOfOneProfileTakeNewVariablesIntoTheFirst)
{
    model.DevList[1]->UnidirectionalList.clear();
    addEntry(model.DevList[1]->UnidirectionalList, 0xF6, 2, 1);
    addEntry(model.DevList[1]->UnidirectionalList, 0xA5, 2, 5);
    addEntry(model.DevList[1]->UnidirectionalList, 0xA5, 2, 5, {{0, "TMP"}});
    const ModelEdit edit = model.addVariable(1, {0xA5, 2, 5}, variable(0, "TMP"));
    EXPECT_TRUE(edit.ok());
    EXPECT_EQ(edit.value().entry, 1);
}

TEST_F(ModelEditTest, ChangesAVariableInPlaceUnlessItWouldDuplicateAnother)
{
    using F = ModelEditFault;
    struct Case
    {
        const char* what;
        int device, entry, variable;
        int caseIndex;
        const char* data;
        F fault;
    };
    const Case cases[] = {
        {"position only, own case and field", 0, 0, 1, 1, "TMP", F::None},
        {"another case", 0, 0, 1, 2, "TMP", F::None},
        {"case and field of the other variable", 0, 0, 1, 0, "TMP", F::VariableAlreadyInserted},
        {"no such variable", 0, 1, 0, 0, "R1", F::NoSuchVariable},
        {"no such entry", 0, 3, 0, 0, "R1", F::NoSuchEntry},
        {"a device without unidirectional entries", 1, 0, 0, 0, "R1", F::NoSuchEntry},
        {"no such device", 2, 0, 0, 0, "R1", F::NoSuchDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        const std::string before = dump();
        const ModelEdit edit = model.changeVariable(c.device, c.entry, c.variable, variable(c.caseIndex, c.data, 42));
        EXPECT_EQ(modelEditFault(edit), c.fault);
        if (!edit.ok()) {
            EXPECT_EQ(dump(), before);
            continue;
        }
        EXPECT_EQ(std::tie(edit.value().device, edit.value().entry, edit.value().variable),
                  std::tie(c.device, c.entry, c.variable));
        EXPECT_EQ(varAt(c.device, c.entry, c.variable), variable(c.caseIndex, c.data, 42));
        EXPECT_EQ(model.DevList[0]->UnidirectionalList[0]->VariableList.size(), 2u);
        EXPECT_EQ(varAt(0, 0, 0).Data, QStringLiteral("TMP")); // the other variable is untouched
    }
}

TEST_F(ModelEditTest, RemovingTheLastVariableKeepsTheEntryAndItsRoom)
{
    ASSERT_TRUE(model.removeVariable(0, 2, 0).ok());
    ASSERT_EQ(model.DevList[0]->UnidirectionalList.size(), 3u);
    EXPECT_TRUE(model.DevList[0]->UnidirectionalList[2]->VariableList.empty());
    EXPECT_EQ(modelEditFault(model.addVariable(0, {0xA5, 20, 1}, variable(0, "X"))), ModelEditFault::NoSpaceForEep);

    // Removing the first of two leaves the second, moved up.
    ASSERT_TRUE(model.removeVariable(0, 0, 0).ok());
    ASSERT_EQ(model.DevList[0]->UnidirectionalList[0]->VariableList.size(), 1u);
    EXPECT_EQ(varAt(0, 0, 0).CaseIndex, 1);
}

TEST_F(ModelEditTest, RemovingAnEntryTakesItsVariablesAndFreesItsRoom)
{
    ASSERT_TRUE(model.removeEntry(0, 0).ok());
    const TRorFunTypList& entries = model.DevList[0]->UnidirectionalList;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::tie(entries[0]->RorgNum, entries[1]->RorgNum), std::make_tuple(0xF6, 0xD2));
    EXPECT_EQ(varAt(0, 1, 0).Data, QStringLiteral("OV"));
    EXPECT_EQ(model.DevList[0]->SmartACKList.size(), 1u);
    // An entry without variables goes the same way, and the room it took is free again.
    ASSERT_TRUE(model.removeEntry(0, 0).ok());
    EXPECT_TRUE(model.addVariable(0, {0xA5, 20, 1}, variable(0, "X")).ok());
    EXPECT_TRUE(model.addVariable(0, {0xA5, 4, 1}, variable(0, "X")).ok());
    EXPECT_EQ(modelEditFault(model.addVariable(0, {0xA5, 7, 1}, variable(0, "X"))), ModelEditFault::NoSpaceForEep);
}

TEST_F(ModelEditTest, RemovalsOfWhatIsNotThereChangeNothing)
{
    using F = ModelEditFault;
    const std::string before = dump();
    const std::pair<ModelEdit, F> cases[] = {
        {model.removeDevice(2), F::NoSuchDevice},
        {model.removeDevice(-1), F::NoSuchDevice},
        {model.removeEntry(2, 0), F::NoSuchDevice},
        {model.removeEntry(0, 3), F::NoSuchEntry},
        {model.removeEntry(1, 0), F::NoSuchEntry},
        {model.removeEntry(0, -1), F::NoSuchEntry},
        {model.removeVariable(0, 1, 0), F::NoSuchVariable},
        {model.removeVariable(0, 0, 2), F::NoSuchVariable},
        {model.removeVariable(0, 4, 0), F::NoSuchEntry},
        {model.removeVariable(-1, 0, 0), F::NoSuchDevice},
        {model.changeProfile(0, 3, {1, 2, 3}), F::NoSuchEntry},
        {model.changeProfile(5, 0, {1, 2, 3}), F::NoSuchDevice},
    };
    for (const auto& [edit, fault] : cases) {
        EXPECT_EQ(modelEditFault(edit), fault);
        ASSERT_FALSE(edit.ok());
        EXPECT_EQ(edit.error().textIndex, -1);
    }
    EXPECT_EQ(dump(), before);
}

TEST_F(ModelEditTest, AddsAndRemovesDevicesKeepingTheOrder)
{
    TDevice_EnOcean added;
    added.Id = QStringLiteral("20"); // two devices may share an ID
    added.Secure_Type = 1;
    added.Key = QStringLiteral("KEY");
    EXPECT_EQ(model.addDevice(std::move(added)), 2);
    ASSERT_EQ(model.DevList.size(), 3u);
    EXPECT_EQ(model.DevList[2]->Key, QStringLiteral("KEY"));

    const ModelEdit removed = model.removeDevice(0);
    EXPECT_TRUE(removed.ok());
    EXPECT_EQ(removed.value().device, 0);
    ASSERT_EQ(model.DevList.size(), 2u);
    EXPECT_EQ(model.DevList[0]->Id, QStringLiteral("20"));
    EXPECT_EQ(model.DevList[1]->Secure_Type, 1);
    EXPECT_EQ(model.device(1), model.DevList[1].get());
    EXPECT_EQ(model.device(2), nullptr);
    EXPECT_EQ(model.device(-1), nullptr);
}

TEST_F(ModelEditTest, ChangingAProfileDropsItsVariablesAndKeepsItsPlace)
{
    // To a profile another entry has already, on a device with no room left: both are fine.
    const ModelEdit edit = model.changeProfile(0, 2, {0xA5, 2, 5});
    EXPECT_TRUE(edit.ok());
    EXPECT_EQ(std::tie(edit.value().device, edit.value().entry), std::make_tuple(0, 2));
    const TRorFunTypList& entries = model.DevList[0]->UnidirectionalList;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(std::tie(entries[2]->RorgNum, entries[2]->FuncNum, entries[2]->TypeNum), std::make_tuple(0xA5, 2, 5));
    EXPECT_TRUE(entries[2]->VariableList.empty());
    EXPECT_EQ(entries[0]->VariableList.size(), 2u); // the other entry of that profile keeps its variables
    EXPECT_EQ(entries[1]->RorgNum, 0xF6);
    EXPECT_TRUE(model.changeProfile(0, 1, {0x20, 0x30, 0x40}).ok());
    EXPECT_EQ(model.DevList[0]->UnidirectionalList[1]->RorgNum, 0x20);
}

// The access window asks before it drops changes; what counts is the content, not whether any edit
// ran, so an edit undone by hand is no change.
TEST_F(ModelEditTest, UnsavedChangesAreJudgedByContentSinceTheLastReadingOrSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EnOcean.xml"));
    EXPECT_FALSE(TEnOcean_Model().hasUnsavedChanges());
    ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path)), QString());
    EXPECT_FALSE(model.hasUnsavedChanges());

    TEnOcean_Model read;
    ASSERT_TRUE(read.Load_Configuration(path).complete());
    EXPECT_FALSE(read.hasUnsavedChanges());
    const int added = read.addDevice(TDevice_EnOcean());
    EXPECT_TRUE(read.hasUnsavedChanges());
    ASSERT_TRUE(read.removeDevice(added).ok());
    EXPECT_FALSE(read.hasUnsavedChanges());

    // Every level of the model counts: a device's value, a profile, a variable's value.
    read.device(1)->Key = QStringLiteral("k");
    EXPECT_TRUE(read.hasUnsavedChanges());
    read.device(1)->Key.clear();
    ASSERT_TRUE(read.changeProfile(0, 1, {0xF6, 2, 2}).ok());
    EXPECT_TRUE(read.hasUnsavedChanges());
    ASSERT_TRUE(read.changeProfile(0, 1, {0xF6, 2, 1}).ok());
    EXPECT_FALSE(read.hasUnsavedChanges());
    TVarEnOcean moved = *read.device(0)->UnidirectionalList[0]->VariableList[0];
    moved.Position = 9;
    ASSERT_TRUE(read.changeVariable(0, 0, 0, moved).ok());
    EXPECT_TRUE(read.hasUnsavedChanges());

    // A save makes the saved state the one to compare to; a failed one does not.
    ASSERT_EQ(tessel::testing::messageOf(read.saveConfiguration(path)), QString());
    EXPECT_FALSE(read.hasUnsavedChanges());
    read.addDevice(TDevice_EnOcean());
    EXPECT_NE(tessel::testing::messageOf(read.saveConfiguration(dir.filePath(QStringLiteral("missing/EnOcean.xml")))),
              QString());
    EXPECT_TRUE(read.hasUnsavedChanges());
}

TEST(ModelEditResult, NamesTheTextOfEachRefusal)
{
    const std::pair<ModelEditFault, int> cases[] = {
        {ModelEditFault::None, -1},
        {ModelEditFault::NoSuchDevice, -1},
        {ModelEditFault::NoSuchEntry, -1},
        {ModelEditFault::NoSuchVariable, -1},
        {ModelEditFault::NoSpaceForEep, 1126},
        {ModelEditFault::VariableAlreadyInserted, 1127},
    };
    for (const auto& [fault, text] : cases) {
        EXPECT_EQ(modelEditText(fault), text);
    }
}

} // namespace
} // namespace tessel
