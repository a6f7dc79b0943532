#include "catalog/UEnOcean_Catalog.h"
#include "enocean/UEnOcean_Variable_Check.h"
#include "lang/TextId.h"

#include <gtest/gtest.h>

#include <QString>

using namespace tessel;

namespace {

const TCatalog_EnOcean& accessCatalog()
{
    static const TCatalog_EnOcean catalog = [] {
        TCatalog_EnOcean c;
        c.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/access/eep.xml"));
        return c;
    }();
    return catalog;
}

std::unique_ptr<TRorFunTyp> entry(int rorg, int func, int type,
                                  std::initializer_list<std::pair<int, const char*>> variables = {})
{
    auto e = std::make_unique<TRorFunTyp>();
    e->RorgNum = rorg;
    e->FuncNum = func;
    e->TypeNum = type;
    for (const auto& [caseIndex, data] : variables) {
        auto v = std::make_unique<TVarEnOcean>();
        v->CaseIndex = caseIndex;
        v->Data = QString::fromUtf8(data);
        e->VariableList.push_back(std::move(v));
    }
    return e;
}

// Three unidirectional profiles: A5-02-05 with TMP, F6-02-01 with two fields of its first case,
// A5-04-01 without variables. With smartAck, a fourth profile read into the smart-ACK list.
TDevice_EnOcean device(bool smartAck)
{
    TDevice_EnOcean d;
    d.UnidirectionalList.push_back(entry(0xA5, 0x02, 0x05, {{0, "TMP"}}));
    d.UnidirectionalList.push_back(entry(0xF6, 0x02, 0x01, {{0, "Energy bow"}, {0, "Rocker"}}));
    d.UnidirectionalList.push_back(entry(0xA5, 0x04, 0x01));
    if (smartAck)
        d.SmartACKList.push_back(entry(0xA5, 0x10, 0x03, {{2, "Température"}}));
    return d;
}

// Item positions in the fixture catalog: RORG F6, A5, D2; A5 holds FUNC 02, 04, 07.
constexpr CatalogPositions F6_Command_EnergyBow{0, 0, 0, 0, 0};
constexpr CatalogPositions F6_Command_Rocker{0, 0, 0, 0, 1};
constexpr CatalogPositions F6_Status_EnergyBow{0, 0, 0, 1, 0};
constexpr CatalogPositions A5_02_05_Tmp{1, 0, 0, 0, 0};
constexpr CatalogPositions A5_04_01_Hum{1, 1, 0, 0, 0};
constexpr CatalogPositions A5_07_01_Pirs{1, 2, 0, 0, 0};
constexpr CatalogPositions A5_07_01_ProfileOnly{1, 2, 0, -1, -1};

using Kind = VariableChoice::Kind;
using Check = VariableDialogCheck;

struct CheckCase
{
    const char* name;
    bool smartAck;
    Kind kind;
    CatalogPositions positions;
    int bitStart;
    int modifiedEep;
    int modifiedVar;
    Check expected;
    int eepIndex;
};

class VariableDialogCheckTable : public testing::TestWithParam<CheckCase>
{
};

TEST_P(VariableDialogCheckTable, RefusesOrFindsTheEntry)
{
    const CheckCase& c = GetParam();
    const TDevice_EnOcean d = device(c.smartAck);
    const VariableDialogResult r =
        checkVariableDialog(accessCatalog(), d, c.kind, c.positions, c.bitStart, c.modifiedEep, c.modifiedVar);
    EXPECT_EQ(r.check, c.expected);
    EXPECT_EQ(r.eepIndex, c.eepIndex);
    EXPECT_EQ(r.ok(), c.expected == Check::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VariableDialogCheckTable,
    testing::Values(
        // Adding
        CheckCase{"SameFieldUnderAnotherCase", true, Kind::AddVariable, F6_Status_EnergyBow, 0, -1, -1, Check::Ok, 1},
        CheckCase{"SameCaseAndField", true, Kind::AddVariable, F6_Command_EnergyBow, 0, -1, -1,
                  Check::VariableAlreadyInserted, 1},
        CheckCase{"ExistingProfileOfAFullDevice", true, Kind::AddVariable, A5_04_01_Hum, 7, -1, -1, Check::Ok, 2},
        CheckCase{"FifthProfileCountingSmartAck", true, Kind::AddVariable, A5_07_01_Pirs, 0, -1, -1,
                  Check::NoSpaceForEep, -1},
        CheckCase{"FourthProfile", false, Kind::AddVariable, A5_07_01_Pirs, 0, -1, -1, Check::Ok, -1},
        // Adding while a variable is named (a copy of it): the named one is no exclusion here.
        CheckCase{"CopyOfTheSelectedVariable", true, Kind::AddVariable, F6_Command_Rocker, 0, 1, 1,
                  Check::VariableAlreadyInserted, 1},
        // Changing a variable
        CheckCase{"KeepsItsOwnCaseAndField", true, Kind::ModifyVariable, F6_Command_EnergyBow, 5, 1, 0, Check::Ok, 1},
        CheckCase{"TakesAnotherVariablesField", true, Kind::ModifyVariable, F6_Command_EnergyBow, 0, 1, 1,
                  Check::VariableAlreadyInserted, 1},
        CheckCase{"ExclusionIsOnlyInItsOwnEntry", true, Kind::ModifyVariable, A5_02_05_Tmp, 0, 1, 0,
                  Check::VariableAlreadyInserted, 0},
        // Changing a profile: never counted, never a duplicate, no case needed.
        CheckCase{"ProfileNewToAFullDevice", true, Kind::ModifyEep, A5_07_01_ProfileOnly, 0, -1, -1, Check::Ok, -1},
        CheckCase{"ProfileTheDeviceHas", true, Kind::ModifyEep, F6_Command_EnergyBow, 0, -1, -1, Check::Ok, 1},
        CheckCase{"ProfileWithoutStartBit", true, Kind::ModifyEep, A5_07_01_ProfileOnly, -1, -1, -1, Check::Ok, -1},
        // Incomplete choices are refused before anything is looked up.
        CheckCase{"NoRorg", true, Kind::AddVariable, CatalogPositions{-1, 0, 0, 0, 0}, 0, -1, -1,
                  Check::IncompleteProfile, -1},
        CheckCase{"NoFunc", true, Kind::ModifyEep, CatalogPositions{1, -1, 0, -1, -1}, 0, -1, -1,
                  Check::IncompleteProfile, -1},
        CheckCase{"TypeBeyondTheList", true, Kind::ModifyVariable, CatalogPositions{1, 0, 1, 0, 0}, 0, 0, 0,
                  Check::IncompleteProfile, -1},
        CheckCase{"RorgBeyondTheList", false, Kind::AddVariable, CatalogPositions{3, 0, 0, 0, 0}, 0, -1, -1,
                  Check::IncompleteProfile, -1},
        CheckCase{"NoCase", false, Kind::AddVariable, CatalogPositions{1, 2, 0, -1, 0}, 0, -1, -1,
                  Check::IncompleteVariable, -1},
        CheckCase{"NoField", false, Kind::ModifyVariable, CatalogPositions{0, 0, 0, 0, -1}, 0, 1, 0,
                  Check::IncompleteVariable, -1},
        CheckCase{"FieldBeyondItsCase", false, Kind::AddVariable, CatalogPositions{0, 0, 0, 1, 1}, 0, -1, -1,
                  Check::IncompleteVariable, -1},
        CheckCase{"NoStartBit", false, Kind::AddVariable, A5_07_01_Pirs, -1, -1, -1, Check::IncompleteVariable, -1},
        CheckCase{"StartBitBeyondSeven", false, Kind::AddVariable, A5_07_01_Pirs, 8, -1, -1, Check::IncompleteVariable,
                  -1}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(VariableDialogCheck, AnEmptyCatalogRefusesEveryChoice)
{
    const TCatalog_EnOcean empty;
    const TDevice_EnOcean d = device(false);
    for (Kind kind : {Kind::AddVariable, Kind::ModifyVariable, Kind::ModifyEep}) {
        const VariableDialogResult r = checkVariableDialog(empty, d, kind, CatalogPositions{0, 0, 0, 0, 0}, 0, 0, 0);
        EXPECT_EQ(r.check, Check::IncompleteProfile);
        EXPECT_EQ(r.textIndex(), TextId::IncompleteProfile);
    }
}

TEST(VariableDialogCheck, EachRefusalHasItsLanguageText)
{
    const TDevice_EnOcean d = device(true);
    const TCatalog_EnOcean& cat = accessCatalog();
    EXPECT_EQ(checkVariableDialog(cat, d, Kind::AddVariable, A5_07_01_Pirs, 0).textIndex(), 1126);
    EXPECT_EQ(checkVariableDialog(cat, d, Kind::AddVariable, F6_Command_Rocker, 0).textIndex(), 1127);
    EXPECT_EQ(checkVariableDialog(cat, d, Kind::AddVariable, CatalogPositions{}, 0).textIndex(), 1128);
    EXPECT_EQ(checkVariableDialog(cat, d, Kind::AddVariable, A5_07_01_ProfileOnly, 0).textIndex(), 1129);
    EXPECT_EQ(checkVariableDialog(cat, d, Kind::AddVariable, F6_Status_EnergyBow, 0).textIndex(), -1);
}

TEST(VariableDialogCheck, ResolvesTheChosenObjects)
{
    const TDevice_EnOcean d = device(false);
    const VariableDialogResult r = checkVariableDialog(accessCatalog(), d, Kind::AddVariable, A5_04_01_Hum, 3);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.choice.rorg->Number, 0xA5);
    EXPECT_EQ(r.choice.func->Number, 0x04);
    EXPECT_EQ(r.choice.type->Number, 0x01);
    EXPECT_EQ(r.choice.caseIndex, 0);
    EXPECT_EQ(r.choice.dataField->Data, QStringLiteral("HUM"));
}

TEST(CatalogChoice, StopsAtTheFirstLevelWithoutAValidPosition)
{
    const CatalogChoice c = resolveCatalogChoice(accessCatalog(), CatalogPositions{1, 1, 0, 4, 0});
    ASSERT_NE(c.type, nullptr);
    EXPECT_EQ(c.type->Number, 0x01);
    EXPECT_EQ(c.case_, nullptr);
    EXPECT_EQ(c.dataField, nullptr);
    EXPECT_EQ(c.caseIndex, -1);
    EXPECT_TRUE(c.hasProfile());
    EXPECT_FALSE(c.hasVariable());
}

struct PositionCase
{
    const char* text;
    int position;
};

class VariablePositionText : public testing::TestWithParam<PositionCase>
{
};

TEST_P(VariablePositionText, ReadsAsA32BitWholeNumberOrZero)
{
    const CatalogChoice choice = resolveCatalogChoice(accessCatalog(), F6_Command_Rocker);
    const TVarEnOcean v = makeVariable(choice, QString::fromUtf8(GetParam().text), 6);
    EXPECT_EQ(v.Position, GetParam().position);
    EXPECT_EQ(v.Data, QStringLiteral("Rocker"));
    EXPECT_EQ(v.BitOffs, 0);
    EXPECT_EQ(v.BitSize, 3);
    EXPECT_EQ(v.CaseIndex, 0);
    EXPECT_EQ(v.BitStart, 6);
}

INSTANTIATE_TEST_SUITE_P(Texts, VariablePositionText,
                         testing::Values(PositionCase{"12", 12}, PositionCase{"0x10", 16}, PositionCase{"$1F", 31},
                                         PositionCase{"  7", 7}, PositionCase{"-5", -5}, PositionCase{"7 ", 0},
                                         PositionCase{"abc", 0}, PositionCase{"", 0},
                                         PositionCase{"2147483647", 2147483647}, PositionCase{"2147483648", 0},
                                         PositionCase{"0xFFFFFFFF", -1}));

} // namespace
