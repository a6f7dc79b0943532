#include "app/AppValues.h"
#include "app/USettings.h"
#include "comm/UParGen.h"
#include "common/Xml.h"
#include "enocean/EnOceanFile.h"
#include "enocean/TEnOcean_Model.h"

#include "QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

using namespace tessel;

namespace {

// Characters that a reader changes when they stand raw in a file: a CR (alone or before a LF) becomes
// a LF anywhere, TAB and LF become blanks in an attribute, and blanks alone vanish as element text.
// Each comes in a file as a reference, as another program or a hand edit writes it.
struct CharCase
{
    const char* name;
    QString value;
    const char* reference;
};

void PrintTo(const CharCase& c, std::ostream* os)
{
    *os << c.name;
}

const CharCase charCases[] = {
    {"cr_after_a_number", QStringLiteral("5\r"), "5&#013;"},
    {"cr_alone", QStringLiteral("\r"), "&#13;"},
    {"lf", QStringLiteral("a\nb"), "a&#10;b"},
    {"tab", QStringLiteral("a\tb"), "a&#x9;b"},
    {"crlf", QStringLiteral("a\r\nb"), "a&#13;&#10;b"},
    {"cr_lf_tab_crlf", QStringLiteral("\r1\n2\t3\r\n"), "&#13;1&#10;2&#9;3&#13;&#10;"},
    {"blanks_and_a_cr", QStringLiteral(" \t\r\n "), "&#32;&#9;&#13;&#10;&#32;"},
    {"blanks_and_crlf_twice", QStringLiteral("\r\n\r\n"), "&#13;&#10;&#13;&#10;"},
};

// One place where a file written by this program carries a text: how a file holding it looks, how
// the text is read from a file, and the file that is written for the text.
struct Carrier
{
    const char* name;
    std::function<QByteArray(const QByteArray& reference)> file;
    std::function<std::optional<QString>(const QByteArray& file)> read;
    std::function<QByteArray(const QString& text)> write;
};

// The fourth address byte, where the fault was first seen.
constexpr auto Ip4 = static_cast<std::size_t>(ParGenValues::FirstIp + 3);

void PrintTo(const Carrier& c, std::ostream* os)
{
    *os << c.name;
}

std::optional<QString> readSettingsName(const QByteArray& file)
{
    QTemporaryDir dir;
    AppValues values;
    values.programFolder = dir.path();
    QFile f(values.settingsPath());
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return std::nullopt;
    f.close();
    Read_Setting(values);
    return values.nameConf;
}

std::optional<QString> readDeviceId(const QByteArray& file)
{
    TDeviceList devices;
    if (!readEnOceanDocument(file, devices).complete() || devices.size() != 1)
        return std::nullopt;
    return devices.front()->Id;
}

const Carrier carriers[] = {
    {"element_text", [](const QByteArray& ref) { return "<r><t>" + ref + "</t></r>"; },
     [](const QByteArray& file) -> std::optional<QString> {
         pugi::xml_document doc;
         if (!xml::loadBuffer(doc, file).ok())
             return std::nullopt;
         return xml::childText(doc.child("r"), "t");
     },
     [](const QString& text) {
         pugi::xml_document doc;
         doc.append_child("r")
             .append_child("t")
             .append_child(xml::textNodeType(text))
             .set_value(text.toUtf8().constData());
         return xml::toBytes(doc);
     }},
    {"attribute", [](const QByteArray& ref) { return "<r t=\"" + ref + "\"/>"; },
     [](const QByteArray& file) -> std::optional<QString> {
         pugi::xml_document doc;
         if (!xml::loadBuffer(doc, file).ok())
             return std::nullopt;
         return xml::attributeText(doc.child("r"), "t");
     },
     [](const QString& text) {
         pugi::xml_document doc;
         doc.append_child("r").append_attribute("t").set_value(text.toUtf8().constData());
         return xml::toBytes(doc);
     }},
    {"ParGen_xml",
     [](const QByteArray& ref) {
         return "<Par_Gen>\n  <Modbus_TCP_Slave_IP4>" + ref + "</Modbus_TCP_Slave_IP4>\n</Par_Gen>\n";
     },
     [](const QByteArray& file) -> std::optional<QString> {
         pugi::xml_document doc;
         if (!xml::loadBuffer(doc, file).ok())
             return std::nullopt;
         return Read_ParGen(doc).bytes[Ip4];
     },
     [](const QString& text) {
         ParGenValues values;
         values.bytes[Ip4] = text;
         return parGenDocument(values);
     }},
    {"Tessel_xml",
     [](const QByteArray& ref) {
         return "<Conf_Settings><lastproj><projectname>" + ref + "</projectname></lastproj></Conf_Settings>";
     },
     readSettingsName,
     [](const QString& text) {
         AppValues values;
         values.nameConf = text;
         return settingsDocument(values);
     }},
    {"EnOcean_xml",
     [](const QByteArray& ref) {
         return "<EnOcean><DevicesList><Device Id=\"" + ref +
                "\" Secure_Type=\"0\" Key=\"\" RollCode=\"\" RollCodeAlg=\"0\" RollCodeTx=\"0\" CMACAlg=\"0\" "
                "DataCript=\"0\" PTM=\"0\"/></DevicesList></EnOcean>";
     },
     readDeviceId,
     [](const QString& text) {
         TDeviceList devices;
         devices.push_back(std::make_unique<TDevice_EnOcean>());
         devices.front()->Id = text;
         return enOceanDocument(devices);
     }},
};

class CharacterRoundTrip : public ::testing::TestWithParam<std::tuple<Carrier, CharCase>>
{
};

// What a file held is what the next file holds, however the first one wrote it: the value read from
// the file is written, and the written file reads back to that value and is written again unchanged.
TEST_P(CharacterRoundTrip, ComesBackAsTheFileHeldIt)
{
    const auto& [carrier, c] = GetParam();
    const std::optional<QString> held = carrier.read(carrier.file(c.reference));
    ASSERT_EQ(held, c.value);

    const QByteArray written = carrier.write(c.value);
    SCOPED_TRACE(written.toStdString());
    EXPECT_FALSE(written.contains('\r'));
    const std::optional<QString> again = carrier.read(written);
    ASSERT_EQ(again, c.value);
    EXPECT_EQ(carrier.write(*again), written);
}

INSTANTIATE_TEST_SUITE_P(InEveryWrittenFile, CharacterRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(carriers), ::testing::ValuesIn(charCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A control character pasted into a box (a rolling code, a network byte, a configuration name) has
// no place in an XML file: written as a reference, no reader would take the file again. Each save
// refuses it, names the file, and leaves the previous file as it was.
TEST(XmlWriting, AValueNoFileCanCarryIsRefusedAndThePreviousFileStays)
{
    const QString pasted = QStringLiteral("12") + QChar(0x01);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char* file;
        std::function<Result<void>(const QString& path, const QString& value)> save;
    } cases[] = {
        {"EnOcean.xml",
         [](const QString& path, const QString& value) {
             TEnOcean_Model model;
             TDevice_EnOcean device;
             device.Id = QStringLiteral("0x01A2B3C4");
             device.RollCode = value;
             (void)model.addDevice(std::move(device));
             return model.saveConfiguration(path);
         }},
        {"ParGen.xml",
         [](const QString& path, const QString& value) {
             ParGenValues values;
             values.bytes[Ip4] = value;
             return Save_ParGen(path, values);
         }},
        {"Tessel.xml",
         [&dir](const QString&, const QString& value) {
             AppValues values;
             values.programFolder = dir.path();
             values.nameConf = value;
             return Save_Setting(values);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(c.save(path, QStringLiteral("12")).ok());
        const QByteArray before = fileBytes(path);
        ASSERT_FALSE(before.isEmpty());
        const Result<void> refused = c.save(path, pasted);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.error().message.contains(QStringLiteral("cannot carry")))
            << refused.error().message.toStdString();
        EXPECT_EQ(fileBytes(path), before);
    }
}
