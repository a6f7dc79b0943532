// The device import: IDs in the forms lists use, every outcome of a row against a configuration and
// the rows before it, Positions given to rows without one, the spreadsheet files of German and
// Italian offices, and the round trip of a whole configuration through the device list to byte-equal
// images.
#include "QtPrinters.h"

#include "catalog/UEnOcean_Catalog.h"
#include "enocean/DeviceKey.h"
#include "enocean/EnOceanFile.h"
#include "enocean/TEnOcean_Model.h"
#include "image/USaveBincc.h"
#include "lang/ULanguage.h"
#include "map/DeviceCsv.h"
#include "map/DeviceImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessel;

namespace {

const TCatalog_EnOcean& catalog()
{
    static const TCatalog_EnOcean shipped = [] {
        TCatalog_EnOcean c;
        c.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml"));
        return c;
    }();
    return shipped;
}

const std::vector<LanguageTable>& languages()
{
    static const std::vector<LanguageTable> tables = columnTitleLanguages(QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE"));
    return tables;
}

const LanguageTable english;

std::unique_ptr<TRorFunTyp> entry(int rorg, int func, int type, std::vector<TVarEnOcean> variables = {})
{
    auto e = std::make_unique<TRorFunTyp>();
    e->RorgNum = rorg;
    e->FuncNum = func;
    e->TypeNum = type;
    for (TVarEnOcean& v : variables)
        e->VariableList.push_back(std::make_unique<TVarEnOcean>(std::move(v)));
    return e;
}

TVarEnOcean variable(const char* data, int caseIndex, int bitOffs, int bitSize, int position, int bitStart = 0)
{
    return TVarEnOcean{QString::fromUtf8(data), bitOffs, bitSize, position, bitStart, caseIndex};
}

ImportPlan plan(const QByteArray& csv, const TDeviceList& devices)
{
    const Result<DeviceSheet> sheet = readDeviceSheet(csv, languages());
    EXPECT_TRUE(sheet.ok());
    return sheet.ok() ? planImport(sheet.value(), devices, catalog(), english) : ImportPlan{};
}

QByteArray fixture(const char* name)
{
    QFile file(QDir(QStringLiteral(TESSEL_FIXTURES "/import")).filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

const char* outcomeName(ImportOutcome o)
{
    switch (o) {
    case ImportOutcome::NewDevice:
        return "new device";
    case ImportOutcome::NewProfile:
        return "new profile";
    case ImportOutcome::NewVariable:
        return "new variable";
    case ImportOutcome::Identical:
        return "identical";
    case ImportOutcome::Conflict:
        return "conflict";
    case ImportOutcome::Refused:
        return "refused";
    }
    return "";
}

} // namespace

TEST(DeviceImport, IdsInTheFormsListsAndLabelsWriteThem)
{
    using Kind = DeviceIdReading::Kind;
    const struct
    {
        const char* text;
        Kind kind;
        std::uint32_t id;
    } cases[] = {
        {"0x01A2B3C4", Kind::Ok, 0x01A2B3C4},
        {" 01a2b3c4 ", Kind::Ok, 0x01A2B3C4},
        {"01 A2 B3 C4", Kind::Ok, 0x01A2B3C4},
        {"01:A2:B3:C4", Kind::Ok, 0x01A2B3C4},
        {"0x0001A2B3C4", Kind::Ok, 0x01A2B3C4},
        {"05123456", Kind::Ok, 0x05123456}, // eight digits, as a label prints them
        {"27440068", Kind::Ok, 0x27440068},
        {"4294967294", Kind::Ok, 0xFFFFFFFE},
        {"123", Kind::Ok, 123},
        {"0x1FFFFFFFF", Kind::Over32, 0},
        {"4294967296", Kind::Over32, 0},
        {"E2:15:00:01:02:03", Kind::Bits48, 0},
        {"E21500010203", Kind::Bits48, 0},
        {"00:00:01:A2:B3:C4", Kind::Ok, 0x01A2B3C4}, // the 48-bit field of a label's 30S
        {"000001A2B3C4", Kind::Ok, 0x01A2B3C4},
        {"0", Kind::Reserved, 0},
        {"0x00000000", Kind::Reserved, 0},
        {"FFFFFFFF", Kind::Reserved, 0xFFFFFFFF},
        {"Kitchen", Kind::NotNumber, 0},
        {"01:A2B3:C4", Kind::NotNumber, 0},
        {"0x", Kind::NotNumber, 0},
        {"", Kind::Empty, 0},
    };
    for (const auto& c : cases) {
        const DeviceIdReading r = readDeviceId(QString::fromUtf8(c.text));
        EXPECT_EQ(r.kind, c.kind) << c.text;
        if (c.kind == Kind::Ok || c.kind == Kind::Reserved) {
            EXPECT_EQ(r.id, c.id) << c.text;
        }
    }
}

TEST(DeviceImport, EveryOutcomeWithItsReason)
{
    TDeviceList devices;
    auto plain = std::make_unique<TDevice_EnOcean>();
    plain->Id = QStringLiteral("27440068"); // 0x01A2B3C4, typed in decimal
    plain->UnidirectionalList.push_back(entry(0xA5, 0x02, 0x05, {variable("Temperature", 0, 16, 8, 0)}));
    devices.push_back(std::move(plain));
    auto full = std::make_unique<TDevice_EnOcean>();
    full->Id = QStringLiteral("0x0A000001");
    for (int type = 1; type <= 4; ++type)
        full->UnidirectionalList.push_back(entry(0xA5, 0x04, type));
    devices.push_back(std::move(full));

    const ImportPlan p = plan("ID,EEP,Case,Data,Shortcut,Position,Bit Start,Security,Key,Room\n"
                              "0x01A2B3C4,A5-02-05,1,Temperature,,0,0,,,Hall\n"
                              "01A2B3C4,a5-04-01,,,HUM,5,0\n"
                              "0x01A2B3C4,A50205,,Temperature,,7,0\n"
                              "0x01A2B3C4,,,,,,,Secure Pre Shared Key\n"
                              "0x05000001,D2-01-00,,Output value\n"
                              "0x05000001,D2-01-00,,Dim value,,20,0\n"
                              "0x05000001,D2-01-00,1,Output value,,20,0\n"
                              "0x05000002,A5-99-99\n"
                              "0x05000002,A5-02-05,,Nonsense\n"
                              "E2:15:00:01:02:03\n"
                              "0x1FFFFFFFF\n"
                              "0\n"
                              "0x05000003,A5-02-05,,TMP\n"
                              "0x05000003,F6-02-01,,Rocker 2nd action,,,3\n"
                              "0x05000003,xyz\n"
                              "0x05000003,A5-02-05,,TMP,,abc\n"
                              "0x05000003,A5-02-05,,TMP,,1,9\n"
                              "0x05000004,,,,,,,Maybe\n"
                              "0x0A000001,A5-02-05\n"
                              "0x05000006,\"A5-02-05\"x\n"
                              "0x05000007,,,,,,,,00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF\n"
                              "0x05000007,A5-04-01,1,Humidity,,30,0,1\n"
                              ",A5-02-05\n",
                              devices);
    const struct
    {
        ImportOutcome outcome;
        const char* text;
    } expected[] = {
        {ImportOutcome::Identical, "Line 2: identical to what is there, skipped: 0x01A2B3C4 A5-02-05 \"Temperature\" "
                                   "(Position 0, Bit Start 0)"},
        {ImportOutcome::NewProfile,
         "Line 3: new profile of device 0x01A2B3C4 A5-04-01 \"Humidity\" (Position 5, Bit Start 0)"},
        {ImportOutcome::Conflict, "Line 4: conflict: the device 0x01A2B3C4 has this variable already: 0x01A2B3C4 "
                                  "A5-02-05 \"Temperature\" (Position 0, Bit Start 0)"},
        {ImportOutcome::Conflict, "Line 5: conflict: the device 0x01A2B3C4 exists with other settings: Security"},
        {ImportOutcome::Refused,
         "Line 6: refused: 0x05000001 D2-01-00: the data field Output value is in several cases of D2-01-00 (1 -> "
         "CMD 0x1 - Actuator Set Output; 4 -> CMD 0x4 - Actuator Status Response): give the Case"},
        {ImportOutcome::NewDevice, "Line 7: new device 0x05000001 D2-01-00 \"Dim value\" (Position 20, Bit Start 0)"},
        {ImportOutcome::Conflict, "Line 8: conflict: 0x05000001 D2-01-00 \"Dim value\" (Position 20, Bit Start 0) "
                                  "and 0x05000001 D2-01-00 \"Output value\" (Position 20, Bit Start 0) start at the "
                                  "same Position and Bit Start."},
        {ImportOutcome::Refused, "Line 9: refused: 0x05000002 A5-99-99: the profile A5-99-99 is not in the catalog"},
        {ImportOutcome::Refused,
         "Line 10: refused: 0x05000002 A5-02-05: the profile A5-02-05 has no data field Nonsense"},
        {ImportOutcome::Refused,
         "Line 11: refused: the ID E2:15:00:01:02:03 has 48 bits: a Bluetooth device, not an EnOcean one"},
        {ImportOutcome::Refused,
         "Line 12: refused: the ID 0x1FFFFFFFF is no 32-bit device ID (0 and 0xFFFFFFFF name no device)"},
        {ImportOutcome::Refused, "Line 13: refused: the ID 0 is no 32-bit device ID (0 and 0xFFFFFFFF name no device)"},
        {ImportOutcome::NewDevice,
         "Line 14: new device 0x05000003 A5-02-05 \"Temperature\" (Position 31, Bit Start 0)"},
        {ImportOutcome::NewProfile,
         "Line 15: new profile of device 0x05000003 F6-02-01 \"Rocker 2nd action\" (Position 32, Bit Start 3)"},
        {ImportOutcome::Refused, "Line 16: refused: 0x05000003: \"xyz\" is no profile: write it as A5-02-05"},
        {ImportOutcome::Refused, "Line 17: refused: 0x05000003 A5-02-05: Position \"abc\" is no whole number"},
        {ImportOutcome::Refused, "Line 18: refused: 0x05000003 A5-02-05: Bit Start 9 is not 0 to 7"},
        {ImportOutcome::Refused, "Line 19: refused: 0x05000004: \"Maybe\" is no security level (Unsecure, Secure Pre "
                                 "Shared Key, Secure with Manual Setting, or 0, 1, 2)"},
        {ImportOutcome::Refused, "Line 20: refused: 0x0A000001 A5-02-05: the device 0x0A000001 has four profiles "
                                 "already"},
        {ImportOutcome::Refused,
         "Line 21: refused: the line cannot be read as CSV (a quote out of place or never closed)"},
        {ImportOutcome::NewDevice, "Line 22: new device 0x05000007"},
        {ImportOutcome::NewProfile,
         "Line 23: new profile of device 0x05000007 A5-04-01 \"Humidity\" (Position 30, Bit Start 0)"},
        {ImportOutcome::Refused, "Line 24: refused: the row has no ID"},
    };
    ASSERT_EQ(p.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
        EXPECT_EQ(p.rows[i].outcome, expected[i].outcome) << i << " " << outcomeName(p.rows[i].outcome);
        EXPECT_EQ(importRowText(p.rows[i], english).toStdString(), expected[i].text);
    }
    EXPECT_EQ(p.ignoredColumns, QStringList{QStringLiteral("Room")});
    // After every Position in use, the file's later rows too; Bit Start as given.
    EXPECT_TRUE(p.rows[12].positionAssigned);
    EXPECT_TRUE(p.rows[13].positionAssigned);
    EXPECT_FALSE(p.rows[5].positionAssigned);
    EXPECT_FALSE(p.clean());
    EXPECT_EQ(importSummaryText(p, english).toStdString(),
              "3 new devices, 3 new profiles, 0 new variables, 1 identical, 3 conflicts, 13 refused");

    // What goes in: the rows that add something, in file order, as the model's own edits.
    TEnOcean_Model model;
    model.DevList = std::move(devices);
    const Result<int> applied = applyImport(p, model);
    ASSERT_TRUE(applied.ok()) << applied.error().message.toStdString();
    EXPECT_EQ(applied.value(), 6);
    ASSERT_EQ(model.DevList.size(), 5u);
    EXPECT_EQ(model.DevList[0]->UnidirectionalList.size(), 2u);
    EXPECT_EQ(model.DevList[0]->Secure_Type, 0);
    const TDevice_EnOcean& secured = *model.DevList[4];
    EXPECT_EQ(secured.Id, QStringLiteral("0x05000007"));
    EXPECT_EQ(secured.Secure_Type, 1); // a key alone secures the device with it
    EXPECT_EQ(keyHex(deviceKey(secured), QChar()), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    const TVarEnOcean& rocker = *model.DevList[3]->UnidirectionalList[1]->VariableList[0];
    EXPECT_EQ(rocker, variable("Rocker 2nd action", 0, 4, 3, 32, 3));
}

TEST(DeviceImport, SpreadsheetsOfGermanAndItalianOffices)
{
    // LibreOffice Calc in German settings: semicolons, Windows-1252, the German titles, a decimal comma
    // in a text cell; Excel in Italian settings: the same with the Italian titles, CR LF and a column
    // of its own.
    const struct
    {
        const char* file;
        QStringList ignored;
    } files[] = {{"calc_de.csv", {}}, {"excel_it.csv", {QStringLiteral("Stanza")}}};
    for (const auto& f : files) {
        const Result<DeviceSheet> sheet = readDeviceSheet(fixture(f.file), languages());
        ASSERT_TRUE(sheet.ok()) << f.file;
        EXPECT_EQ(sheet.value().delimiter, ';');
        EXPECT_EQ(sheet.value().encoding, CsvEncoding::Windows1252);
        const ImportPlan p = planImport(sheet.value(), TDeviceList(), catalog(), english);
        EXPECT_EQ(p.ignoredColumns, f.ignored) << f.file;
        QStringList texts;
        for (const ImportRowPlan& row : p.rows)
            texts.append(importRowText(row, english));
        const QStringList expected = {
            QStringLiteral("Line 2: new device 0x0180ABCD A5-02-05 \"Temperature\" (Position 0, Bit Start 0)"),
            QStringLiteral("Line 3: new profile of device 0x0180ABCD A5-04-01 \"Humidity\" (Position 1, Bit Start 0)"),
            QStringLiteral("Line 4: new device 0xFEF1A2B3 F6-02-01 \"Rocker 1st action\" (Position 2, Bit Start 0)"),
            QStringLiteral("Line 5: new variable of device 0xFEF1A2B3 F6-02-01 \"Energy Bow\" (Position 2, Bit Start "
                           "3)"),
        };
        EXPECT_EQ(texts, expected) << f.file;
        ASSERT_TRUE(p.clean());
        TEnOcean_Model model;
        ASSERT_TRUE(applyImport(p, model).ok());
        ASSERT_EQ(model.DevList.size(), 2u);
        EXPECT_EQ(model.DevList[1]->Secure_Type, 1) << f.file;
    }
}

TEST(DeviceImport, AFileWithoutAnIdColumnIsNoDeviceList)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\n\n"), QByteArray("EEP;Data\nA5-02-05;TMP\n"),
                                    QByteArray("\"ID,EEP\nA5-02-05,TMP\n")}) {
        const Result<DeviceSheet> sheet = readDeviceSheet(bytes, languages());
        ASSERT_FALSE(sheet.ok()) << bytes.constData();
        EXPECT_EQ(english[sheet.error().textIndex], QStringLiteral("The file has no header row naming the ID column."));
    }
}

namespace {

// A configuration that fills every column a device list carries: plain and secured devices, keys as
// typed text and as bytes, rolling codes and the five choices, several cases, Bit Starts and sizes, a
// profile without variables, a device without profiles and one with four profiles.
TDeviceList everyColumn()
{
    TDeviceList devices;
    auto plain = std::make_unique<TDevice_EnOcean>();
    plain->Id = QStringLiteral("27440068");
    plain->UnidirectionalList.push_back(entry(0xA5, 0x02, 0x05, {variable("Temperature", 0, 16, 8, 0)}));
    plain->UnidirectionalList.push_back(
        entry(0xA5, 0x04, 0x01, {variable("Humidity", 0, 8, 8, 1), variable("Temperature", 0, 16, 8, 2)}));
    plain->UnidirectionalList.push_back(entry(0xD2, 0x01, 0x00));
    devices.push_back(std::move(plain));

    auto rocker = std::make_unique<TDevice_EnOcean>();
    rocker->Id = QStringLiteral("0xFEF1A2B3");
    rocker->Secure_Type = 1;
    setDeviceKey(*rocker, KeyBytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD,
                                   0xEE, 0xFF});
    rocker->RollCode = QStringLiteral("1234");
    rocker->RollCodeAlg = 1;
    rocker->RollCodeTx = 1;
    rocker->CMACAlg = 2;
    rocker->DataCript = 1;
    rocker->PTM = 1;
    rocker->UnidirectionalList.push_back(entry(
        0xF6, 0x02, 0x01,
        {variable("Rocker 1st action", 0, 0, 3, 3, 0), variable("Energy Bow", 0, 3, 1, 3, 3),
         variable("Number of buttons pressed simultaneously (other bit combinations are not valid)", 1, 0, 3, 4, 0)}));
    devices.push_back(std::move(rocker));

    auto manual = std::make_unique<TDevice_EnOcean>();
    manual->Id = QStringLiteral("0x05123456");
    manual->Secure_Type = 2;
    manual->Key = QStringLiteral(" pass, \"word\" ");
    manual->RollCode = QStringLiteral("7");
    manual->UnidirectionalList.push_back(
        entry(0xD2, 0x01, 0x00, {variable("Output value", 3, 17, 7, 10, 1), variable("Dim value", 0, 8, 3, 11, 5)}));
    devices.push_back(std::move(manual));

    auto bare = std::make_unique<TDevice_EnOcean>();
    bare->Id = QStringLiteral("0x0000FF01");
    devices.push_back(std::move(bare));

    auto four = std::make_unique<TDevice_EnOcean>();
    four->Id = QStringLiteral("4000000000");
    for (int type = 1; type <= 4; ++type)
        four->UnidirectionalList.push_back(entry(0xA5, 0x02, type, {variable("Temperature", 0, 16, 8, 20 + type)}));
    devices.push_back(std::move(four));
    return devices;
}

void expectSameDevices(const TDeviceList& a, const TDeviceList& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t d = 0; d < a.size(); ++d) {
        const TDevice_EnOcean& x = *a[d];
        const TDevice_EnOcean& y = *b[d];
        EXPECT_EQ(deviceIdNumber(x.Id), deviceIdNumber(y.Id)) << d;
        EXPECT_EQ(deviceKey(x), deviceKey(y)) << d;
        EXPECT_EQ(std::tie(x.Secure_Type, x.RollCode, x.RollCodeAlg, x.RollCodeTx, x.CMACAlg, x.DataCript, x.PTM),
                  std::tie(y.Secure_Type, y.RollCode, y.RollCodeAlg, y.RollCodeTx, y.CMACAlg, y.DataCript, y.PTM))
            << d;
        ASSERT_EQ(x.UnidirectionalList.size(), y.UnidirectionalList.size()) << d;
        for (std::size_t e = 0; e < x.UnidirectionalList.size(); ++e) {
            const TRorFunTyp& p = *x.UnidirectionalList[e];
            const TRorFunTyp& q = *y.UnidirectionalList[e];
            EXPECT_EQ(std::tie(p.RorgNum, p.FuncNum, p.TypeNum), std::tie(q.RorgNum, q.FuncNum, q.TypeNum));
            ASSERT_EQ(p.VariableList.size(), q.VariableList.size());
            for (std::size_t v = 0; v < p.VariableList.size(); ++v)
                EXPECT_EQ(*p.VariableList[v], *q.VariableList[v]) << d << " " << e << " " << v;
        }
    }
}

std::pair<QByteArray, QByteArray> compiled(const TDeviceList& devices, const QString& folder)
{
    QDir().mkpath(folder);
    // The compile reads the file the access window writes.
    const QString enOcean = QDir(folder).filePath(QStringLiteral("EnOcean.xml"));
    QFile file(enOcean);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(enOceanDocument(devices));
    file.close();
    ImageCompiler compiler(catalog());
    const Result<void> done = compiler.Compile_Bin(QStringLiteral(TESSEL_FIXTURES "/image/plant/ParGen.xml"), enOcean);
    EXPECT_TRUE(done.ok()) << (done.ok() ? std::string() : done.error().message.toStdString());
    return {compiler.bank1(), compiler.bank2()};
}

} // namespace

TEST(DeviceImport, AConfigurationRoundTripsThroughItsDeviceListToTheSameImages)
{
    const TDeviceList original = everyColumn();
    for (const bool withSecurity : {true, false}) {
        const QByteArray csv = devicesCsv(original, catalog(), english, withSecurity);
        const ImportPlan p = plan(csv, TDeviceList());
        ASSERT_TRUE(p.clean()) << csv.constData();
        EXPECT_TRUE(p.ignoredColumns.isEmpty());
        TEnOcean_Model model;
        const Result<int> applied = applyImport(p, model);
        ASSERT_TRUE(applied.ok());
        if (!withSecurity) {
            // Without them the secured devices come back with their level alone.
            EXPECT_EQ(model.DevList[1]->Secure_Type, 1);
            EXPECT_EQ(deviceKey(*model.DevList[1]), KeyBytes{});
            EXPECT_FALSE(csv.contains("00112233445566778899AABBCCDDEEFF"));
            continue;
        }
        expectSameDevices(original, model.DevList);

        QTemporaryDir dir;
        const auto before = compiled(original, dir.filePath(QStringLiteral("before")));
        const auto after = compiled(model.DevList, dir.filePath(QStringLiteral("after")));
        EXPECT_EQ(before.first.toHex(), after.first.toHex());
        EXPECT_EQ(before.second.toHex(), after.second.toHex());
        EXPECT_GT(before.second.size(), 100);

        // The list of the imported configuration is the list it came from, and a second import of it
        // finds every row there already.
        EXPECT_EQ(devicesCsv(model.DevList, catalog(), english, true), csv);
        const ImportPlan again = plan(csv, model.DevList);
        EXPECT_EQ(again.count(ImportOutcome::Identical), static_cast<int>(again.rows.size()));
    }
}

TEST(DeviceImport, TheLabelColumnGivesTheIdAndTheKey)
{
    // The pushbutton module's label as its data sheet prints it, and a label whose ID has 48 bits.
    const ImportPlan p = plan("Label,ID,EEP,Data,Position,Key\n"
                              "30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215+2PDA03,,F6-02-01,"
                              "Rocker 2nd action,0\n"
                              "30S01700100+30PS3271-A215,01700100,F6-02-01,2nd Action,1\n"
                              "30S01700100,05000001\n"
                              "30S01700100+Z0123456789ABCDEF0123456789ABCDEF,,,,,00112233445566778899AABBCCDDEEFF\n"
                              "30SE21500010203\n"
                              "30S0180ABCD+30P\n",
                              TDeviceList());
    const QStringList expected = {
        QStringLiteral("Line 2: new device 0x01700100 F6-02-01 \"Rocker 2nd action\" (Position 0, Bit Start 0)"),
        QStringLiteral("Line 3: new variable of device 0x01700100 F6-02-01 \"2nd Action\" (Position 1, Bit Start 0)"),
        QStringLiteral("Line 4: refused: the label cannot be read: 0x01700100 \u2260 0x05000001"),
        QStringLiteral("Line 5: refused: 0x01700100: the label cannot be read: Key \u2260 Label"),
        QStringLiteral("Line 6: refused: the label cannot be read: The label's ID E21500010203 has 48 bits: it is "
                       "the address of a Bluetooth device, not an EnOcean radio ID."),
        QStringLiteral("Line 7: refused: the label cannot be read: Field 2 of the label's code is empty or does not "
                       "open with an identifier such as 30S or Z."),
    };
    QStringList texts;
    for (const ImportRowPlan& row : p.rows)
        texts.append(importRowText(row, english));
    EXPECT_EQ(texts, expected);

    TEnOcean_Model model;
    ASSERT_TRUE(applyImport(p, model).ok());
    ASSERT_EQ(model.DevList.size(), 1u);
    EXPECT_EQ(model.DevList[0]->Secure_Type, 1); // the label's key: a pre-shared key
    EXPECT_EQ(keyHex(deviceKey(*model.DevList[0]), QChar()), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
}

TEST(DeviceImport, AFieldWhoseNameRepeatsInItsCaseComesBackWithItsOwnBits)
{
    // The light sensor's case has two fields named Illumination: ILL2 at bit 8 and ILL1 at bit 16.
    TDeviceList original;
    auto sensor = std::make_unique<TDevice_EnOcean>();
    sensor->Id = QStringLiteral("0x0180A1B2");
    sensor->UnidirectionalList.push_back(entry(0xA5, 0x06, 0x01, {variable("Illumination", 0, 16, 8, 4)}));
    original.push_back(std::move(sensor));

    const QByteArray csv = devicesCsv(original, catalog(), english, false);
    const ImportPlan p = plan(csv, TDeviceList());
    ASSERT_TRUE(p.clean()) << csv.constData();
    TEnOcean_Model model;
    ASSERT_TRUE(applyImport(p, model).ok());
    expectSameDevices(original, model.DevList);
    QTemporaryDir dir;
    EXPECT_EQ(compiled(original, dir.filePath(QStringLiteral("before"))).second.toHex(),
              compiled(model.DevList, dir.filePath(QStringLiteral("after"))).second.toHex());

    // An installer's list names the field by its data and its shortcut.
    for (const auto& [shortcut, bitOffs] : {std::pair{"ILL1", 16}, std::pair{"ill2", 8}}) {
        const ImportPlan listed =
            plan(QByteArray("ID;EEP;Data;Shortcut;Position\n0x0180A1B2;A5-06-01;Illumination;") + shortcut + ";0\n",
                 TDeviceList());
        ASSERT_EQ(listed.rows.size(), 1u);
        ASSERT_TRUE(listed.rows[0].request.variable) << shortcut;
        EXPECT_EQ(listed.rows[0].request.variable->BitOffs, bitOffs) << shortcut;
    }
}
