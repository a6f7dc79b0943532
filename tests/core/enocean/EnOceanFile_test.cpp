#include "enocean/DeviceKey.h"
#include "enocean/TEnOcean_Model.h"
#include "support/Results.h"

#include "EnOceanDescribe.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Fault = EnOceanLoadReport::Fault;

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QString fixture(const char* name)
{
    return QStringLiteral(TESSEL_FIXTURES "/enocean/") + QString::fromLatin1(name);
}

TRorFunTyp& addEntry(TRorFunTypList& list, int rorg, int func, int type)
{
    auto entry = std::make_unique<TRorFunTyp>();
    entry->RorgNum = rorg;
    entry->FuncNum = func;
    entry->TypeNum = type;
    list.push_back(std::move(entry));
    return *list.back();
}

void addVariable(TRorFunTyp& entry, int caseIndex, const QString& data, int offs, int size, int pos, int bit)
{
    entry.VariableList.push_back(std::make_unique<TVarEnOcean>(TVarEnOcean{data, offs, size, pos, bit, caseIndex}));
}

// The model that full_model.xml holds: both lists, escaped and non-ASCII texts, a hexadecimal ID,
// negative and extreme numbers, values kept for security levels not chosen, two equal IDs.
TDeviceList fullModel()
{
    TDeviceList devices;
    auto d1 = std::make_unique<TDevice_EnOcean>();
    d1->Id = QStringLiteral("0x0180A5F2");
    d1->Secure_Type = 2;
    d1->Key = QStringLiteral("K&<\"1");
    d1->RollCode = QStringLiteral("00FF");
    d1->RollCodeAlg = 1;
    d1->RollCodeTx = 1;
    d1->CMACAlg = 2;
    d1->DataCript = 1;
    d1->PTM = 1;
    TRorFunTyp& a5 = addEntry(d1->UnidirectionalList, 0xA5, 2, 5);
    addVariable(a5, 0, QStringLiteral("TMP"), 16, 8, 10, 0);
    addVariable(a5, -1, QStringLiteral("HUM"), 8, 8, -3, 7);
    addEntry(d1->UnidirectionalList, 0xF6, 2, 1);
    TRorFunTyp& sack = addEntry(d1->SmartACKList, 0xA5, 0x10, 3);
    addVariable(sack, 2, QStringLiteral("Temp\u00e9rature"), 0, 10, 2147483647, 3);
    devices.push_back(std::move(d1));

    auto d2 = std::make_unique<TDevice_EnOcean>();
    d2->Id = QStringLiteral("4294967296");
    d2->Key = QStringLiteral("kept while unsecure");
    devices.push_back(std::move(d2));

    auto d3 = std::make_unique<TDevice_EnOcean>();
    d3->Id = QStringLiteral("4294967296");
    d3->Secure_Type = 1;
    TRorFunTyp& d2e = addEntry(d3->UnidirectionalList, 0xD2, 1, 0);
    addVariable(d2e, 1, QString(), -2147483647 - 1, 0, 0, 0);
    devices.push_back(std::move(d3));
    return devices;
}

TEST(EnOceanFileWrite, WritesTheExactShape)
{
    TDeviceList bare;
    bare.push_back(std::make_unique<TDevice_EnOcean>());
    const struct
    {
        const char* fixture;
        TDeviceList devices;
    } cases[] = {{"empty_model.xml", {}}, {"bare_device.xml", std::move(bare)}, {"full_model.xml", fullModel()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray expected = readBytes(fixture(c.fixture));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(enOceanDocument(c.devices).toStdString(), expected.toStdString());
    }
}

TEST(EnOceanFileWrite, RoundTripKeepsEverything)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EnOcean.xml"));
    TEnOcean_Model written;
    written.DevList = fullModel();
    ASSERT_EQ(tessel::testing::messageOf(written.saveConfiguration(path)), QString());

    TEnOcean_Model read;
    const EnOceanLoadReport report = read.Load_Configuration(path);
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(report.fault, Fault::None);
    EXPECT_EQ(report.devicesRead, 3);
    EXPECT_EQ(describe(read.DevList), describe(fullModel()));
    EXPECT_EQ(tessel::testing::messageOf(read.saveConfiguration(path)), QString());
    EXPECT_EQ(readBytes(path), readBytes(fixture("full_model.xml")));
    EXPECT_FALSE(QFile::exists(TEnOcean_Model::backupPathFor(path)));
}

TEST(EnOceanFileWrite, TextsWithLineBreaksAndAllReservedCharactersSurvive)
{
    TDeviceList devices;
    devices.push_back(std::make_unique<TDevice_EnOcean>());
    devices[0]->Id = QStringLiteral(" 0x1F");
    devices[0]->Key = QStringLiteral("a\tb\nc\r'\"<>&]]>");
    devices[0]->RollCode = QStringLiteral("  ");
    addVariable(addEntry(devices[0]->UnidirectionalList, 1, 2, 3), 0, QStringLiteral("x\ny"), 0, 0, 0, 0);
    TDeviceList read;
    EXPECT_TRUE(readEnOceanDocument(enOceanDocument(devices), read).complete());
    EXPECT_EQ(describe(read), describe(devices));
}

TEST(EnOceanFileRead, FollowsTheLenientReadingRules)
{
    // Devices and entries are taken whatever their element names; comments, text and the Remote
    // list are passed over; missing texts read as empty; missing lists stay empty.
    const QByteArray data = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- leading comment -->
<EnOcean>
  <Other/>
  <DevicesList>
    <!-- a comment among the devices -->
    <Sensor Secure_Type="+1" RollCodeAlg=" 2" RollCodeTx="-0" CMACAlg="0" DataCript="0x2" PTM="1">
      <Remote><RorgFuncType RorgNum="x"/></Remote>
      <UnidirectionalList>
        stray text
        <Profile RorgNum="165" FuncNum="2" TypeNum="5">
          <Other/>
          <VariablesList><V CaseInd="3" BitOffs="1" BitSize="2" Position="3" BitStart="4"/></VariablesList>
          <VariablesList><Variable CaseInd="9" Data="ignored" BitOffs="1" BitSize="2" Position="3" BitStart="4"/></VariablesList>
        </Profile>
      </UnidirectionalList>
      <UnidirectionalList><RorgFuncType RorgNum="bad"/></UnidirectionalList>
    </Sensor>
    <Device Id="7" Key="k" RollCode="r" Secure_Type="0" RollCodeAlg="0" RollCodeTx="0" CMACAlg="0" DataCript="0" PTM="0"/>
  </DevicesList>
  <DevicesList><Device/></DevicesList>
</EnOcean>
<!--SW_VERSION = 1.000-->
)";
    TDeviceList devices;
    const EnOceanLoadReport report = readEnOceanDocument(data, devices);
    EXPECT_TRUE(report.complete()) << report.text().toStdString();
    EXPECT_EQ(report.devicesRead, 2);
    EXPECT_EQ(describe(devices), "device [] 1 [] [] 2 0 0 2 1\n"
                                 "  uni 165/2/5\n"
                                 "    case 3 [] offs 1 size 2 pos 3 bit 4\n"
                                 "device [7] 0 [k] [r] 0 0 0 0 0\n");
}

TEST(EnOceanFileRead, LoadingAppendsToTheList)
{
    TEnOcean_Model model;
    model.DevList.push_back(std::make_unique<TDevice_EnOcean>());
    EXPECT_TRUE(model.Load_Configuration(fixture("bare_device.xml")).complete());
    EXPECT_EQ(model.DevList.size(), 2U);
    model.Cancel_Devices_List();
    EXPECT_TRUE(model.DevList.empty());
}

struct StopCase
{
    const char* name;
    const char* xml;
    Fault fault;
    int devicesRead;
    const char* element;
    const char* attribute;
    int line;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr const char* GoodDevice =
    R"(<Device Id="1" Key="" RollCode="" Secure_Type="0" RollCodeAlg="0" RollCodeTx="0" CMACAlg="0" DataCript="0" PTM="0"/>)";

class ReadingStops : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(ReadingStops, KeepsEarlierDevicesAndSaysWhereAndWhy)
{
    const StopCase& c = GetParam();
    const QByteArray data = QByteArray(c.xml).replace("GOOD", GoodDevice);
    TDeviceList devices;
    const EnOceanLoadReport report = readEnOceanDocument(data, devices, QStringLiteral("/x/EnOcean.xml"));
    EXPECT_FALSE(report.complete());
    EXPECT_EQ(report.fault, c.fault);
    EXPECT_EQ(report.devicesRead, c.devicesRead);
    EXPECT_EQ(devices.size(), static_cast<std::size_t>(c.devicesRead));
    EXPECT_EQ(report.element, QString::fromLatin1(c.element));
    EXPECT_EQ(report.attribute, QString::fromLatin1(c.attribute));
    EXPECT_EQ(report.line, c.line);
    EXPECT_FALSE(report.reason.isEmpty());
    const QString text = report.text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("EnOcean.xml was not read to its end"))) << text.toStdString();
    if (c.line > 0) {
        EXPECT_TRUE(text.contains(QStringLiteral("line %1").arg(c.line))) << text.toStdString();
    }
    if (*c.attribute) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.attribute))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    EnOceanFileRead, ReadingStops,
    ::testing::Values(
        StopCase{"SecondDeviceWithoutPtm",
                 "<EnOcean><DevicesList>\nGOOD\n<Device Id=\"2\" Secure_Type=\"0\" RollCodeAlg=\"0\" RollCodeTx=\"0\" "
                 "CMACAlg=\"0\" DataCript=\"0\">\n</Device>\nGOOD\n</DevicesList></EnOcean>",
                 Fault::MissingAttribute, 1, "Device", "PTM", 3},
        StopCase{"NonNumericVariableAttribute",
                 "<EnOcean><DevicesList>GOOD\n<Device Secure_Type=\"0\" RollCodeAlg=\"0\" RollCodeTx=\"0\" "
                 "CMACAlg=\"0\" DataCript=\"0\" PTM=\"0\"><SmartACKList><RorgFuncType RorgNum=\"1\" FuncNum=\"1\" "
                 "TypeNum=\"1\"><VariablesList>\n\n<Variable CaseInd=\"0\" BitOffs=\"0\" BitSize=\"1 \" Position=\"0\" "
                 "BitStart=\"0\"/></VariablesList></RorgFuncType></SmartACKList></Device></DevicesList></EnOcean>",
                 Fault::NotAnInteger, 1, "Variable", "BitSize", 4},
        StopCase{"OutOfRangeProfileNumber",
                 "<EnOcean><DevicesList>\n<Device Secure_Type=\"0\" RollCodeAlg=\"0\" RollCodeTx=\"0\" CMACAlg=\"0\" "
                 "DataCript=\"0\" PTM=\"0\"><UnidirectionalList>\n<Eep RorgNum=\"165\" FuncNum=\"2147483648\" "
                 "TypeNum=\"1\"/></UnidirectionalList></Device></DevicesList></EnOcean>",
                 Fault::NotAnInteger, 0, "Eep", "FuncNum", 3},
        StopCase{"ProfileWithoutVariablesList",
                 "<EnOcean><DevicesList>GOOD\nGOOD\n<Device Secure_Type=\"0\" RollCodeAlg=\"0\" RollCodeTx=\"0\" "
                 "CMACAlg=\"0\" DataCript=\"0\" PTM=\"0\"><UnidirectionalList>\n<RorgFuncType RorgNum=\"1\" "
                 "FuncNum=\"1\" TypeNum=\"1\"><Variables/></RorgFuncType></UnidirectionalList></Device>"
                 "</DevicesList></EnOcean>",
                 Fault::NoVariablesList, 2, "RorgFuncType", "", 4},
        StopCase{"NotWellFormed", "<EnOcean><DevicesList>GOOD\n\n</Devices></EnOcean>", Fault::NotWellFormed, 0, "", "",
                 3},
        StopCase{"EmptyFile", "", Fault::NotWellFormed, 0, "", "", 1},
        StopCase{"NoEnOceanRoot", "<!--SW_VERSION = 1.000-->\n<Enocean><DevicesList>GOOD</DevicesList></Enocean>",
                 Fault::NoRoot, 0, "", "", 0},
        StopCase{"NoDevicesList", "\n<EnOcean><Devices>GOOD</Devices></EnOcean>", Fault::NoDevicesList, 0, "EnOcean",
                 "", 2}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

KeyBytes keyBytes(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    KeyBytes key{};
    for (int i = 0; i < raw.size() && i < 16; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw.at(i));
    return key;
}

struct KeyFormCase
{
    const char* name;
    QString key;                 // the model's Key text
    const char* stored;          // the model's stored bytes in hexadecimal, or null for none
    QString keyAttribute;        // what the file's Key says (escaped as the writer escapes it)
    const char* keyHexAttribute; // the file's KeyHex, or null when the file has none
};

// Every way a device can hold its key, through the file and back: the key the gateway would get
// must survive, a file without stored bytes must come out as the design writes it, and a second
// save must write the same bytes as the first.
TEST(EnOceanFileKeys, EveryKeyFormRoundTrips)
{
    const KeyFormCase cases[] = {
        {"typed key", QStringLiteral("My secret key 16"), nullptr, QStringLiteral("My secret key 16"), nullptr},
        {"longer text from a hand-edited file stays as it is", QStringLiteral("0123456789ABCDEFGHIJ"), nullptr,
         QStringLiteral("0123456789ABCDEFGHIJ"), nullptr},
        {"text with characters beyond Latin-1 stays as it is", QStringLiteral("\u0141\u00e9&"), nullptr,
         QStringLiteral("\u0141\u00e9&amp;"), nullptr},
        {"control byte inside", {}, "41014200000000000000000000000000", {}, "41014200000000000000000000000000"},
        {"zero byte inside", {}, "41004243444546474849505152535455", {}, "41004243444546474849505152535455"},
        {"a label's key", {}, "869FAB7D296C9E48CEBFF34DF637358A", {}, "869FAB7D296C9E48CEBFF34DF637358A"},
        {"typed key ending with zero bytes", {}, "41424300000000000000000000000000", QStringLiteral("ABC"), nullptr},
        {"other key ending with zero bytes",
         {},
         "01020000000000000000000000000000",
         {},
         "01020000000000000000000000000000"},
        {"bytes above ASCII", {}, "E9E9E9E9E9E9E9E9E9E9E9E9E9E9E9E9", {}, "E9E9E9E9E9E9E9E9E9E9E9E9E9E9E9E9"},
        {"stored bytes that the Key text already holds", QStringLiteral("A\u00e9"), "41E90000000000000000000000000000",
         QStringLiteral("A\u00e9"), nullptr},
        {"stored zero key beside a stale text", QStringLiteral("old"), "00000000000000000000000000000000", {}, nullptr},
        {"stored key beside a stale text",
         QStringLiteral("old"),
         "869FAB7D296C9E48CEBFF34DF637358A",
         {},
         "869FAB7D296C9E48CEBFF34DF637358A"},
    };
    for (const KeyFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDeviceList devices;
        devices.push_back(std::make_unique<TDevice_EnOcean>());
        devices[0]->Secure_Type = 2;
        devices[0]->Key = c.key;
        if (c.stored)
            devices[0]->KeyBytesStored = keyBytes(c.stored);
        const KeyBytes key = deviceKey(*devices[0]);

        const QString written = QString::fromUtf8(enOceanDocument(devices));
        EXPECT_TRUE(written.contains(QStringLiteral(" Key=\"%1\" RollCode=").arg(c.keyAttribute)))
            << written.toStdString();
        if (c.keyHexAttribute) {
            EXPECT_TRUE(
                written.contains(QStringLiteral(" PTM=\"0\" KeyHex=\"%1\">").arg(QLatin1String(c.keyHexAttribute))))
                << written.toStdString();
        } else {
            EXPECT_FALSE(written.contains(QStringLiteral("KeyHex"))) << written.toStdString();
        }

        TDeviceList read;
        const EnOceanLoadReport report = readEnOceanDocument(written.toUtf8(), read);
        ASSERT_TRUE(report.whole()) << report.text().toStdString();
        ASSERT_EQ(read.size(), 1U);
        EXPECT_EQ(deviceKey(*read[0]), key);
        EXPECT_EQ(read[0]->KeyBytesStored.has_value(), c.keyHexAttribute != nullptr);
        EXPECT_EQ(QString::fromUtf8(enOceanDocument(read)), written);
    }
}

// A file with every key form, as this program writes it: read and written back byte for byte, each
// device with the key its Key or KeyHex gives.
TEST(EnOceanFileKeys, AFileWithEveryKeyFormComesBackAsItWas)
{
    const QByteArray file = readBytes(fixture("key_forms.xml"));
    ASSERT_FALSE(file.isEmpty());
    TDeviceList devices;
    ASSERT_TRUE(readEnOceanDocument(file, devices).whole());
    ASSERT_EQ(devices.size(), 4U);
    const char* const keys[] = {"4D7920736563726574206B6579203136", "869FAB7D296C9E48CE1BF34D0637358A",
                                "01020000000000000000000000000000", "41424300000000000000000000000000"};
    for (std::size_t i = 0; i < devices.size(); ++i)
        EXPECT_EQ(keyHex(deviceKey(*devices[i]), QChar()), QLatin1String(keys[i])) << i;
    EXPECT_EQ(enOceanDocument(devices).toStdString(), file.toStdString());
}

TEST(EnOceanFileKeys, AKeyHexThatSpellsNoKeyFallsBackToKeyAndIsSaid)
{
    const char* const values[] = {"", "zz", "00112233", "869FAB7D296C9E48CEBFF34DF637358A0",
                                  "0x869FAB7D296C9E48CEBFF34DF637358A"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const QByteArray data = QByteArray("<EnOcean><DevicesList>\n") + GoodDevice +
                                "\n<Device Id=\"2\" Key=\"fallback\" RollCode=\"\" Secure_Type=\"1\" RollCodeAlg=\"0\" "
                                "RollCodeTx=\"0\" CMACAlg=\"0\" DataCript=\"0\" PTM=\"0\" KeyHex=\"" +
                                value + "\"/>\n" + GoodDevice + "\n</DevicesList></EnOcean>";
        TDeviceList devices;
        const EnOceanLoadReport report = readEnOceanDocument(data, devices, QStringLiteral("/x/EnOcean.xml"));
        // Reading goes on: every device is there, the second with its Key text.
        EXPECT_TRUE(report.complete());
        EXPECT_FALSE(report.whole());
        ASSERT_EQ(devices.size(), 3U);
        EXPECT_EQ(devices[1]->Key, QStringLiteral("fallback"));
        EXPECT_FALSE(devices[1]->KeyBytesStored.has_value());
        ASSERT_EQ(report.setAside.size(), 1U);
        EXPECT_EQ(report.setAside[0].element, QStringLiteral("Device"));
        EXPECT_EQ(report.setAside[0].attribute, QStringLiteral("KeyHex"));
        EXPECT_EQ(report.setAside[0].line, 3);
        const QString text = report.text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("EnOcean.xml (line 3, element Device, attribute KeyHex): ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Key is used instead"))) << text.toStdString();
        // The value may be most of a key: the report never quotes it.
        if (*value) {
            EXPECT_FALSE(text.contains(QString::fromLatin1(value))) << text.toStdString();
        }
    }
}

TEST(EnOceanFileKeys, ADroppedDeviceTakesWhatItSetAsideWithIt)
{
    const QByteArray data =
        QByteArray("<EnOcean><DevicesList>\n") + GoodDevice +
        "\n<Device Id=\"2\" Key=\"\" RollCode=\"\" Secure_Type=\"1\" RollCodeAlg=\"0\" RollCodeTx=\"0\" "
        "CMACAlg=\"0\" DataCript=\"0\" PTM=\"0\" KeyHex=\"zz\"><UnidirectionalList><RorgFuncType "
        "RorgNum=\"1\"/></UnidirectionalList></Device>\n</DevicesList></EnOcean>";
    TDeviceList devices;
    const EnOceanLoadReport report = readEnOceanDocument(data, devices);
    EXPECT_EQ(report.fault, Fault::MissingAttribute);
    EXPECT_TRUE(report.setAside.empty());
    EXPECT_EQ(devices.size(), 1U);
    EXPECT_FALSE(report.text().contains(QStringLiteral("KeyHex"))) << report.text().toStdString();
}

class EnOceanBackup : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("EnOcean.xml")); }
    QString bak() const { return dir.filePath(QStringLiteral("EnOcean.xml.bak")); }

    QTemporaryDir dir;
    const QByteArray cutShort = QByteArray("<EnOcean><DevicesList>") + GoodDevice + "<Device Id=\"2\"/>" + GoodDevice +
                                "</DevicesList></EnOcean>";
};

TEST_F(EnOceanBackup, FirstSaveAfterAnIncompleteReadKeepsThePreviousFile)
{
    writeBytes(path(), cutShort);
    TEnOcean_Model model;
    const EnOceanLoadReport report = model.Load_Configuration(path());
    ASSERT_FALSE(report.complete());
    EXPECT_EQ(report.path, path());
    ASSERT_EQ(model.DevList.size(), 1U);
    EXPECT_EQ(model.pendingBackupPath(), bak());

    ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path())), QString());
    EXPECT_EQ(readBytes(bak()), cutShort);
    EXPECT_EQ(readBytes(path()), enOceanDocument(model.DevList));
    EXPECT_TRUE(model.pendingBackupPath().isEmpty());

    // Later saves replace the file only: the backup still holds what the user lost.
    model.DevList.clear();
    ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path())), QString());
    EXPECT_EQ(readBytes(bak()), cutShort);
}

TEST_F(EnOceanBackup, EveryKindOfIncompleteFileIsKept)
{
    const QByteArray files[] = {"<EnOcean><DevicesList>", "<Root/>", "<EnOcean/>", cutShort, ""};
    for (const QByteArray& content : files) {
        SCOPED_TRACE(content.toStdString());
        QFile::remove(bak());
        writeBytes(path(), content);
        TEnOcean_Model model;
        EXPECT_FALSE(model.Load_Configuration(path()).complete());
        ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path())), QString());
        EXPECT_EQ(readBytes(bak()), content);
        EXPECT_TRUE(QFile::exists(bak()));
    }
}

TEST_F(EnOceanBackup, NoBackupAfterACompleteReadOrWithoutAFile)
{
    TEnOcean_Model model;
    const EnOceanLoadReport none = model.Load_Configuration(path());
    EXPECT_EQ(none.fault, Fault::NoFile);
    EXPECT_TRUE(none.complete());
    EXPECT_TRUE(none.text().isEmpty());
    ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path())), QString());
    EXPECT_EQ(readBytes(path()), readBytes(fixture("empty_model.xml")));

    EXPECT_TRUE(model.Load_Configuration(path()).complete());
    ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path())), QString());
    EXPECT_FALSE(QFile::exists(bak()));
}

TEST_F(EnOceanBackup, ACompleteReadingLaterCancelsTheBackup)
{
    writeBytes(path(), cutShort);
    TEnOcean_Model model;
    EXPECT_FALSE(model.Load_Configuration(path()).complete());
    // The window was closed with Cancel and the file mended by hand before it opened again.
    writeBytes(path(), readBytes(fixture("bare_device.xml")));
    model.Cancel_Devices_List();
    EXPECT_TRUE(model.Load_Configuration(path()).complete());
    ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path())), QString());
    EXPECT_FALSE(QFile::exists(bak()));
}

TEST_F(EnOceanBackup, AFailedBackupWritesNothing)
{
    writeBytes(path(), cutShort);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("EnOcean.xml.bak"))); // cannot be replaced by a file
    TEnOcean_Model model;
    EXPECT_FALSE(model.Load_Configuration(path()).complete());
    const Result<void> saved = model.saveConfiguration(path());
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().message.contains(QStringLiteral("EnOcean.xml.bak")))
        << saved.error().message.toStdString();
    EXPECT_FALSE(model.Save_Configuration(path()));
    EXPECT_EQ(readBytes(path()), cutShort);
    EXPECT_EQ(model.pendingBackupPath(), bak());
}

TEST_F(EnOceanBackup, AKeyHexSetAsideKeepsThePreviousFile)
{
    const QByteArray withBadKey = QByteArray("<EnOcean><DevicesList><Device Id=\"1\" Key=\"k\" RollCode=\"\" "
                                             "Secure_Type=\"1\" RollCodeAlg=\"0\" RollCodeTx=\"0\" CMACAlg=\"0\" "
                                             "DataCript=\"0\" PTM=\"0\" KeyHex=\"0011\"/></DevicesList></EnOcean>");
    writeBytes(path(), withBadKey);
    TEnOcean_Model model;
    EXPECT_FALSE(model.Load_Configuration(path()).whole());
    EXPECT_EQ(model.pendingBackupPath(), bak());
    ASSERT_EQ(tessel::testing::messageOf(model.saveConfiguration(path())), QString());
    EXPECT_EQ(readBytes(bak()), withBadKey);
    EXPECT_FALSE(readBytes(path()).contains("KeyHex"));
}

TEST(EnOceanFileSave, AFailedWriteIsReportedAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/EnOcean.xml"));
    TEnOcean_Model model;
    model.DevList = fullModel();
    EXPECT_FALSE(model.Save_Configuration(path));
    EXPECT_FALSE(model.saveConfiguration(path).ok());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(EnOceanFileLoad, AFolderInPlaceOfTheFileIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("EnOcean.xml")));
    TEnOcean_Model model;
    const EnOceanLoadReport report = model.Load_Configuration(dir.filePath(QStringLiteral("EnOcean.xml")));
    EXPECT_EQ(report.fault, Fault::Unreadable);
    EXPECT_FALSE(report.complete());
    EXPECT_FALSE(report.text().isEmpty());
}

} // namespace
} // namespace tessel
