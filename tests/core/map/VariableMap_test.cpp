// The variable map: its rows, the formula from raw to value, the marks for what the catalog lacks,
// every placement warning on a small model, and the CSV and JSON forms.
#include "QtPrinters.h"

#include "catalog/UEnOcean_Catalog.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "map/MapText.h"
#include "map/VariableMap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;

namespace {

const TCatalog_EnOcean& catalog()
{
    static const TCatalog_EnOcean loaded = [] {
        TCatalog_EnOcean c;
        if (!c.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/map/eep.xml")))
            ADD_FAILURE() << "the map catalog did not load";
        return c;
    }();
    return loaded;
}

const LanguageTable& english()
{
    static const LanguageTable table;
    return table;
}

struct Var
{
    int rorg, func, type, caseIndex;
    const char* data;
    int bitOffs, bitSize, position, bitStart;
};

// Devices given by ID, each with its variables; a variable's profile gets an entry of its own
// the first time it is named, as the access window adds them.
struct Model
{
    TDeviceList devices;

    Model& device(const char* id, const std::vector<Var>& vars = {}, int secureType = 0)
    {
        auto d = std::make_unique<TDevice_EnOcean>();
        d->Id = QString::fromLatin1(id);
        d->Secure_Type = secureType;
        for (const Var& v : vars) {
            int e = findUniEntry(*d, v.rorg, v.func, v.type);
            if (e < 0) {
                auto entry = std::make_unique<TRorFunTyp>();
                entry->RorgNum = v.rorg;
                entry->FuncNum = v.func;
                entry->TypeNum = v.type;
                d->UnidirectionalList.push_back(std::move(entry));
                e = static_cast<int>(d->UnidirectionalList.size()) - 1;
            }
            auto var = std::make_unique<TVarEnOcean>();
            *var = TVarEnOcean{QString::fromUtf8(v.data), v.bitOffs, v.bitSize, v.position, v.bitStart, v.caseIndex};
            d->UnidirectionalList[static_cast<std::size_t>(e)]->VariableList.push_back(std::move(var));
        }
        devices.push_back(std::move(d));
        return *this;
    }

    VariableMap map() const { return buildVariableMap(devices, catalog()); }
};

const Var temperature{0xA5, 0x02, 0x05, 0, "Temperature", 16, 8, 0, 0};
const Var humidity{0xA5, 0x04, 0x01, 0, "Humidity", 8, 8, 1, 0};

Var at(Var v, int position, int bitStart)
{
    v.position = position;
    v.bitStart = bitStart;
    return v;
}

QString cell(const MapRow& row, MapColumn column)
{
    return mapCell(row, column, english());
}

struct Expected
{
    MapWarning::Kind kind;
    int row;
    int otherRow;
};

void expectWarnings(const VariableMap& map, std::initializer_list<Expected> expected)
{
    ASSERT_EQ(map.warnings.size(), expected.size());
    std::size_t i = 0;
    for (const Expected& e : expected) {
        const MapWarning& w = map.warnings[i++];
        EXPECT_EQ(w.kind, e.kind) << "warning " << i;
        EXPECT_EQ(w.row, e.row) << "warning " << i;
        EXPECT_EQ(w.otherRow, e.otherRow) << "warning " << i;
    }
}

} // namespace

TEST(VariableMap, RowsFollowDevicesEntriesAndVariablesWithTheirCatalogFacts)
{
    Model m;
    m.device("0x01A2B3C4", {temperature, humidity, at(temperature, 5, 0)}, 1).device("418", {at(humidity, 2, 0)});
    // Smart-acknowledge profiles are not exposed, so they are not mapped.
    auto sa = std::make_unique<TRorFunTyp>();
    sa->RorgNum = 0xA5;
    sa->VariableList.push_back(std::make_unique<TVarEnOcean>());
    m.devices[1]->SmartACKList.push_back(std::move(sa));

    const VariableMap map = m.map();
    ASSERT_EQ(map.rows.size(), 4u);
    const MapRow& first = map.rows[0];
    EXPECT_EQ(cell(first, MapColumn::Id), QStringLiteral("0x01A2B3C4"));
    EXPECT_EQ(cell(first, MapColumn::IdDecimal), QStringLiteral("27440068"));
    EXPECT_EQ(cell(first, MapColumn::Security), QStringLiteral("Secure Pre Shared Key"));
    EXPECT_EQ(cell(first, MapColumn::Eep), QStringLiteral("A5-02-05"));
    EXPECT_EQ(cell(first, MapColumn::Rorg), QStringLiteral("0xA5 : 4BS"));
    EXPECT_EQ(cell(first, MapColumn::Func), QStringLiteral("0x02 : Temperature"));
    EXPECT_EQ(cell(first, MapColumn::Type), QStringLiteral("0x05 : 0 to 40"));
    EXPECT_EQ(cell(first, MapColumn::Case), QStringLiteral("1"));
    EXPECT_EQ(cell(first, MapColumn::CaseTitle), QStringLiteral("Data"));
    EXPECT_EQ(cell(first, MapColumn::Shortcut), QStringLiteral("TMP"));
    EXPECT_EQ(cell(first, MapColumn::Unit), QStringLiteral("°C"));
    EXPECT_EQ(cell(first, MapColumn::Missing), QString());
    // Entries group the variables, so the second temperature comes before the humidity.
    EXPECT_EQ(map.rows[1].position, 5);
    EXPECT_EQ(map.rows[1].variable, 1);
    EXPECT_EQ(map.rows[2].data, QStringLiteral("Humidity"));
    EXPECT_EQ(map.rows[2].entry, 1);
    EXPECT_EQ(cell(map.rows[3], MapColumn::Id), QStringLiteral("0x000001A2"));
    EXPECT_EQ(map.rows[3].device, 1);
    EXPECT_EQ(cell(map.rows[3], MapColumn::FirstBit), QStringLiteral("16"));
    EXPECT_TRUE(map.warnings.empty());
}

TEST(VariableMap, FormulaReadsRisingAndFallingRangesAndNeverDividesByZeroWidth)
{
    const struct
    {
        const char* data;
        int func, type;
        const char* formula;
        double raw, value;
    } cases[] = {
        // Rising: 0..250 is 0..100 %.
        {"Humidity", 0x04, 0x01, "value = 0 + raw * 100 / 250", 125, 50},
        // Falling: 255..0 is 0..+40 °C, so 255 is 0 and 0 is 40.
        {"Temperature", 0x02, 0x05, "value = 0 + (raw - 255) * -40 / 255", 0, 40},
        {"Temperature", 0x02, 0x05, "value = 0 + (raw - 255) * -40 / 255", 255, 0},
    };
    for (const auto& c : cases) {
        Model m;
        m.device("1", {{0xA5, c.func, c.type, 0, c.data, 0, 8, 0, 0}});
        const MapRow row = m.map().rows.at(0);
        EXPECT_EQ(cell(row, MapColumn::Formula), QLatin1String(c.formula)) << c.data;
        const std::optional<LinearScale> linear = linearScale(row.range, row.scale);
        ASSERT_TRUE(linear) << c.data;
        EXPECT_DOUBLE_EQ(linear->value(c.raw), c.value) << c.data;
    }

    // 5..5: the range is shown, the formula says why there is none.
    Model m;
    m.device("1", {{0xA5, 0x04, 0x01, 0, "Fixed", 16, 8, 0, 0}, {0xA5, 0x04, 0x01, 0, "Divided", 24, 4, 1, 0}});
    const VariableMap map = m.map();
    EXPECT_EQ(cell(map.rows[0], MapColumn::RawMin), QStringLiteral("5"));
    EXPECT_EQ(cell(map.rows[0], MapColumn::RawMax), QStringLiteral("5"));
    EXPECT_FALSE(linearScale(map.rows[0].range, map.rows[0].scale));
    EXPECT_EQ(cell(map.rows[0], MapColumn::Formula), QStringLiteral("raw range of zero width: no formula"));
    // Bounds that are words are shown as written, with no formula.
    EXPECT_EQ(cell(map.rows[1], MapColumn::ScaleMax), QStringLiteral("4095 (409,5)"));
    EXPECT_EQ(cell(map.rows[1], MapColumn::Formula), QString());
}

// Whole numbers are written without Qt's formatting; every number must read as Qt writes it.
TEST(VariableMap, NumbersReadAsQtWritesThem)
{
    const double values[] = {
        1,    -1,    40,   255, -40,  4095,  100000, 1e6,  1200000,    1e14,   -1e14,        999999999999999,
        1e15, -1e15, 1e16, 0.5, -0.5, 409.5, 0.1,    1e-5, 123456.789, 2.5e20, 4294967295.0, -2147483648.0};
    for (const double v : values)
        EXPECT_EQ(mapNumber(v), QString::number(v, 'g', 15)) << v;
    EXPECT_EQ(mapNumber(0.0), QStringLiteral("0"));
    EXPECT_EQ(mapNumber(-0.0), QStringLiteral("0"));
}

TEST(VariableMap, NamedValuesAreListedInTheirRow)
{
    Model m;
    m.device("1", {{0xF6, 0x02, 0x01, 0, "Rocker 1st action", 0, 3, 0, 0}});
    const MapRow row = m.map().rows.at(0);
    EXPECT_EQ(row.items.size(), 3u);
    EXPECT_EQ(cell(row, MapColumn::Enum), QStringLiteral("0 = A on; 1 = A off; 2..7 = other, \"quoted\""));
    EXPECT_EQ(cell(row, MapColumn::Formula), QString());
    EXPECT_EQ(cell(row, MapColumn::CaseTitle), QStringLiteral("Pressed"));
}

TEST(VariableMap, WhatTheCatalogLacksIsMarkedAndTheRowKept)
{
    Model m;
    m.device("1", {
                      {0xA5, 0x02, 0x09, 0, "Temperature", 16, 8, 0, 0}, // no such TYPE
                      {0xA5, 0x02, 0x05, 3, "Temperature", 16, 8, 1, 0}, // no fourth case
                      {0xA5, 0x02, 0x05, 0, "temperature", 16, 8, 2, 0}, // Data differs in case
                  });
    const VariableMap map = m.map();
    ASSERT_EQ(map.rows.size(), 3u);
    const struct
    {
        CatalogGap gap;
        const char* mark;
        bool leftOut;
    } expected[] = {{CatalogGap::Profile, "profile not in the catalog", true},
                    {CatalogGap::Case, "case not in the catalog", true},
                    {CatalogGap::Field, "data field not in the catalog", false}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(map.rows[i].gap, expected[i].gap) << i;
        EXPECT_EQ(cell(map.rows[i], MapColumn::Missing), QLatin1String(expected[i].mark)) << i;
        EXPECT_EQ(map.rows[i].leftOut, expected[i].leftOut) << i;
        // What the model knows is still there.
        EXPECT_EQ(cell(map.rows[i], MapColumn::BitSize), QStringLiteral("8")) << i;
        EXPECT_EQ(cell(map.rows[i], MapColumn::Position), QString::number(i)) << i;
    }
    EXPECT_EQ(cell(map.rows[0], MapColumn::Rorg), QStringLiteral("0xA5 : 4BS"));
    EXPECT_EQ(cell(map.rows[0], MapColumn::Type), QStringLiteral("0x09"));
    EXPECT_EQ(cell(map.rows[2], MapColumn::CaseTitle), QStringLiteral("Data"));
    expectWarnings(map, {{MapWarning::Kind::LeftOut, 0, -1}, {MapWarning::Kind::LeftOut, 1, -1}});
}

TEST(VariableMap, PlacementWarningsNameBothVariables)
{
    const Var rocker{0xF6, 0x02, 0x01, 0, "Rocker 1st action", 0, 3, 0, 0};
    const struct
    {
        const char* name;
        std::vector<Var> vars;
        std::vector<Expected> expected;
    } cases[] = {
        {"side by side in one byte", {at(rocker, 3, 0), at(rocker, 3, 3)}, {}},
        {"same Position and Bit Start",
         {at(temperature, 3, 2), at(humidity, 3, 2)},
         {{MapWarning::Kind::SamePlace, 0, 1}}},
        {"same place, no bits",
         {at({0xA5, 2, 5, 0, "Temperature", 0, 0, 0, 0}, 4, 1), at(rocker, 4, 1)},
         {{MapWarning::Kind::SamePlace, 0, 1}}},
        {"a byte runs into the next Position",
         {at(temperature, 3, 4), at(rocker, 4, 3)},
         {{MapWarning::Kind::Overlap, 0, 1}}},
        {"ends where the next begins", {at(temperature, 3, 4), at(rocker, 4, 4)}, {}},
        {"later in the list, earlier in the telegram",
         {at(rocker, 10, 0), at(humidity, 9, 7)},
         {{MapWarning::Kind::Overlap, 0, 1}}},
        {"three on one byte",
         {at(humidity, 0, 0), at(humidity, 0, 0), at(rocker, 0, 5)},
         {{MapWarning::Kind::SamePlace, 0, 1}, {MapWarning::Kind::Overlap, 0, 2}, {MapWarning::Kind::Overlap, 1, 2}}},
        {"below 0", {at(rocker, -1, 0), at(rocker, 0, 0)}, {{MapWarning::Kind::NegativePosition, 0, -1}}},
        {"below 0 into Position 0",
         {at(humidity, -1, 1), at(rocker, 0, 0)},
         {{MapWarning::Kind::NegativePosition, 0, -1}, {MapWarning::Kind::Overlap, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        auto d = std::make_unique<TDevice_EnOcean>();
        m.device("1");
        // Each variable in an entry of its own keeps the list order the rows are numbered in.
        for (const Var& v : c.vars) {
            auto entry = std::make_unique<TRorFunTyp>();
            entry->RorgNum = v.rorg;
            entry->FuncNum = v.func;
            entry->TypeNum = v.type;
            entry->VariableList.push_back(std::make_unique<TVarEnOcean>(
                TVarEnOcean{QString::fromUtf8(v.data), v.bitOffs, v.bitSize, v.position, v.bitStart, v.caseIndex}));
            m.devices[0]->UnidirectionalList.push_back(std::move(entry));
        }
        const VariableMap map = m.map();
        ASSERT_EQ(map.warnings.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(map.warnings[i].kind, c.expected[i].kind) << i;
            EXPECT_EQ(map.warnings[i].row, c.expected[i].row) << i;
            EXPECT_EQ(map.warnings[i].otherRow, c.expected[i].otherRow) << i;
        }
    }
}

// What the variable dialog says before OK must be what the map says after it.
TEST(VariableMap, PlannedPlaceMeetsTheRowsTheMapWouldWarnOf)
{
    // Rows: 8 bits at Position 2, 3 bits at Position 4 Bit Start 0, 1 bit at Position 4 Bit Start 5.
    VariableMap map;
    for (const auto& [position, bitStart, bitSize] : {std::tuple{2, 0, 8}, {4, 0, 3}, {4, 5, 1}}) {
        MapRow row;
        row.position = position;
        row.bitStart = bitStart;
        row.bitSize = bitSize;
        map.rows.push_back(row);
    }
    using K = MapWarning::Kind;
    const struct
    {
        const char* name;
        PlannedPlace planned;
        std::vector<std::pair<K, int>> clashes;
        int nextFree;
    } cases[] = {
        {"free bits between two", {4, 3, 2, -1}, {}, 5},
        {"one bit too many", {4, 3, 3, -1}, {{K::Overlap, 2}}, 5},
        {"same place", {4, 0, 1, -1}, {{K::SamePlace, 1}}, 5},
        {"three bytes over two rows", {1, 4, 24, -1}, {{K::Overlap, 0}, {K::Overlap, 1}}, 5},
        {"starting inside a byte", {2, 7, 1, -1}, {{K::Overlap, 0}}, 4},
        {"the variable being changed is not in its own way", {4, 0, 3, 1}, {}, 5},
        {"the last one changed frees its place", {4, 5, 1, 2}, {}, 4},
        {"a Bit Start past the end fits the Position before", {4, 7, 1, -1}, {}, 4},
        {"after all", {9, 0, 8, -1}, {}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<K, int>> found;
        for (const MapWarning& w : placeClashes(map, c.planned))
            found.emplace_back(w.kind, w.row);
        EXPECT_EQ(found, c.clashes);
        EXPECT_EQ(nextFreePosition(map, c.planned), c.nextFree);
    }
    EXPECT_EQ(nextFreePosition(VariableMap{}, {}), 0) << "an empty map starts at 0";

    // The sentences: the Position text first, then each row met.
    const struct
    {
        const char* text;
        int bitStart;
        std::vector<std::pair<int, int>> notes; // text, other row
    } texts[] = {
        {"", 0, {}},
        {"4", 0, {{TextId::PlaceSamePlace, 1}}},
        {"0x4", 5, {{TextId::PlaceSamePlace, 2}}},
        {"2", 4, {{TextId::PlaceSharesBits, 0}}},
        {"5", 0, {}},
        {"4.5", 0, {{TextId::PositionNotWholeNumber, -1}}},
        {"four", 0, {{TextId::PositionNotWholeNumber, -1}}},
        {"4 ", 0, {{TextId::PositionNotWholeNumber, -1}}},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        std::vector<std::pair<int, int>> notes;
        for (const PlaceNote& n : placeNotes(map, QString::fromUtf8(t.text), t.bitStart, 1, -1))
            notes.emplace_back(n.textIndex, n.otherRow);
        EXPECT_EQ(notes, t.notes);
    }
}

TEST(VariableMap, WarningsAreCountedByKind)
{
    using K = MapWarning::Kind;
    VariableMap map;
    for (const K kind :
         {K::Overlap, K::SameId, K::Overlap, K::LeftOut, K::SamePlace, K::NegativePosition, K::LeftOut, K::LeftOut})
        map.warnings.push_back({kind, 0, 1, -1, -1});
    const MapWarningCounts counts = countWarnings(map);
    EXPECT_EQ(counts, (MapWarningCounts{1, 2, 1, 3, 1}));
    EXPECT_EQ(counts.total(), 8);
    EXPECT_EQ(countWarnings(VariableMap{}).total(), 0);
}

TEST(VariableMap, WarningTextsNameTheVariablesAndDevices)
{
    Model m;
    m.device("0x01A2B3C4", {at(temperature, 3, 2)}).device("27440068", {at(humidity, 3, 2)}).device("0x1A2");
    m.device("418").device("4294967296").device("junk").device("junk");
    const VariableMap map = m.map();
    // The same ID as the image holds it: hexadecimal and decimal alike; a text that is no device ID
    // is not compared.
    ASSERT_EQ(map.warnings.size(), 3u);
    EXPECT_EQ(map.warnings[0].kind, MapWarning::Kind::SameId);
    EXPECT_EQ(warningText(map, map.warnings[0], english()),
              QStringLiteral("Warning! Devices 1 (0x01A2B3C4) and 2 (27440068) have the same ID 0x01A2B3C4."));
    EXPECT_EQ(map.warnings[0].row, 0);
    EXPECT_EQ(map.warnings[0].otherRow, 1);
    EXPECT_EQ(map.warnings[1].kind, MapWarning::Kind::SameId);
    EXPECT_EQ(map.warnings[1].device, 2);
    EXPECT_EQ(map.warnings[1].otherDevice, 3);
    EXPECT_EQ(map.warnings[1].row, -1);
    EXPECT_EQ(warningText(map, map.warnings[2], english()),
              QStringLiteral("Warning! 0x01A2B3C4 A5-02-05 \"Temperature\" (Position 3, Bit Start 2) and 0x01A2B3C4 "
                             "A5-04-01 \"Humidity\" (Position 3, Bit Start 2) start at the same Position and Bit "
                             "Start."));
}

TEST(VariableMap, CsvIsOneHeaderRowAndQuotedFields)
{
    Model m;
    m.device("1", {{0xF6, 0x02, 0x01, 0, "Rocker 1st action", 0, 3, 0, 0}, at(temperature, 1, 0)});
    const QByteArray csv = mapCsv(m.map(), english());
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = csv.mid(3).split('\n');
    ASSERT_EQ(lines.size(), 4); // header, two rows, and the empty text after the last line end
    EXPECT_TRUE(lines[0].startsWith("ID,ID (decimal),Security,EEP,RORG,FUNC,TYPE,Case,Case title,Data,"));
    EXPECT_TRUE(lines[0].endsWith("Formula,Enum,Missing in catalog\r"));
    // A comma or a quote puts the field in quotes, with its quotes doubled.
    EXPECT_TRUE(lines[1].contains(",\"0 = A on; 1 = A off; 2..7 = other, \"\"quoted\"\"\","));
    EXPECT_TRUE(lines[2].contains(",°C,255,0,0,+40,value = 0 + (raw - 255) * -40 / 255,,"));
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST(VariableMap, CsvOfAFullConfigurationHoldsEveryRowOnceInOrder)
{
    // Many devices sharing their profiles and fields: the whole must read as the cells do, one row
    // after the other, quoting and non-ASCII units included.
    Model m;
    int position = 0;
    for (int d = 0; d < 150; ++d) {
        std::vector<Var> vars;
        for (int v = 0; v < 5; ++v) {
            vars.push_back(at(temperature, position++, 0));
            vars.push_back({0xF6, 0x02, 0x01, 0, "Rocker 1st action", 0, 3, position++, 0});
        }
        m.device(QByteArray::number(0x01800000 + d).constData(), vars);
    }
    const VariableMap map = m.map();
    ASSERT_EQ(map.rows.size(), 1500u);

    const auto field = [](const QString& text) {
        if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
            return text;
        return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    };
    QString expected;
    for (int c = 0; c < MapColumnCount; ++c)
        expected += (c > 0 ? QStringLiteral(",") : QString()) + field(english()[TextId::MapFirstColumn + c]);
    expected += QStringLiteral("\r\n");
    for (const MapRow& row : map.rows) {
        for (int c = 0; c < MapColumnCount; ++c)
            expected += (c > 0 ? QStringLiteral(",") : QString()) + field(cell(row, static_cast<MapColumn>(c)));
        expected += QStringLiteral("\r\n");
    }
    const QByteArray csv = mapCsv(map, english());
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(csv.mid(3) == expected.toUtf8());
    EXPECT_EQ(csv.count("\r\n"), 1501);
}

TEST(VariableMap, JsonKeepsNumbersAndWarningKinds)
{
    Model m;
    m.device("0x10", {at(temperature, -2, 0)});
    const QJsonObject json = QJsonDocument::fromJson(mapJson(m.map(), english())).object();
    const QJsonObject row = json[QStringLiteral("rows")].toArray().at(0).toObject();
    EXPECT_EQ(row[QStringLiteral("id_decimal")].toInt(), 16);
    EXPECT_EQ(row[QStringLiteral("position")].toInt(), -2);
    EXPECT_EQ(row[QStringLiteral("first_bit")].toInt(), -16);
    EXPECT_EQ(row[QStringLiteral("range")].toObject()[QStringLiteral("min")].toDouble(), 255);
    EXPECT_EQ(row[QStringLiteral("unit")].toString(), QStringLiteral("°C"));
    EXPECT_TRUE(row[QStringLiteral("missing")].isNull());
    const QJsonObject warning = json[QStringLiteral("warnings")].toArray().at(0).toObject();
    EXPECT_EQ(warning[QStringLiteral("kind")].toString(), QStringLiteral("negative_position"));
    EXPECT_EQ(warning[QStringLiteral("rows")].toArray(), QJsonArray{0});
}

TEST(VariableMap, ATwiceNamedFieldShowsTheFactsOfTheOneAtItsBits)
{
    // The light sensor's case names two fields Illumination: ILL2 at bit 8 (300 to 30000 lx) and
    // ILL1 at bit 16 (600 to 60000 lx).
    TCatalog_EnOcean shipped;
    ASSERT_TRUE(shipped.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml")));
    Model m;
    m.device("0x0180A1B2", {{0xA5, 0x06, 0x01, 0, "Illumination", 16, 8, 0, 0}});
    const VariableMap map = buildVariableMap(m.devices, shipped);
    ASSERT_EQ(map.rows.size(), 1u);
    EXPECT_EQ(cell(map.rows[0], MapColumn::Shortcut), QStringLiteral("ILL1"));
    EXPECT_EQ(cell(map.rows[0], MapColumn::ScaleMax), QStringLiteral("60000"));
}
