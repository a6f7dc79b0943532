// The catalog reader's result and append rules, and the nine look-ups, on small catalogs.
#include "QtPrinters.h"
#include "support/Results.h"

#include "catalog/UEnOcean_Catalog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace tessel;

namespace {

struct Loaded
{
    std::unique_ptr<TCatalog_EnOcean> catalog = std::make_unique<TCatalog_EnOcean>();
    bool result = false;
    QString error;

    const TRorg& rorg(std::size_t i = 0) const { return *catalog->List_Rorg.at(i); }
};

Loaded readFile(const QString& path)
{
    Loaded l;
    l.result = tessel::testing::readCatalog(*l.catalog, path, &l.error);
    return l;
}

Loaded readXml(const QByteArray& xml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("eep.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(xml);
    f.close();
    return readFile(path);
}

QByteArray inProfile(const QByteArray& rorgs)
{
    return "<?xml version=\"1.0\"?>\n<profile>" + rorgs + "</profile>";
}

// One RORG > FUNC > TYPE holding the given cases.
QByteArray oneType(const char* rorg, const QByteArray& cases)
{
    return inProfile(QByteArray("<rorg><number>") + rorg +
                     "</number><title>R</title><func><number>1</number><title>F</title>"
                     "<type><number>1</number><title>T</title>" +
                     cases + "</type></func></rorg>");
}

const TType& theType(const Loaded& l)
{
    return *l.rorg().List_Func.at(0)->List_Type.at(0);
}

const TCase& theCase(const Loaded& l, std::size_t i = 0)
{
    return *theType(l).List_Case.at(i);
}

QByteArray field(const char* data, int offs = 0, int size = 1)
{
    return QByteArray("<datafield><data>") + data + "</data><bitoffs>" + QByteArray::number(offs) +
           "</bitoffs><bitsize>" + QByteArray::number(size) + "</bitsize></datafield>";
}

// ---- the catalog file ---------------------------------------------------------------------------

TEST(CatalogRead, RorgNumberTitleAndDisplayText)
{
    const Loaded l = readXml(inProfile("<rorg><number>0xF6</number><title>T</title></rorg>"));
    EXPECT_TRUE(l.result);
    ASSERT_EQ(l.catalog->List_Rorg.size(), 1u);
    EXPECT_EQ(l.rorg().Number, 246);
    EXPECT_EQ(l.rorg().Title, QStringLiteral("T"));
    EXPECT_EQ(l.catalog->Rorg_SL, QStringList{QStringLiteral("0xF6 : T")});
}

TEST(CatalogRead, NumbersAndTheirDisplayTexts)
{
    struct Case
    {
        const char* text;
        std::int32_t number;
        const char* display;
    };
    const Case cases[] = {
        {"246", 246, "0xF6 : T"},
        {"0xf6", 246, "0xF6 : T"},
        {"$F6", 246, "0xF6 : T"},
        {"   0XF6", 246, "0xF6 : T"},
        {"x0a5", 165, "0xA5 : T"},
        {"F6", 0, "0x00 : T"},
        {"0x", 0, "0x00 : T"},
        {"12abc", 0, "0x00 : T"},
        {"", 0, "0x00 : T"},
        {"246 ", 0, "0x00 : T"},
        {"5", 5, "0x05 : T"},
        {"4096", 4096, "0x1000 : T"},
        {"-1", -1, "0xFFFFFFFF : T"},
        {"2147483648", 0, "0x00 : T"},
        {"0x123456789", 0, "0x00 : T"},
        {"<![CDATA[0xD2]]>", 0xD2, "0xD2 : T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Loaded l = readXml(inProfile(QByteArray("<rorg><number>") + c.text + "</number><title>T</title></rorg>"));
        ASSERT_EQ(l.catalog->List_Rorg.size(), 1u);
        EXPECT_EQ(l.rorg().Number, c.number);
        EXPECT_EQ(l.catalog->Rorg_SL.at(0), QString::fromLatin1(c.display));
    }
}

TEST(CatalogRead, MissingFileLeavesTheCatalogEmpty)
{
    const Loaded l = readFile(QStringLiteral(TESSEL_FIXTURES "/catalog/no-such-file.xml"));
    EXPECT_FALSE(l.result);
    EXPECT_FALSE(l.error.isEmpty());
    EXPECT_TRUE(l.catalog->List_Rorg.empty());
    EXPECT_TRUE(l.catalog->Rorg_SL.isEmpty());
}

TEST(CatalogRead, DocumentLevelOutcomes)
{
    struct Case
    {
        const char* name;
        QByteArray xml;
        bool result;
        bool loadError;
        std::size_t rorgs;
    };
    const Case cases[] = {
        {"not well-formed", "<profile><rorg><number>1</number></profile>", false, true, 0},
        {"empty file", "", false, true, 0},
        {"no profile anywhere", "<catalog><rorg><number>1</number></rorg></catalog>", true, false, 0},
        {"empty profile", "<profile/>", true, false, 0},
        {"element names keep their case", "<Profile><rorg/></Profile>", true, false, 0},
        {"other names skipped", "<profile><!-- c --><Rorg/>text<rorg><number>1</number></rorg><func/></profile>", true,
         false, 1},
        {"first top-level profile only", "<!-- first --><?pi x?><profile><rorg/></profile>", true, false, 1},
        {"the Alliance's layout: profile under the root",
         "<!DOCTYPE eep><eep><header/><profile><rorg/><rorg/></profile><profile><rorg/></profile></eep>", true, false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = readXml(c.xml);
        EXPECT_EQ(l.result, c.result);
        EXPECT_EQ(!l.error.isEmpty(), c.loadError) << l.error.toStdString();
        EXPECT_EQ(l.catalog->List_Rorg.size(), c.rorgs);
        EXPECT_EQ(static_cast<std::size_t>(l.catalog->Rorg_SL.size()), c.rorgs);
    }
}

TEST(CatalogRead, AllianceLayoutFixtureLoadsItsTree)
{
    const Loaded l = readFile(QStringLiteral(TESSEL_FIXTURES "/catalog/alliance-layout.xml"));
    EXPECT_TRUE(l.result);
    ASSERT_EQ(l.catalog->List_Rorg.size(), 1u);
    const TType& type = *l.rorg().List_Func.at(0)->List_Type.at(0);
    EXPECT_EQ(type.Case_SL, QStringList{QStringLiteral("1 -> ")}) << "a case without a title keeps an empty one";
    ASSERT_EQ(type.List_Case.at(0)->List_DataField.size(), 1u);
    const TDataField& f = *type.List_Case.at(0)->List_DataField.at(0);
    EXPECT_EQ(f.Data, QStringLiteral("Temperature"));
    EXPECT_EQ(f.Description, QString()) << "a description with mark-up is dropped";
    EXPECT_EQ(f.BitOffs, 16);
    EXPECT_EQ(f.BitSize, 8);
}

TEST(CatalogRead, SameNumberTwiceKeepsBothInFileOrder)
{
    const Loaded l = readXml(inProfile("<rorg><number>0xA5</number><title>First</title></rorg>"
                                       "<rorg><number>165</number><title>Second</title></rorg>"));
    EXPECT_EQ(l.catalog->Rorg_SL, (QStringList{QStringLiteral("0xA5 : First"), QStringLiteral("0xA5 : Second")}));
}

TEST(CatalogRead, ReadingAgainAppends)
{
    TCatalog_EnOcean catalog;
    const QString path = QStringLiteral(TESSEL_FIXTURES "/catalog/alliance-layout.xml");
    EXPECT_TRUE(catalog.Read_Cat_EnOcean_XML(path));
    EXPECT_TRUE(catalog.Read_Cat_EnOcean_XML(path));
    EXPECT_EQ(catalog.List_Rorg.size(), 2u);
    EXPECT_EQ(catalog.Rorg_SL.size(), 2);
}

// ---- texts --------------------------------------------------------------------------------------

TEST(CatalogRead, TextsAreTakenUnchangedOrFailTheirObject)
{
    struct Case
    {
        const char* title; // inner XML of <title>
        bool kept;
        const char* text;
    };
    const Case cases[] = {
        {"  Spaced  ", true, "  Spaced  "},   {"", true, ""},
        {"<![CDATA[a < b]]>", true, "a < b"}, {"a &amp; b", true, "a & b"},
        {"a<b>bold</b>", false, ""},          {"<span>x</span>", false, ""},
        {"a<!-- note -->b", false, ""},       {"<!-- note -->", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Loaded l = readXml(inProfile(QByteArray("<rorg><number>1</number><title>") + c.title +
                                           "</title></rorg><rorg><number>2</number><title>ok</title></rorg>"));
        EXPECT_TRUE(l.result) << "the last RORG decides";
        ASSERT_EQ(l.catalog->List_Rorg.size(), c.kept ? 2u : 1u);
        if (c.kept)
            EXPECT_EQ(l.rorg().Title, QString::fromUtf8(c.text));
        else
            EXPECT_EQ(l.rorg().Number, 2);
    }
}

TEST(CatalogRead, NumberHoldingMarkupFailsLikeAText)
{
    // The real catalogs have bitoffs with a span inside.
    const Loaded l =
        readXml(oneType("0xA5", "<case>" + field("A") +
                                    "<datafield><data>B</data><bitoffs><span>68</span></bitoffs><bitsize>4</bitsize>"
                                    "</datafield>" +
                                    field("C") + "</case>"));
    EXPECT_TRUE(l.result);
    EXPECT_EQ(theCase(l).DataField_SL, (QStringList{QStringLiteral("A : 0, 1"), QStringLiteral("C : 0, 1")}));

    const Loaded rorgNumber = readXml(inProfile("<rorg><number><b>1</b></number></rorg>"));
    EXPECT_FALSE(rorgNumber.result);
    EXPECT_TRUE(rorgNumber.catalog->List_Rorg.empty());
}

// ---- data fields --------------------------------------------------------------------------------

TEST(CatalogRead, DataFieldsReadInFullWithDisplayTexts)
{
    const Loaded l = readXml(oneType(
        "0xA5", "<case><datafield><info>i</info><bitsize>8</bitsize><data>Temperature</data><shortcut>TMP</shortcut>"
                "<description>d</description><bitoffs>16</bitoffs><data>second data ignored</data></datafield>"
                "<datafield/></case>"));
    const TCase& c = theCase(l);
    ASSERT_EQ(c.List_DataField.size(), 2u);
    const TDataField& f = *c.List_DataField.at(0);
    EXPECT_EQ(f.Data, QStringLiteral("Temperature"));
    EXPECT_EQ(f.Shortcut, QStringLiteral("TMP"));
    EXPECT_EQ(f.Description, QStringLiteral("d"));
    EXPECT_EQ(f.Info, QStringLiteral("i"));
    EXPECT_EQ(f.BitOffs, 16);
    EXPECT_EQ(f.BitSize, 8);
    EXPECT_EQ(c.DataField_SL, (QStringList{QStringLiteral("Temperature : 16, 8"), QStringLiteral(" : 0, 0")}));
}

TEST(CatalogRead, ReservedFieldsAreLeftOut)
{
    const Loaded l = readXml(
        oneType("0xA5", "<case>" + field("A", 0, 2) +
                            "<datafield><data>B</data><bitoffs>2</bitoffs><bitsize>6</bitsize><reserved/></datafield>" +
                            field("C", 8, 8) + "</case>"));
    const TCase& c = theCase(l);
    ASSERT_EQ(c.List_DataField.size(), 2u);
    EXPECT_EQ(c.List_DataField.at(0)->Data, QStringLiteral("A"));
    EXPECT_EQ(c.List_DataField.at(1)->Data, QStringLiteral("C"));
    EXPECT_EQ(c.DataField_SL, (QStringList{QStringLiteral("A : 0, 2"), QStringLiteral("C : 8, 8")}));
}

// The objects read on their own, from a node, as they do inside a catalog.
TEST(CatalogRead, ObjectsReadFromANodeOnTheirOwn)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<case><title>T</title>"
                                "<datafield><data>A</data><bitoffs>2</bitoffs><bitsize>3</bitsize><unit>V</unit>"
                                "<enum><item><value>1</value><description>on</description></item></enum></datafield>"
                                "<datafield><data>R</data><bitoffs>5</bitoffs><reserved/></datafield>"
                                "<condition><datafield><value>4</value><bitoffs>0</bitoffs><bitsize>2</bitsize>"
                                "</datafield></condition></case>",
                                pugi::parse_default | pugi::parse_comments));
    const pugi::xml_node caseNode = doc.child("case");

    TCase c;
    EXPECT_TRUE(c.Read_Case_XML(caseNode, 0xD2, 1, 1));
    EXPECT_EQ(c.Title, QStringLiteral("T"));
    EXPECT_EQ(c.DataField_SL, QStringList{QStringLiteral("A : 2, 3")});
    ASSERT_EQ(c.List_DataField.size(), 1u);
    EXPECT_EQ(c.List_DataField.at(0)->Unit, QStringLiteral("V"));
    ASSERT_EQ(c.List_DataField.at(0)->Enum.size(), 1u);
    EXPECT_EQ(c.List_DataField.at(0)->Enum.at(0).description, QStringLiteral("on"));
    EXPECT_EQ(c.CaseId, 4);
    EXPECT_EQ(c.CaseIdSize, 2);

    // A reserved field read by itself fails before anything of it is taken.
    TDataField reserved;
    EXPECT_FALSE(reserved.Read_DataField_XML(caseNode.child("datafield").next_sibling("datafield")));
    EXPECT_TRUE(reserved.Data.isNull());
    EXPECT_EQ(reserved.BitOffs, 0);
}

// A case's title is read before its fields wherever it stands, and only the first one counts.
TEST(CatalogRead, CaseTitleIsReadWhereverItStands)
{
    struct Case
    {
        const char* name;
        QByteArray cases;
        QStringList display;
        std::size_t firstCaseFields;
    };
    const Case cases[] = {
        {"after the fields",
         "<case>" + field("A") + field("B") + "<title>Late</title></case>",
         {QStringLiteral("1 -> Late")},
         2},
        {"the first of two",
         "<case><title>One</title>" + field("A") + "<title>Two</title></case>",
         {QStringLiteral("1 -> One")},
         1},
        {"mark-up after the fields fails the case",
         "<case>" + field("A") + "<title>x<b/></title></case><case><title>ok</title></case>",
         {QStringLiteral("1 -> ok")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = readXml(oneType("0xA5", c.cases));
        EXPECT_TRUE(l.result);
        EXPECT_EQ(theType(l).Case_SL, c.display);
        EXPECT_EQ(theCase(l).List_DataField.size(), c.firstCaseFields);
        EXPECT_EQ(static_cast<std::size_t>(theCase(l).DataField_SL.size()), c.firstCaseFields);
    }
}

TEST(CatalogRead, DescriptionAndInfoWithMarkupAreDroppedButDataWithMarkupDropsTheField)
{
    const Loaded l = readXml(
        oneType("0xA5", "<case>"
                        "<datafield><data>A</data><description>see <b>table</b></description><info>x<!--c--></info>"
                        "<bitoffs>3</bitoffs><bitsize>2</bitsize></datafield>"
                        "<datafield><data>B<sup>2</sup></data><bitoffs>5</bitoffs></datafield>"
                        "<datafield><data>C</data><shortcut><i>C</i></shortcut></datafield>"
                        "</case>"));
    const TCase& c = theCase(l);
    ASSERT_EQ(c.List_DataField.size(), 1u);
    const TDataField& a = *c.List_DataField.at(0);
    EXPECT_EQ(a.Description, QString());
    EXPECT_EQ(a.Info, QString());
    EXPECT_EQ(a.BitOffs, 3);
    EXPECT_EQ(a.BitSize, 2);
    EXPECT_EQ(theType(l).List_Case.size(), 1u) << "a failed data field does not fail its case";
}

// ---- result and append rules per level ----------------------------------------------------------

TEST(CatalogRead, CasesFailingAreDiscardedAndTheLastOneDecides)
{
    const QByteArray bad = "<case><title>x<b/></title></case>";
    const Loaded l =
        readXml(oneType("0xA5", "<case><title>Off</title></case>" + bad + "<case><title>On</title></case>"));
    EXPECT_TRUE(l.result);
    EXPECT_EQ(theType(l).Case_SL, (QStringList{QStringLiteral("1 -> Off"), QStringLiteral("2 -> On")}));
    EXPECT_EQ(theCase(l, 1).Title, QStringLiteral("On"));

    // The same failing case last: the type fails; its FUNC keeps it but fails in turn, so the RORG drops
    // the FUNC and, that being its last FUNC, fails and is dropped by the catalog.
    const Loaded last = readXml(oneType("0xA5", "<case><title>Off</title></case>" + bad));
    EXPECT_FALSE(last.result);
    EXPECT_TRUE(last.catalog->List_Rorg.empty());
}

TEST(CatalogRead, FailedTypeIsKeptWithItsDisplayText)
{
    const QByteArray func =
        "<func><number>2</number><title>F</title>"
        "<type><number>1</number><title>bad<b/></title><case><title>never read</title></case></type>"
        "<type><number>2</number><title>Good</title></type>"
        "</func>";
    const Loaded l = readXml(inProfile("<rorg><number>0xA5</number>" + func + "</rorg>"));
    EXPECT_TRUE(l.result);
    ASSERT_EQ(l.rorg().List_Func.size(), 1u);
    const TFunc& f = *l.rorg().List_Func.at(0);
    ASSERT_EQ(f.List_Type.size(), 2u);
    EXPECT_EQ(f.Type_SL, (QStringList{QStringLiteral("0x01 : "), QStringLiteral("0x02 : Good")}));
    EXPECT_TRUE(f.List_Type.at(0)->List_Case.empty());
}

TEST(CatalogRead, FailedTypeLastFailsItsFuncWhichItsRorgDiscards)
{
    const QByteArray failingLast = "<func><number>1</number><type><number>1</number></type>"
                                   "<type><number>2</number><title><b/></title></type></func>";
    const QByteArray fine = "<func><number>2</number><type><number>1</number></type></func>";

    // The failing FUNC first: dropped, the later FUNC keeps the RORG's result true.
    const Loaded first = readXml(inProfile("<rorg><number>1</number>" + failingLast + fine + "</rorg>"));
    EXPECT_TRUE(first.result);
    ASSERT_EQ(first.catalog->List_Rorg.size(), 1u);
    EXPECT_EQ(first.rorg().Func_SL, QStringList{QStringLiteral("0x02 : ")});

    // The failing FUNC last: the RORG reports failure and the catalog drops it, keeping the RORG before.
    const Loaded last =
        readXml(inProfile("<rorg><number>7</number></rorg><rorg><number>1</number>" + fine + failingLast + "</rorg>"));
    EXPECT_FALSE(last.result);
    EXPECT_EQ(last.catalog->Rorg_SL, QStringList{QStringLiteral("0x07 : ")});
}

TEST(CatalogRead, EmptyLevelsSucceed)
{
    const Loaded l = readXml(inProfile("<rorg><func><type/></func></rorg>"));
    EXPECT_TRUE(l.result);
    EXPECT_EQ(l.rorg().Func_SL, QStringList{QStringLiteral("0x00 : ")});
    EXPECT_EQ(l.rorg().List_Func.at(0)->Type_SL, QStringList{QStringLiteral("0x00 : ")});
}

// ---- case identification ------------------------------------------------------------------------

QByteArray statusField(const QByteArray& inner)
{
    return "<statusfield>" + inner + "</statusfield>";
}

QByteArray sf(int value, int offs, int size)
{
    return statusField("<value>" + QByteArray::number(value) + "</value><bitoffs>" + QByteArray::number(offs) +
                       "</bitoffs><bitsize>" + QByteArray::number(size) + "</bitsize>");
}

TEST(CatalogCaseId, RpsStatusBits)
{
    struct Case
    {
        const char* name;
        QByteArray conditions;
        std::int32_t caseId;
    };
    const Case cases[] = {
        {"two bits set", "<condition>" + sf(1, 2, 1) + sf(1, 3, 1) + "</condition>", 0x30},
        {"second value 0", "<condition>" + sf(1, 2, 1) + sf(0, 3, 1) + "</condition>", 0x20},
        {"children in the real order (bitoffs, bitsize, value)",
         "<condition>" + statusField("<bitoffs>2</bitoffs><bitsize>1</bitsize><value>1</value>") + "</condition>",
         0x20},
        {"value carries over to a status field without one",
         "<condition>" + sf(1, 2, 1) + statusField("<bitoffs>3</bitoffs>") + "</condition>", 0x30},
        {"size carries over; a field without size adds nothing before any size",
         "<condition>" + statusField("<value>1</value><bitoffs>0</bitoffs>") + sf(1, 2, 1) + "</condition>", 0x20},
        {"value reduced to 8 bits", "<condition>" + sf(0x103, 6, 2) + "</condition>", 0x06},
        {"value reduced to 0 skips the field", "<condition>" + sf(0x100, 6, 2) + "</condition>", 0},
        {"offset past the byte wraps the 8-bit shift (7 - 8 = 255, 255 mod 32 = 31)",
         "<condition>" + sf(1, 8, 1) + "</condition>", std::numeric_limits<std::int32_t>::min()},
        {"offset arithmetic stays 8-bit at the extremes (7 - INT32_MIN = 7 mod 256)",
         "<condition>" + sf(1, std::numeric_limits<std::int32_t>::min(), 1) + "</condition>", 0x80},
        {"a later condition starts again from 0 but keeps the working values",
         "<condition>" + sf(1, 2, 1) + "</condition><condition>" + statusField("<bitoffs>4</bitoffs>") + "</condition>",
         0x08},
        {"statusfield outside a condition is not a condition", sf(1, 2, 1), 0},
        {"datafield inside an RPS condition is ignored",
         "<condition><datafield><value>3</value><bitoffs>4</bitoffs><bitsize>4</bitsize></datafield></condition>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = readXml(oneType("0xF6", "<case>" + c.conditions + "</case>"));
        const TCase& k = theCase(l);
        EXPECT_EQ(k.CaseId, c.caseId);
        EXPECT_EQ(k.CaseIdOffset, 0);
        EXPECT_EQ(k.CaseIdSize, 0);
    }
}

TEST(CatalogCaseId, VldDataField)
{
    struct Case
    {
        const char* name;
        QByteArray conditions;
        std::int32_t id, offset, size;
    };
    const auto df = [](const QByteArray& inner) { return "<datafield>" + inner + "</datafield>"; };
    const Case cases[] = {
        {"one field", "<condition>" + df("<value>3</value><bitoffs>4</bitoffs><bitsize>4</bitsize>") + "</condition>",
         3, 4, 4},
        {"hexadecimal value",
         "<condition>" + df("<bitoffs>28</bitoffs><bitsize>4</bitsize><value>0x05</value>") + "</condition>", 5, 28, 4},
        {"last present wins per value",
         "<condition>" + df("<value>3</value><bitoffs>4</bitoffs><bitsize>4</bitsize>") + df("<value>9</value>") +
             "</condition>",
         9, 4, 4},
        {"a new condition resets only the id",
         "<condition>" + df("<value>3</value><bitoffs>4</bitoffs><bitsize>4</bitsize>") + "</condition><condition>" +
             df("<bitsize>2</bitsize>") + "</condition>",
         0, 4, 2},
        {"statusfield inside a VLD condition is ignored", "<condition>" + sf(1, 2, 1) + "</condition>", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = readXml(oneType("0xD2", "<case>" + c.conditions + "</case>"));
        const TCase& k = theCase(l);
        EXPECT_EQ(k.CaseId, c.id);
        EXPECT_EQ(k.CaseIdOffset, c.offset);
        EXPECT_EQ(k.CaseIdSize, c.size);
        EXPECT_TRUE(k.List_DataField.empty()) << "condition fields are not data fields";
    }
}

TEST(CatalogCaseId, OtherRorgsIgnoreConditions)
{
    const QByteArray conditions =
        "<condition>" + sf(1, 2, 1) +
        "<datafield><value>3</value><bitoffs>4</bitoffs><bitsize>4</bitsize></datafield><direction>1</direction>"
        "</condition>";
    for (const char* rorg : {"0xA5", "0xD5", "0xF60"}) {
        SCOPED_TRACE(rorg);
        const Loaded l = readXml(oneType(rorg, "<case>" + conditions + "</case>"));
        const TCase& k = theCase(l);
        EXPECT_EQ(k.CaseId, 0);
        EXPECT_EQ(k.CaseIdOffset, 0);
        EXPECT_EQ(k.CaseIdSize, 0);
    }
}

TEST(CatalogCaseId, MarkupInAConditionFailsTheCase)
{
    const Loaded vld = readXml(oneType(
        "0xD2", "<case><title>bad</title><condition><datafield><value><b>1</b></value></datafield></condition></case>"
                "<case><title>good</title></case>"));
    EXPECT_EQ(theType(vld).Case_SL, QStringList{QStringLiteral("1 -> good")});

    // A status field whose value is 0 is passed over before its offset is read.
    const Loaded rps = readXml(oneType(
        "0xF6", "<case><condition><statusfield><value>0</value><bitoffs><b>1</b></bitoffs></statusfield></condition>"
                "</case>"));
    EXPECT_EQ(theType(rps).List_Case.size(), 1u);
}

// ---- look-ups -----------------------------------------------------------------------------------

class CatalogLookup : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        loaded = new Loaded(readFile(QStringLiteral(TESSEL_FIXTURES "/catalog/lookups.xml")));
        ASSERT_TRUE(loaded->result);
    }
    static void TearDownTestSuite()
    {
        delete loaded;
        loaded = nullptr;
    }
    static const TCatalog_EnOcean& cat() { return *loaded->catalog; }
    static Loaded* loaded;
};
Loaded* CatalogLookup::loaded = nullptr;

TEST(CatalogLookupEmpty, EverythingIsAbsent)
{
    const TCatalog_EnOcean c;
    EXPECT_EQ(c.Get_RorgNum_Index(0), -1);
    EXPECT_EQ(c.Get_FuncNum_Index(0, 0), -1);
    EXPECT_EQ(c.Get_TypeNum_Index(0, 0, 0), -1);
    EXPECT_EQ(c.Get_DataField_Index(0, 0, 0, 0, QString()), -1);
    EXPECT_EQ(c.Get_CaseObj(0, 0, 0, 0), nullptr);
    EXPECT_EQ(c.Get_Rorg_Name_Str(0), QString());
    EXPECT_EQ(c.Get_Func_Name_Str(0, 0), QString());
    EXPECT_EQ(c.Get_Type_Name_Str(0, 0, 0), QString());
    EXPECT_EQ(c.Get_Case_Name_Str(0, 0, 0, 0), QString());
}

TEST_F(CatalogLookup, IndexLookups)
{
    EXPECT_EQ(cat().Get_RorgNum_Index(0xF6), 0);
    EXPECT_EQ(cat().Get_RorgNum_Index(0xA5), 2);
    EXPECT_EQ(cat().Get_RorgNum_Index(4096), 4);
    EXPECT_EQ(cat().Get_RorgNum_Index(0x77), -1);
    EXPECT_EQ(cat().Get_FuncNum_Index(0xF6, 0x02), 1);
    EXPECT_EQ(cat().Get_FuncNum_Index(0xF6, 0x09), -1) << "RORG there, FUNC not";
    EXPECT_EQ(cat().Get_TypeNum_Index(0xF6, 0x02, 0x01), 0);
    EXPECT_EQ(cat().Get_TypeNum_Index(0xF6, 0x02, 0x02), 1);
    EXPECT_EQ(cat().Get_TypeNum_Index(0xF6, 0x02, 0x03), -1);
    EXPECT_EQ(cat().Get_TypeNum_Index(0xF6, 0x07, 0x01), -1);
    EXPECT_EQ(cat().Get_DataField_Index(0xF6, 0x02, 0x01, 0, QStringLiteral("Rocker")), 1);
    EXPECT_EQ(cat().Get_DataField_Index(0xF6, 0x02, 0x01, 0, QStringLiteral("rocker")), -1) << "exact comparison";
    EXPECT_EQ(cat().Get_DataField_Index(0xF6, 0x02, 0x01, 0, QStringLiteral("Rocker ")), -1);
    EXPECT_EQ(cat().Get_DataField_Index(0xF6, 0x02, 0x01, 1, QStringLiteral("Energy bow")), 0);
}

TEST_F(CatalogLookup, NameLookupsMatchTheDisplayLists)
{
    EXPECT_EQ(cat().Get_Rorg_Name_Str(246), QStringLiteral("0xF6 : T"));
    EXPECT_EQ(cat().Get_Rorg_Name_Str(4096), QStringLiteral("0x1000 : T"));
    EXPECT_EQ(cat().Get_Rorg_Name_Str(0x77), QString());
    EXPECT_EQ(cat().Get_Func_Name_Str(0xF6, 0x02), cat().List_Rorg.at(0)->Func_SL.at(1));
    EXPECT_EQ(cat().Get_Func_Name_Str(0xF6, 0x09), QString());
    EXPECT_EQ(cat().Get_Type_Name_Str(0xF6, 0x02, 0x02), QStringLiteral("0x02 : Two"));
    EXPECT_EQ(cat().Get_Type_Name_Str(0xF6, 0x02, 0x03), QString());
    EXPECT_EQ(cat().Get_Case_Name_Str(0xF6, 0x02, 0x01, 0), QStringLiteral("1 -> Command"));
    EXPECT_EQ(cat().Get_Case_Name_Str(0xF6, 0x02, 0x01, 1), QStringLiteral("2 -> Status"));
    EXPECT_EQ(cat().Get_Case_Name_Str(0xF6, 0x02, 0x01, 1),
              cat().List_Rorg.at(0)->List_Func.at(1)->List_Type.at(0)->Case_SL.at(1));
}

TEST_F(CatalogLookup, CaseNumOutsideTheCases)
{
    // F6-02-01 has two cases.
    for (const std::int32_t n :
         {2, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cat().Get_DataField_Index(0xF6, 0x02, 0x01, n, QStringLiteral("Rocker")), -1);
        EXPECT_EQ(cat().Get_CaseObj(0xF6, 0x02, 0x01, n), nullptr);
        EXPECT_EQ(cat().Get_Case_Name_Str(0xF6, 0x02, 0x01, n), QString());
    }
    const TCase* c = cat().Get_CaseObj(0xF6, 0x02, 0x01, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, cat().List_Rorg.at(0)->List_Func.at(1)->List_Type.at(0)->List_Case.at(1).get());
    EXPECT_EQ(c->CaseId, 0x20);
}

TEST_F(CatalogLookup, FirstParentAgainstAllParents)
{
    // Two RORGs 0xA5 (positions 2 and 3); only the second holds FUNC 0x02.
    EXPECT_EQ(cat().Get_FuncNum_Index(0xA5, 0x02), -1);
    EXPECT_EQ(cat().Get_TypeNum_Index(0xA5, 0x02, 0x05), -1);
    EXPECT_EQ(cat().Get_DataField_Index(0xA5, 0x02, 0x05, 0, QStringLiteral("Temperature")), -1);
    EXPECT_EQ(cat().Get_Func_Name_Str(0xA5, 0x02), QStringLiteral("0x02 : Temperature sensors"));
    EXPECT_EQ(cat().Get_Type_Name_Str(0xA5, 0x02, 0x05), QStringLiteral("0x05 : Range 0 to 40"));
    EXPECT_EQ(cat().Get_Rorg_Name_Str(0xA5), QStringLiteral("0xA5 : First 4BS"));
    const TCase* c = cat().Get_CaseObj(0xA5, 0x02, 0x05, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, cat().List_Rorg.at(3)->List_Func.at(0)->List_Type.at(0)->List_Case.at(0).get());
    EXPECT_EQ(cat().Get_Case_Name_Str(0xA5, 0x02, 0x05, 0), QStringLiteral("1 -> Data telegram"));
}

TEST_F(CatalogLookup, TypesSharingANumber)
{
    // D2-01 holds type 1 twice: first with one case, then with three.
    const TFunc& func = *cat().List_Rorg.at(1)->List_Func.at(0);
    EXPECT_EQ(cat().Get_TypeNum_Index(0xD2, 0x01, 1), 0);
    EXPECT_EQ(cat().Get_CaseObj(0xD2, 0x01, 1, 0), func.List_Type.at(0)->List_Case.at(0).get());
    EXPECT_EQ(cat().Get_CaseObj(0xD2, 0x01, 1, 2), func.List_Type.at(1)->List_Case.at(2).get());
    EXPECT_EQ(cat().Get_Case_Name_Str(0xD2, 0x01, 1, 2), QStringLiteral("3 -> CMD 4"));
    EXPECT_EQ(cat().Get_DataField_Index(0xD2, 0x01, 1, 2, QStringLiteral("Output value")), 1);
    // The first type qualifies for case 0 but lacks the field: the search stops there.
    EXPECT_EQ(cat().Get_DataField_Index(0xD2, 0x01, 1, 0, QStringLiteral("Output value")), -1);
    EXPECT_EQ(cat().Get_DataField_Index(0xD2, 0x01, 1, 0, QStringLiteral("Command")), 0);
}

} // namespace
