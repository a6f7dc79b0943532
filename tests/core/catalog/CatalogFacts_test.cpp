// What the catalog keeps beside the Parts' fields: unit, raw range, scale and named values, on a
// small catalog with the real catalogs' quirks, on the bundled catalog and on the public ones.
#include "QtPrinters.h"

#include "catalog/UEnOcean_Catalog.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

using namespace tessel;

namespace {

const TDataField* field(const TCatalog_EnOcean& catalog, int rorg, int func, int type, const char* data)
{
    const TCase* c = catalog.Get_CaseObj(rorg, func, type, 0);
    if (!c)
        return nullptr;
    for (const auto& f : c->List_DataField) {
        if (f->Data == QLatin1String(data))
            return f.get();
    }
    return nullptr;
}

struct FieldCounts
{
    int fields = 0, units = 0, numericRanges = 0, numericScales = 0, enums = 0, items = 0;
};

FieldCounts count(const TCatalog_EnOcean& catalog)
{
    FieldCounts n;
    for (const auto& r : catalog.List_Rorg)
        for (const auto& f : r->List_Func)
            for (const auto& t : f->List_Type)
                for (const auto& c : t->List_Case)
                    for (const auto& d : c->List_DataField) {
                        ++n.fields;
                        n.units += d->Unit.isEmpty() ? 0 : 1;
                        n.numericRanges += d->Range.numeric() ? 1 : 0;
                        n.numericScales += d->Scale.numeric() ? 1 : 0;
                        n.enums += d->Enum.empty() ? 0 : 1;
                        n.items += static_cast<int>(d->Enum.size());
                    }
    return n;
}

} // namespace

TEST(CatalogFacts, BoundsReadAsNumbersOnlyWhenTheyAreOne)
{
    const struct
    {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"0", 0.0},
        {"+40", 40.0},
        {"-40", -40.0},
        {"255", 255.0},
        {"0xFFF", 4095.0},
        {"$FF", 255.0},
        {"5.0", 5.0},
        {"+41.2", 41.2},
        {"-0.5", -0.5},
        {"  12 ", 12.0},
        {"4294967295", 4294967295.0},
        {"DIV", std::nullopt},
        {"4095 (409,5)", std::nullopt},
        {"100 or 255", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"\t12\r\n", 12.0}, // every code of 32 or below is trimmed
        {"\x01+7.25\x1f", 7.25},
        {"1 2", std::nullopt},
        {"0x1.5", std::nullopt},
        {"1.5\xC2\xA0", std::nullopt},      // a no-break space is no blank to trim here
        {"\xD9\xA1\xD9\xA2", std::nullopt}, // digits of another script
        {"\xC2\xB2.5", std::nullopt},       // a superscript two is no digit either
        // Longer than any short buffer a reader may keep for the digits; rounded as the compiler rounds.
        {"-0.000000000000000000000000000000000000000000000000000000000000000000000000000025",
         -0.000000000000000000000000000000000000000000000000000000000000000000000000000025},
        {"123456789012345678901234567890123456789012345678901234567890123456789.5",
         123456789012345678901234567890123456789012345678901234567890123456789.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

// A text reads as its words on one line, however the catalog spaces or marks it up.
TEST(CatalogFacts, TextsReadAsSingleSpacedWords)
{
    const struct
    {
        const char* unit;
        const char* words;
    } cases[] = {
        {"<unit>%</unit>", "%"},
        {"<unit>degrees Celsius</unit>", "degrees Celsius"},
        {"<unit> m/s </unit>", "m/s"},
        {"<unit>lux  per\tsquare\r\nmetre</unit>", "lux per square metre"},
        {"<unit>\xC2\xB0"
         "C\xC2\xA0</unit>",
         "\xC2\xB0"
         "C"}, // a no-break space is a blank too
        {"<unit>a<br/>b</unit>", "a b"},
        {"<unit><![CDATA[ W ]]></unit>", "W"},
        {"<unit></unit>", ""},
        {"<unit> </unit>", ""},
        {"<unit>\xC2\xB0"
         "C per  m\xC2\xB2</unit>",
         "\xC2\xB0"
         "C per m\xC2\xB2"},
        {"<unit>\xC2\xB5mol\xE2\x80\x83per\xE3\x80\x80mol</unit>", "\xC2\xB5mol per mol"}, // em and ideographic spaces
        {"<unit>\n\xC2\xB5g</unit>", "\xC2\xB5g"},
        {"<unit>k\xC2\xB7h</unit>", "k\xC2\xB7h"}, // a middle dot is no blank
        {"<unit>a<!-- c -->b</unit>", "ab"},
        {"<unit>a <b>  b </b> c</unit>", "a b c"},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        const QByteArray xml = QByteArray("<datafield>") + c.unit + "</datafield>";
        ASSERT_TRUE(doc.load_string(xml.constData(), pugi::parse_default | pugi::parse_comments)) << c.unit;
        EXPECT_EQ(readDataFieldFacts(doc.child("datafield")).unit, QString::fromUtf8(c.words)) << c.unit;
    }
}

// Each fact takes the first element of its name, wherever the others stand; comments and other
// elements between them change nothing. The named values are the exception: the Alliance's catalogs
// give some fields one `enum` per value, so every `enum` counts, in order.
TEST(CatalogFacts, EachFactTakesTheFirstElementOfItsName)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<datafield><!-- c --><unit>V</unit><unit>A</unit>"
        "<range><max>10</max><!-- c --><min>1</min><min>2</min></range><range><min>5</min><max>6</max></range>"
        "<scale><min>0x10</min><max>$20</max><max>99</max></scale>"
        "<enum>"
        "<item><value>1</value><value>2</value><description>one</description><description>uno</description></item>"
        "<!-- c --><note>x</note>"
        "<item><min>3</min><max>4</max><min>5</min><description>three<br/>to four</description></item>"
        "<item><min>7</min><value>6</value><description>six</description></item>"
        "<item/></enum>"
        "<enum><item><value>9</value></item></enum></datafield>",
        pugi::parse_default | pugi::parse_comments));
    const DataFieldFacts facts = readDataFieldFacts(doc.child("datafield"));

    EXPECT_EQ(facts.unit, QStringLiteral("V"));
    EXPECT_EQ(facts.range.min.text, QStringLiteral("1"));
    EXPECT_EQ(facts.range.max.number, 10.0);
    EXPECT_EQ(facts.scale.min.number, 16.0);
    EXPECT_EQ(facts.scale.max.number, 32.0);
    const struct
    {
        const char* min;
        const char* max;
        const char* description;
    } items[] = {{"1", "1", "one"}, {"3", "4", "three to four"}, {"6", "6", "six"}, {"", "", ""}, {"9", "9", ""}};
    ASSERT_EQ(facts.items.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(facts.items[i].min.text, QLatin1String(items[i].min));
        EXPECT_EQ(facts.items[i].max.text, QLatin1String(items[i].max));
        EXPECT_EQ(facts.items[i].description, QLatin1String(items[i].description));
    }
}

// A catalog writes the same bounds over and over; every one must still read as its own text, also
// where texts differ only a little, where the same words come with mark-up, and past the first
// hundreds of different texts.
TEST(CatalogFacts, RepeatedBoundsReadAsTheirOwnTexts)
{
    struct Expected
    {
        QByteArray xml; // inner XML of <value>
        QString text;
        std::optional<double> number;
    };
    std::vector<Expected> expected = {
        {"1", QStringLiteral("1"), 1.0},
        {"10", QStringLiteral("10"), 10.0},
        {"01", QStringLiteral("01"), 1.0},
        {" 1", QStringLiteral("1"), 1.0},
        {"1 ", QStringLiteral("1"), 1.0},
        {"0x1", QStringLiteral("0x1"), 1.0},
        {"<![CDATA[1]]>", QStringLiteral("1"), 1.0},
        {"1<b/>0", QStringLiteral("1 0"), std::nullopt},
        {"1<!-- c -->0", QStringLiteral("10"), 10.0},
        {"", QString(), std::nullopt},
        {"\xC2\xA0"
         "1",
         QStringLiteral("1"), 1.0},
    };
    for (int i = 0; i < 300; ++i)
        expected.push_back({QByteArray::number(i * 7), QString::number(i * 7), i * 7.0});
    const std::size_t distinct = expected.size();
    for (std::size_t i = 0; i < distinct; ++i) // each again, after all the others
        expected.push_back(expected[i]);

    QByteArray xml = "<datafield><enum>";
    for (const Expected& e : expected)
        xml += "<item><value>" + e.xml + "</value></item>";
    xml += "</enum></datafield>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.constData(), pugi::parse_default | pugi::parse_comments));
    const DataFieldFacts facts = readDataFieldFacts(doc.child("datafield"));

    ASSERT_EQ(facts.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].xml.toStdString());
        EXPECT_EQ(facts.items[i].min.text, expected[i].text);
        EXPECT_EQ(facts.items[i].min.number, expected[i].number);
        EXPECT_EQ(facts.items[i].max, facts.items[i].min);
    }
}

TEST(CatalogFacts, FieldsKeepUnitRangeScaleAndNamedValues)
{
    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/map/eep.xml")));

    const TDataField* temperature = field(catalog, 0xA5, 0x02, 0x05, "Temperature");
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->Unit, QStringLiteral("°C"));
    EXPECT_EQ(temperature->Range.min.text, QStringLiteral("255"));
    EXPECT_EQ(temperature->Range.max.number, 0.0);
    EXPECT_EQ(temperature->Scale.max.text, QStringLiteral("+40"));
    EXPECT_EQ(temperature->Scale.max.number, 40.0);
    EXPECT_TRUE(temperature->Enum.empty());
    // The Parts' fields are read as before.
    EXPECT_EQ(temperature->Description, QStringLiteral("Temperature (linear)"));
    EXPECT_EQ(temperature->displayText(), QStringLiteral("Temperature : 16, 8"));

    // Bounds that are no numbers keep their words; a unit of blanks is no unit.
    const TDataField* divided = field(catalog, 0xA5, 0x04, 0x01, "Divided");
    ASSERT_NE(divided, nullptr);
    EXPECT_EQ(divided->Range.max.number, 15.0);
    EXPECT_EQ(divided->Scale.min.text, QStringLiteral("DIV"));
    EXPECT_FALSE(divided->Scale.min.number);
    EXPECT_EQ(divided->Scale.max.text, QStringLiteral("4095 (409,5)"));
    EXPECT_FALSE(divided->Scale.numeric());
    EXPECT_TRUE(divided->Unit.isEmpty());

    // Named values: single values and a range, mark-up read as words.
    const TDataField* rocker = field(catalog, 0xF6, 0x02, 0x01, "Rocker 1st action");
    ASSERT_NE(rocker, nullptr);
    ASSERT_EQ(rocker->Enum.size(), 3u);
    EXPECT_FALSE(rocker->Enum[0].isRange());
    EXPECT_EQ(rocker->Enum[0].min.text, QStringLiteral("0"));
    EXPECT_EQ(rocker->Enum[0].description, QStringLiteral("A on"));
    EXPECT_EQ(rocker->Enum[1].description, QStringLiteral("A off"));
    EXPECT_TRUE(rocker->Enum[2].isRange());
    EXPECT_EQ(rocker->Enum[2].min.number, 2.0);
    EXPECT_EQ(rocker->Enum[2].max.number, 7.0);
    EXPECT_FALSE(rocker->Range.present());
}

TEST(CatalogFacts, BundledCatalogCarriesTheFactsOfItsProfiles)
{
    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml")));
    const FieldCounts n = count(catalog);
    EXPECT_GT(n.units, 100);
    EXPECT_GT(n.numericScales, 100);
    EXPECT_GT(n.enums, 200);

    // A5-02-05: 255 is 0 °C, 0 is +40 °C.
    const TDataField* t = field(catalog, 0xA5, 0x02, 0x05, "Temperature");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Unit, QStringLiteral("°C"));
    EXPECT_EQ(t->Range.min.number, 255.0);
    EXPECT_EQ(t->Range.max.number, 0.0);
    EXPECT_EQ(t->Scale.min.number, 0.0);
    EXPECT_EQ(t->Scale.max.number, 40.0);
}

TEST(CatalogFacts, PublicCatalogsLoadTheirScalesUnitsAndNamedValues)
{
    const QString folder = QStringLiteral(TESSEL_SHARED_EEP);
    if (!QFileInfo::exists(folder + QStringLiteral("/eep265.xml")))
        GTEST_SKIP() << "the published catalogs are not at " TESSEL_SHARED_EEP;
    // Each file's own count of fields with unit, numeric range and scale, and named values, as the
    // reader keeps them (reserved fields and failed cases left out).
    const struct
    {
        const char* file;
        int minUnits, minScales, minEnums;
    } files[] = {{"eep265.xml", 250, 250, 800}, {"eep-viewer-2020.xml", 350, 350, 1300}};
    for (const auto& f : files) {
        TCatalog_EnOcean catalog;
        catalog.Read_Cat_EnOcean_XML(folder + u'/' + QLatin1String(f.file));
        ASSERT_FALSE(catalog.List_Rorg.empty()) << f.file;
        const FieldCounts n = count(catalog);
        EXPECT_GE(n.units, f.minUnits) << f.file;
        EXPECT_GE(n.numericScales, f.minScales) << f.file;
        EXPECT_GE(n.enums, f.minEnums) << f.file;
        EXPECT_GT(n.items, n.enums) << f.file;
    }
}
