#include "QtPrinters.h"
#include "support/Results.h"

#include "app/AppValues.h"
#include "app/USettings.h"
#include "catalog/UEnOcean_Catalog.h"
#include "comm/UParGen.h"
#include "common/Xml.h"
#include "enocean/TEnOcean_Model.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessel;

namespace {

QByteArray bytes(const char* text)
{
    return QByteArray(text);
}

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    out.append(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8);
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

QByteArray utf32le(const QString& text)
{
    QByteArray out("\xFF\xFE\0\0", 4);
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
        out.append('\0');
        out.append('\0');
    }
    return out;
}

struct Refused
{
    const char* what;
    QByteArray document;
    const char* reason;
    int line;
};

// Each of these is read without a word by the DOM parser alone.
const std::vector<Refused>& refusedDocuments()
{
    static const std::vector<Refused> cases = {
        {"second root element", bytes("<Par_Gen>\n</Par_Gen>\n<x/>"), "junk after document element", 3},
        {"text after the root", bytes("<r/>\ntrailing"), "junk after document element", 2},
        {"attribute given twice", bytes("<r>\n<v Position=\"1\" Position=\"2\"/></r>"), "duplicate attribute", 2},
        {"undefined entity", bytes("<r>&foo;</r>"), "undefined entity", 1},
        {"character reference to NUL", bytes("<r>&#0;</r>"), "reference to invalid character number", 1},
        {"character reference to a surrogate", bytes("<r a=\"&#xD800;\"/>"), "reference to invalid character number",
         1},
        {"< in an attribute value", bytes("<r a=\"x<y\"/>"), "not well-formed (invalid token)", 1},
        {"byte foreign to UTF-8", bytes("<r>\nna\xEFve</r>"), "not well-formed (invalid token)", 2},
        {"control character", bytes("<r>\x01</r>"), "not well-formed (invalid token)", 1},
        {"unquoted attribute", bytes("<r a=1/>"), "not well-formed (invalid token)", 1},
        {"]]> in text", bytes("<r>a]]>b</r>"), "not well-formed (invalid token)", 1},
        {"-- inside a comment", bytes("<r><!-- a -- b --></r>"), "not well-formed (invalid token)", 1},
        {"name starting with a digit", bytes("<1r/>"), "not well-formed (invalid token)", 1},
        {"mismatched end tag", bytes("<a>\n<b>\n</a>"), "mismatched tag", 3},
        {"cut short", bytes("<r>\n<v>"), "no element found", 2},
        {"empty file", QByteArray(), "no element found", 1},
        {"only a comment", bytes("<!-- nothing -->"), "no element found", 1},
        {"declaration not at the start", bytes("\n<?xml version=\"1.0\"?><r/>"),
         "XML or text declaration not at start of entity", 2},
        {"unclosed CDATA section", bytes("<r><![CDATA[x</r>"), "unclosed CDATA section", 1},
        {"US-ASCII with a Latin-1 byte", bytes("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<r>\xE9</r>"),
         "not well-formed (invalid token)", 2},
        {"unknown encoding beyond ASCII", bytes("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r>\x80</r>"),
         "not well-formed (invalid token)", 2},
        {"UTF-8 bytes behind a UTF-16 declaration", bytes("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"),
         "encoding specified in XML declaration is incorrect", 1},
        {"UTF-16 with an unpaired surrogate",
         utf16(QStringLiteral("<r>") + QChar(0xDC00) + QStringLiteral("</r>"), false),
         "not well-formed (invalid token)", 1},
        // The conforming parser takes a lead surrogate and any unit after it for a pair; the DOM then
        // reads U+FFFF, which nothing can write back.
        {"UTF-16LE lead surrogate before U+FFFF",
         utf16(QStringLiteral("<r>1") + QChar(0xD920) + QChar(0xFFFF) + QStringLiteral("</r>"), false),
         "not well-formed (invalid token)", 1},
        {"UTF-16BE lead surrogate before a letter",
         utf16(QStringLiteral("<r>\n") + QChar(0xD800) + QStringLiteral("a</r>"), true),
         "not well-formed (invalid token)", 2},
        {"UTF-16 without its mark, lead surrogate at the end of a text",
         utf16(QStringLiteral("<r>x") + QChar(0xDBFF) + QStringLiteral("</r>"), false).mid(2),
         "not well-formed (invalid token)", 1},
    };
    return cases;
}

TEST(WellFormed, RefusesWhatNoConformingParserReads)
{
    for (const Refused& c : refusedDocuments()) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        const Result<void> result = xml::loadBuffer(doc, c.document);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().line, c.line);
        EXPECT_EQ(result.error().message, QStringLiteral("%1 (line %2)").arg(QLatin1String(c.reason)).arg(c.line));
        EXPECT_FALSE(doc.first_child());
    }
}

TEST(WellFormed, LargeDocumentsMeetTheSameRuleAndStillReadWhole)
{
    // A file of the catalog's size: refusals still name the line near its end, and nothing of the
    // refused document stays behind.
    QByteArray body("<r>\n");
    while (body.size() < 600 * 1024)
        body += "<v Data=\"Temperature\" Position=\"1\"/>\n";
    const int lastLine = static_cast<int>(body.count('\n')) + 1;

    pugi::xml_document doc;
    ASSERT_TRUE(xml::loadBuffer(doc, body + "</r>").ok());
    EXPECT_EQ(std::distance(doc.first_child().begin(), doc.first_child().end()), lastLine - 2);

    const Result<void> twice = xml::loadBuffer(doc, body + "<v a=\"1\" a=\"2\"/></r>");
    EXPECT_EQ(tessel::testing::messageOf(twice), QStringLiteral("duplicate attribute (line %1)").arg(lastLine));
    EXPECT_FALSE(doc.first_child());

    const Result<void> cut = xml::loadBuffer(doc, body);
    EXPECT_FALSE(cut.ok());
    EXPECT_FALSE(doc.first_child());
}

struct Accepted
{
    const char* what;
    QByteArray document;
    QString text; // of the root element as the program reads it
};

TEST(WellFormed, EncodingsReadAsBefore)
{
    const QString latin = QStringLiteral("caf\u00e9 \u00b0C");
    const QString wide = QStringLiteral("\u00e9\u20ac\U0001F600");
    const std::vector<Accepted> cases = {
        {"UTF-8 without declaration", QStringLiteral("<r>%1</r>").arg(wide).toUtf8(), wide},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + QStringLiteral("<r>%1</r>").arg(wide).toUtf8(), wide},
        {"UTF-16LE with its mark", utf16(QStringLiteral("<r>%1</r>").arg(wide), false), wide},
        {"UTF-16BE with its mark and declaration",
         utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>%1</r>").arg(wide), true), wide},
        {"UTF-32LE with its mark", utf32le(QStringLiteral("<r>ab</r>")), QStringLiteral("ab")},
        {"ISO-8859-1 declared",
         bytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9 \xB0"
               "C</r>"),
         latin},
        {"US-ASCII declared", bytes("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>plain</r>"),
         QStringLiteral("plain")},
        {"unknown encoding within ASCII", bytes("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>plain</r>"),
         QStringLiteral("plain")},
        {"entity of the internal subset", bytes("<!DOCTYPE r [<!ENTITY e \"x\">]><r>a</r>"), QStringLiteral("a")},
        {"entity declared in an external subset the gate does not read",
         bytes("<!DOCTYPE r SYSTEM \"r.dtd\"><r>a&nbsp;</r>"), QStringLiteral("a&nbsp;")},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        const Result<void> result = xml::loadBuffer(doc, c.document);
        ASSERT_TRUE(result.ok()) << tessel::testing::messageOf(result).toStdString();
        EXPECT_EQ(xml::elementText(xml::topLevelElement(doc, "r")), c.text);
    }
}

// The shape of each reader's own file, well-formed apart from one fault that the DOM alone
// would have read through.
const QByteArray ParGenDoubled = "<Par_Gen>\n  <Modbus_TCP_Slave_IP1>10</Modbus_TCP_Slave_IP1>\n"
                                 "  <Modbus_TCP_Slave_Port a=\"1\" a=\"2\">1502</Modbus_TCP_Slave_Port>\n</Par_Gen>\n";
const QByteArray EnOceanJoined =
    "<EnOcean>\n  <DevicesList>\n    <Device Id=\"0x1A2\" Secure_Type=\"0\" Key=\"\" RollCode=\"\" RollCodeAlg=\"0\" "
    "RollCodeTx=\"0\" CMACAlg=\"0\" DataCript=\"0\" PTM=\"0\"/>\n  </DevicesList>\n</EnOcean>\n"
    "<EnOcean>\n</EnOcean>\n";

class ReaderRefusal : public ::testing::Test
{
protected:
    void write(const QString& name, const QByteArray& data)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(ReaderRefusal, ParGenGivesItsDefaultsAndTheReason)
{
    write(QStringLiteral("ParGen.xml"), ParGenDoubled);
    const ParGenLoad load = Load_ParGen(path(QStringLiteral("ParGen.xml")));
    ASSERT_TRUE(load.error);
    EXPECT_EQ(load.error->message, QStringLiteral("duplicate attribute (line 3)"));
    EXPECT_EQ(load.values, ParGenValues());
}

TEST_F(ReaderRefusal, EnOceanFileReportsNotWellFormedWithTheLine)
{
    write(QStringLiteral("EnOcean.xml"), EnOceanJoined);
    TEnOcean_Model model;
    const EnOceanLoadReport report = model.Load_Configuration(path(QStringLiteral("EnOcean.xml")));
    EXPECT_EQ(report.fault, EnOceanLoadReport::Fault::NotWellFormed);
    EXPECT_EQ(report.line, 6);
    EXPECT_TRUE(report.reason.endsWith(QStringLiteral(": junk after document element"))) << report.reason.toStdString();
    EXPECT_TRUE(model.DevList.empty());
}

TEST_F(ReaderRefusal, CompileRefusesAndWritesNothing)
{
    write(QStringLiteral("ParGen.xml"), ParGenDoubled);
    const QString bin = path(QStringLiteral("bin"));
    const QString message = tessel::testing::messageOf(compileConfiguration(
        path(QStringLiteral("ParGen.xml")), path(QStringLiteral("EnOcean.xml")), TCatalog_EnOcean(), bin));
    EXPECT_TRUE(message.endsWith(QStringLiteral("is not well-formed XML: duplicate attribute (line 3).")))
        << message.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(bin).filePath(QStringLiteral("bank1.bin"))));

    write(QStringLiteral("ParGen.xml"), QByteArray());
    write(QStringLiteral("EnOcean.xml"), EnOceanJoined);
    EXPECT_TRUE(tessel::testing::messageOf(
                    compileConfiguration(QString(), path(QStringLiteral("EnOcean.xml")), TCatalog_EnOcean(), bin))
                    .endsWith(QStringLiteral("junk after document element (line 6).")));
}

TEST_F(ReaderRefusal, SettingsFallBackToTheirDefaults)
{
    // Read as it stands, the second root would go unnoticed and the project and address be used.
    const QByteArray settings = "<Tessel>\n  <lastproj><projectname>Plant</projectname></lastproj>\n"
                                "  <lastipadd><ipaddress>10.0.0.9</ipaddress></lastipadd>\n</Tessel>\n";
    write(QStringLiteral("Tessel.xml"), settings);
    AppValues read;
    read.programFolder = m_dir.path();
    Read_Setting(read);
    ASSERT_EQ(read.nameConf, QStringLiteral("Plant"));

    write(QStringLiteral("Tessel.xml"), settings + "<Tessel/>\n");
    AppValues values;
    values.programFolder = m_dir.path();
    Read_Setting(values);
    EXPECT_EQ(values.nameConf, QString());
    EXPECT_EQ(values.ipAddress, QStringLiteral("192.168.2.205"));
}

TEST_F(ReaderRefusal, CatalogStaysEmptyWithTheReason)
{
    write(QStringLiteral("eep.xml"), "<eep><profile><rorg><number>0xF6</number><title>RPS &amp Telegram</title>"
                                     "</rorg></profile></eep>");
    TCatalog_EnOcean catalog;
    QString error;
    EXPECT_FALSE(tessel::testing::readCatalog(catalog, path(QStringLiteral("eep.xml")), &error));
    EXPECT_EQ(error, QStringLiteral("not well-formed (invalid token) (line 1)"));
    EXPECT_TRUE(catalog.List_Rorg.empty());
}

TEST_F(ReaderRefusal, LargeCatalogIsKeptOnlyWhenWellFormed)
{
    // The profiles of a document the check refuses must never reach the catalog, nor disturb what
    // it already holds.
    write(QStringLiteral("small.xml"), "<eep><profile><rorg><number>0xD5</number><title>1BS</title></rorg>"
                                       "</profile></eep>");
    QByteArray body("<eep><profile>\n");
    int rorgs = 0;
    while (body.size() < 400 * 1024) {
        body += "<rorg><number>0xF6</number><title>RPS Telegram</title></rorg>\n";
        ++rorgs;
    }
    const int lastLine = static_cast<int>(body.count('\n')) + 1;
    write(QStringLiteral("large.xml"), body + "</profile></eep>\n");
    write(QStringLiteral("doubled.xml"), body + "<rorg n=\"1\" n=\"2\"/></profile></eep>\n");

    TCatalog_EnOcean catalog;
    ASSERT_TRUE(tessel::testing::readCatalog(catalog, path(QStringLiteral("small.xml")), nullptr));
    QString error;
    EXPECT_FALSE(tessel::testing::readCatalog(catalog, path(QStringLiteral("doubled.xml")), &error));
    EXPECT_EQ(error, QStringLiteral("duplicate attribute (line %1)").arg(lastLine));
    ASSERT_EQ(catalog.List_Rorg.size(), 1u);
    EXPECT_EQ(catalog.List_Rorg[0]->Number, 0xD5);
    EXPECT_EQ(catalog.Rorg_SL.size(), 1);

    ASSERT_TRUE(tessel::testing::readCatalog(catalog, path(QStringLiteral("large.xml")), nullptr));
    EXPECT_EQ(catalog.List_Rorg.size(), static_cast<std::size_t>(rorgs) + 1);
    EXPECT_EQ(catalog.Rorg_SL.size(), rorgs + 1);
    EXPECT_EQ(catalog.List_Rorg.back()->Number, 0xF6);
}

} // namespace
