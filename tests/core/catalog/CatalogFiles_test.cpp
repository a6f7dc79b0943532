// Real catalogs: the Alliance's published files (shared test data) and the catalog we ship.
#include "QtPrinters.h"
#include "support/Results.h"

#include "catalog/UEnOcean_Catalog.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

using namespace tessel;

namespace {

struct Counts
{
    std::size_t rorgs = 0, funcs = 0, types = 0, cases = 0, datafields = 0;
    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os)
{
    *os << c.rorgs << "/" << c.funcs << "/" << c.types << "/" << c.cases << "/" << c.datafields;
}

// Also checks that every display list runs beside its object list.
Counts countTree(const TCatalog_EnOcean& catalog)
{
    Counts n;
    EXPECT_EQ(static_cast<std::size_t>(catalog.Rorg_SL.size()), catalog.List_Rorg.size());
    for (const auto& rorg : catalog.List_Rorg) {
        ++n.rorgs;
        EXPECT_EQ(static_cast<std::size_t>(rorg->Func_SL.size()), rorg->List_Func.size());
        for (const auto& func : rorg->List_Func) {
            ++n.funcs;
            EXPECT_EQ(static_cast<std::size_t>(func->Type_SL.size()), func->List_Type.size());
            for (const auto& type : func->List_Type) {
                ++n.types;
                EXPECT_EQ(static_cast<std::size_t>(type->Case_SL.size()), type->List_Case.size());
                for (const auto& c : type->List_Case) {
                    ++n.cases;
                    EXPECT_EQ(static_cast<std::size_t>(c->DataField_SL.size()), c->List_DataField.size());
                    n.datafields += c->List_DataField.size();
                }
            }
        }
    }
    return n;
}

// The public catalogs are test data kept beside the repository, not in it; a clone without them
// skips the tests that read them.
#define SKIP_WITHOUT_PUBLISHED_CATALOGS()                                                                              \
    if (!QFileInfo::exists(QStringLiteral(TESSEL_SHARED_EEP "/eep265.xml")))                                           \
    GTEST_SKIP() << "the published catalogs are not at " TESSEL_SHARED_EEP

QString shared(const char* name)
{
    return QStringLiteral(TESSEL_SHARED_EEP "/") + QString::fromLatin1(name);
}

QString bundled()
{
    return QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml");
}

// Numbers of the published files: every case is kept, reserved fields are left out.
TEST(CatalogFiles, PublishedCatalogsLoadWithTheirWholeTree)
{
    SKIP_WITHOUT_PUBLISHED_CATALOGS();
    struct Case
    {
        const char* file;
        Counts counts;
    };
    const Case cases[] = {
        {"eep265.xml", {4, 39, 213, 244, 1779 - 512}},
        {"eep-viewer-2020.xml", {4, 48, 292, 397, 2647 - 681}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TCatalog_EnOcean catalog;
        QString error;
        EXPECT_TRUE(tessel::testing::readCatalog(catalog, shared(c.file), &error));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(countTree(catalog), c.counts);
    }
}

TEST(CatalogFiles, CodePage850CopyIsRefusedWithItsLine)
{
    SKIP_WITHOUT_PUBLISHED_CATALOGS();
    // The file implies UTF-8 but holds code page 850 bytes: read anyway, its texts would carry
    // characters nobody wrote. The reason names the first foreign byte's line.
    TCatalog_EnOcean catalog;
    QString error;
    EXPECT_FALSE(tessel::testing::readCatalog(catalog, shared("eep265-cp850.xml"), &error));
    EXPECT_EQ(error, QStringLiteral("not well-formed (invalid token) (line 133)"));
    EXPECT_TRUE(catalog.List_Rorg.empty());
    EXPECT_TRUE(catalog.Rorg_SL.isEmpty());
}

TEST(CatalogFiles, PublishedCaseIdentifications)
{
    SKIP_WITHOUT_PUBLISHED_CATALOGS();
    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(shared("eep-viewer-2020.xml")));
    struct Case
    {
        std::int32_t rorg, func, type, caseNum;
        std::int32_t id, offset, size;
    };
    const Case cases[] = {
        {0xF6, 0x02, 0x01, 0, 0x30, 0, 0}, // T21 and NU set
        {0xF6, 0x02, 0x01, 1, 0x20, 0, 0}, // T21 set, NU clear
        {0xD2, 0x05, 0x00, 0, 1, 28, 4},   {0xD2, 0x05, 0x00, 1, 2, 4, 4},
        {0xA5, 0x20, 0x01, 1, 0, 0, 0}, // direction conditions identify nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2-%3 case %4")
                         .arg(c.rorg, 2, 16)
                         .arg(c.func, 2, 16)
                         .arg(c.type, 2, 16)
                         .arg(c.caseNum)
                         .toStdString());
        const TCase* k = catalog.Get_CaseObj(c.rorg, c.func, c.type, c.caseNum);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->CaseId, c.id);
        EXPECT_EQ(k->CaseIdOffset, c.offset);
        EXPECT_EQ(k->CaseIdSize, c.size);
    }
}

// On a real tree every look-up must land on the object whose display entry it reproduces.
TEST(CatalogFiles, LookupsAgreeWithTheDisplayListsOnARealTree)
{
    SKIP_WITHOUT_PUBLISHED_CATALOGS();
    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(shared("eep265.xml")));
    for (std::size_t r = 0; r < catalog.List_Rorg.size(); ++r) {
        const TRorg& rorg = *catalog.List_Rorg[r];
        if (catalog.Get_RorgNum_Index(rorg.Number) != static_cast<int>(r))
            continue; // a later duplicate: the first-parent rule answers with the first
        EXPECT_EQ(catalog.Get_Rorg_Name_Str(rorg.Number), catalog.Rorg_SL.at(static_cast<qsizetype>(r)));
        for (std::size_t f = 0; f < rorg.List_Func.size(); ++f) {
            const TFunc& func = *rorg.List_Func[f];
            if (catalog.Get_FuncNum_Index(rorg.Number, func.Number) != static_cast<int>(f))
                continue;
            EXPECT_EQ(catalog.Get_Func_Name_Str(rorg.Number, func.Number), rorg.Func_SL.at(static_cast<qsizetype>(f)));
            for (std::size_t t = 0; t < func.List_Type.size(); ++t) {
                const TType& type = *func.List_Type[t];
                if (catalog.Get_TypeNum_Index(rorg.Number, func.Number, type.Number) != static_cast<int>(t))
                    continue;
                EXPECT_EQ(catalog.Get_Type_Name_Str(rorg.Number, func.Number, type.Number),
                          func.Type_SL.at(static_cast<qsizetype>(t)));
                for (std::size_t c = 0; c < type.List_Case.size(); ++c) {
                    const auto n = static_cast<std::int32_t>(c);
                    EXPECT_EQ(catalog.Get_CaseObj(rorg.Number, func.Number, type.Number, n), type.List_Case[c].get());
                    EXPECT_EQ(catalog.Get_Case_Name_Str(rorg.Number, func.Number, type.Number, n),
                              type.Case_SL.at(static_cast<qsizetype>(c)));
                    const TCase& k = *type.List_Case[c];
                    for (std::size_t d = 0; d < k.List_DataField.size(); ++d) {
                        const int found = catalog.Get_DataField_Index(rorg.Number, func.Number, type.Number, n,
                                                                      k.List_DataField[d]->Data);
                        // Data names may repeat within a case; the first one is the answer.
                        EXPECT_LE(found, static_cast<int>(d));
                        EXPECT_EQ(k.List_DataField.at(static_cast<std::size_t>(found))->Data,
                                  k.List_DataField[d]->Data);
                    }
                }
            }
        }
    }
}

TEST(CatalogFiles, BundledCatalogHoldsTheCommonProfiles)
{
    TCatalog_EnOcean catalog;
    QString error;
    ASSERT_TRUE(tessel::testing::readCatalog(catalog, bundled(), &error)) << error.toStdString();
    const Counts n = countTree(catalog);
    EXPECT_EQ(n.rorgs, 4u);
    EXPECT_GT(n.datafields, 0u);
    const std::int32_t profiles[][3] = {
        {0xF6, 0x01, 0x01}, {0xF6, 0x02, 0x01}, {0xF6, 0x02, 0x02}, {0xF6, 0x03, 0x01}, {0xF6, 0x10, 0x00},
        {0xD5, 0x00, 0x01}, {0xA5, 0x02, 0x05}, {0xA5, 0x04, 0x01}, {0xA5, 0x06, 0x01}, {0xA5, 0x07, 0x01},
        {0xA5, 0x08, 0x01}, {0xA5, 0x09, 0x04}, {0xA5, 0x10, 0x01}, {0xA5, 0x12, 0x01}, {0xA5, 0x14, 0x01},
        {0xA5, 0x20, 0x01}, {0xD2, 0x01, 0x00}, {0xD2, 0x05, 0x00}, {0xD2, 0x14, 0x00},
    };
    for (const auto& p : profiles) {
        SCOPED_TRACE(catalog.Get_Type_Name_Str(p[0], p[1], p[2]).toStdString() + " " + std::to_string(p[0]) + "-" +
                     std::to_string(p[1]) + "-" + std::to_string(p[2]));
        EXPECT_GE(catalog.Get_TypeNum_Index(p[0], p[1], p[2]), 0);
        const TCase* first = catalog.Get_CaseObj(p[0], p[1], p[2], 0);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->List_DataField.empty());
        EXPECT_FALSE(first->Title.isEmpty());
    }
}

// The value a field allows when its named values are one single value (a Command ID).
std::optional<double> fixedValue(const TDataField& f)
{
    if (f.Enum.size() != 1 || f.Enum.front().isRange())
        return std::nullopt;
    return f.Enum.front().min.number;
}

// The named ranges that carry a measured meaning (raw 0..1000 is -40..60 °C), as the VLD profiles
// give their scales: bounds, scale and unit of each.
std::vector<std::tuple<QString, QString, CatalogSpan, QString>> scaledItems(const TDataField& f)
{
    std::vector<std::tuple<QString, QString, CatalogSpan, QString>> items;
    for (const TEnumItem& item : f.Enum) {
        if (item.scale.present() || !item.unit.isEmpty())
            items.emplace_back(item.min.text, item.max.text, item.scale, item.unit);
    }
    return items;
}

// A condition the published catalog does not give must be spelled by the case's own fixed fields:
// the bits it compares are covered, in order, by fields that allow one value, and their values
// joined are the condition's value (D2-01's "CMD 0xF / ECID 0x01" is 0xF01 over bits 4 to 15).
bool conditionSpelledByFixedFields(const TCase& c)
{
    std::uint64_t value = 0;
    int bit = c.CaseIdOffset;
    while (bit < c.CaseIdOffset + c.CaseIdSize) {
        const auto field = std::find_if(c.List_DataField.begin(), c.List_DataField.end(),
                                        [&](const auto& f) { return f->BitOffs == bit && fixedValue(*f); });
        if (field == c.List_DataField.end())
            return false;
        value = (value << (*field)->BitSize) | static_cast<std::uint64_t>(*fixedValue(**field));
        bit += (*field)->BitSize;
    }
    return bit == c.CaseIdOffset + c.CaseIdSize && value == static_cast<std::uint32_t>(c.CaseId);
}

// The bundled profiles are facts of the public definitions: each TYPE must have the cases of the
// same TYPE of the published catalog (or, where that one refers to another TYPE for its messages, the
// cases of that TYPE), and each case the same identification, data fields, offsets, sizes, fixed
// values, units, ranges and scales. What the bundled catalog adds on purpose:
// - a title for a case the published catalog leaves untitled ("Data telegram", "T21 = 1, NU = 0");
// - a condition for the cases of a D2 TYPE that the published catalog tells apart only by a fixed
//   Command ID, made from that field so the gateway can tell them apart too.
TEST(CatalogFiles, BundledCatalogAgreesWithThePublishedOne)
{
    SKIP_WITHOUT_PUBLISHED_CATALOGS();
    TCatalog_EnOcean ours, published;
    ASSERT_TRUE(ours.Read_Cat_EnOcean_XML(bundled()));
    ASSERT_TRUE(published.Read_Cat_EnOcean_XML(shared("eep-viewer-2020.xml")));
    std::size_t compared = 0;
    for (const auto& rorg : ours.List_Rorg) {
        for (const auto& func : rorg->List_Func) {
            EXPECT_EQ(published.Get_Func_Name_Str(rorg->Number, func->Number),
                      ours.Get_Func_Name_Str(rorg->Number, func->Number));
            for (const auto& type : func->List_Type) {
                const std::string profile =
                    ours.Get_Type_Name_Str(rorg->Number, func->Number, type->Number).toStdString() + " of " +
                    ours.Get_Func_Name_Str(rorg->Number, func->Number).toStdString();
                SCOPED_TRACE(profile);
                const TType* theirType = published.findType(rorg->Number, func->Number, type->Number);
                ASSERT_NE(theirType, nullptr);
                if (const TType* carrier = published.typeCarryingMessages(rorg->Number, func->Number, type->Number))
                    theirType = carrier;
                ASSERT_EQ(type->List_Case.size(), theirType->List_Case.size());
                for (std::size_t c = 0; c < type->List_Case.size(); ++c) {
                    SCOPED_TRACE("case " + std::to_string(c + 1));
                    const TCase& mine = *type->List_Case[c];
                    const TCase& theirs = *theirType->List_Case[c];
                    if (!theirs.Title.isEmpty()) {
                        EXPECT_EQ(mine.Title, theirs.Title);
                    }
                    if (theirs.CaseIdSize != 0 || rorg->Number != 0xD2) {
                        EXPECT_EQ(mine.CaseId, theirs.CaseId);
                        EXPECT_EQ(mine.CaseIdOffset, theirs.CaseIdOffset);
                        EXPECT_EQ(mine.CaseIdSize, theirs.CaseIdSize);
                    } else if (mine.CaseIdSize != 0) {
                        EXPECT_TRUE(conditionSpelledByFixedFields(mine));
                    }
                    EXPECT_EQ(mine.DataField_SL, theirs.DataField_SL);
                    ASSERT_EQ(mine.List_DataField.size(), theirs.List_DataField.size());
                    for (std::size_t d = 0; d < mine.List_DataField.size(); ++d) {
                        const TDataField& a = *mine.List_DataField[d];
                        const TDataField& b = *theirs.List_DataField[d];
                        SCOPED_TRACE(a.Data.toStdString());
                        EXPECT_EQ(a.Shortcut, b.Shortcut);
                        EXPECT_EQ(fixedValue(a), fixedValue(b));
                        EXPECT_EQ(a.Unit, b.Unit);
                        EXPECT_EQ(a.Range, b.Range);
                        EXPECT_EQ(a.Scale, b.Scale);
                        EXPECT_EQ(scaledItems(a), scaledItems(b));
                    }
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 100u);
}

// The gateway tells the cases of a VLD profile apart only by their identification, so every D2 TYPE
// with several cases must give each case one, and no two cases the same.
TEST(CatalogFiles, BundledD2CasesAreToldApart)
{
    TCatalog_EnOcean ours;
    ASSERT_TRUE(ours.Read_Cat_EnOcean_XML(bundled()));
    const TRorg* vld = ours.findRorg(0xD2);
    ASSERT_NE(vld, nullptr);
    std::size_t multiCase = 0;
    for (const auto& func : vld->List_Func) {
        for (const auto& type : func->List_Type) {
            if (type->List_Case.size() < 2)
                continue;
            ++multiCase;
            SCOPED_TRACE(ours.Get_Type_Name_Str(0xD2, func->Number, type->Number).toStdString());
            std::set<std::tuple<int, int, int>> seen;
            for (const auto& c : type->List_Case) {
                EXPECT_GT(c->CaseIdSize, 0) << c->Title.toStdString();
                EXPECT_TRUE(seen.insert({c->CaseIdOffset, c->CaseIdSize, c->CaseId}).second) << c->Title.toStdString();
            }
        }
    }
    // D2-01 (every TYPE) and D2-05.
    EXPECT_GE(multiCase, 28u);
}

} // namespace
