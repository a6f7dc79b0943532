// Telegrams read with the catalog and a configuration: the case each profile picks, every field's raw
// value, scaled value, unit and label, the exposed variables, the teach-ins, the learn list with its
// additions to the model, and the capture formats the decode command reads.
#include "catalog/UEnOcean_Catalog.h"
#include "radio/LearnList.h"
#include "radio/RadioText.h"
#include "radio/TelegramDecoder.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace tessel;

namespace {

const TCatalog_EnOcean& bundled()
{
    static const TCatalog_EnOcean loaded = [] {
        TCatalog_EnOcean c;
        if (!c.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml")))
            ADD_FAILURE() << "the bundled catalog did not load";
        return c;
    }();
    return loaded;
}

// The Alliance's own catalog, for the profiles that it lists and tells apart in its own way; null
// when the public catalogs are not beside the clone.
const TCatalog_EnOcean* published()
{
    static const std::unique_ptr<TCatalog_EnOcean> loaded = []() -> std::unique_ptr<TCatalog_EnOcean> {
        const QString file = QStringLiteral(TESSEL_SHARED_EEP "/eep-viewer-2020.xml");
        if (!QFileInfo::exists(file))
            return nullptr;
        auto c = std::make_unique<TCatalog_EnOcean>();
        if (!c->Read_Cat_EnOcean_XML(file))
            ADD_FAILURE() << "the published catalog did not load";
        return c;
    }();
    return loaded.get();
}

RadioTelegram telegram(const char* hexData, int dBm = -60)
{
    RadioTelegram t = radioTelegram(QByteArray::fromHex(hexData)).value();
    t.dBm = dBm;
    return t;
}

struct Exposed
{
    int caseIndex;
    const char* data;
    int position;
};

// One device with one profile entry and the variables it exposes.
TDeviceList devices(const char* id, ProfileNumbers p, std::initializer_list<Exposed> vars = {})
{
    TDeviceList list;
    auto d = std::make_unique<TDevice_EnOcean>();
    d->Id = QString::fromLatin1(id);
    auto entry = std::make_unique<TRorFunTyp>();
    entry->RorgNum = p.rorgNum;
    entry->FuncNum = p.funcNum;
    entry->TypeNum = p.typeNum;
    for (const Exposed& v : vars) {
        auto var = std::make_unique<TVarEnOcean>();
        var->CaseIndex = v.caseIndex;
        var->Data = QString::fromUtf8(v.data);
        var->Position = v.position;
        entry->VariableList.push_back(std::move(var));
    }
    d->UnidirectionalList.push_back(std::move(entry));
    list.push_back(std::move(d));
    return list;
}

struct Field
{
    const char* data;
    std::uint64_t raw;
    const char* text; // DecodedField::valueText()
    bool exposed;
};

struct DecodeCase
{
    const char* name;
    const char* telegram; // RORG, payload, sender ID, status
    const char* id;       // as the configuration types it
    ProfileNumbers profile;
    std::vector<Exposed> exposed;
    int caseIndex;
    std::vector<Field> fields;
};

class DecodeTable : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTable, ReadsEveryFieldOfTheCase)
{
    const DecodeCase& c = GetParam();
    TDeviceList list;
    {
        TDeviceList built = devices(c.id, c.profile);
        for (const Exposed& v : c.exposed) {
            auto var = std::make_unique<TVarEnOcean>();
            var->CaseIndex = v.caseIndex;
            var->Data = QString::fromUtf8(v.data);
            var->Position = v.position;
            built.front()->UnidirectionalList.front()->VariableList.push_back(std::move(var));
        }
        list = std::move(built);
    }
    const DecodedTelegram d = decodeTelegram(telegram(c.telegram), list, bundled());
    EXPECT_EQ(d.device, 0);
    ASSERT_EQ(d.entries.size(), 1u);
    const DecodedEntry& e = d.entries.front();
    ASSERT_EQ(e.outcome, DecodedEntry::Outcome::Decoded);
    EXPECT_EQ(e.caseIndex, c.caseIndex);
    ASSERT_EQ(e.fields.size(), c.fields.size());
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
        SCOPED_TRACE(c.fields[i].data);
        EXPECT_EQ(e.fields[i].data, QString::fromUtf8(c.fields[i].data));
        EXPECT_EQ(e.fields[i].raw, c.fields[i].raw);
        EXPECT_EQ(e.fields[i].valueText(), QString::fromUtf8(c.fields[i].text));
        EXPECT_EQ(e.fields[i].exposed, c.fields[i].exposed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, DecodeTable,
    testing::Values(
        // A5-02-05: DB1 255..0 is 0..40 °C, so 0x55 is (255 - 85) * 40 / 255.
        DecodeCase{"A5_02_05",
                   "a5 00 00 55 08 01825a3c 00",
                   "0x01825A3C",
                   {0xA5, 0x02, 0x05},
                   {{0, "Temperature", 4}},
                   0,
                   {{"LRN Bit", 1, "1 (Data telegram)", false}, {"Temperature", 0x55, "26.7 °C", true}}},
        // A5-04-01: humidity DB2 0..250 is 0..100 %, temperature DB1 0..250 is 0..40 °C, DB0.1 says the
        // temperature sensor is there. The ID is typed in decimal.
        DecodeCase{"A5_04_01",
                   "a5 00 7d 96 0a 0504a1b2 00",
                   "84189618",
                   {0xA5, 0x04, 0x01},
                   {{0, "Humidity", 10}},
                   0,
                   {{"LRN Bit", 1, "1 (Data telegram)", false},
                    {"Humidity", 125, "50.0 %", true},
                    {"Temperature", 150, "24.0 °C", false},
                    {"T-Sensor", 1, "1 (available)", false}}},
        // F6-02-01 pressed: T21 and NU set, rocker A0 with the energy bow down.
        DecodeCase{"F6_02_01_pressed",
                   "f6 30 fefbf71c 30",
                   "0xFEFBF71C",
                   {0xF6, 0x02, 0x01},
                   {{0, "Rocker 1st action", 1}},
                   0,
                   {{"Rocker 1st action", 1, "1 (Button A0)", true},
                    {"Energy Bow", 1, "1 (pressed)", false},
                    {"Rocker 2nd action", 0, "0 (Button AI)", false},
                    {"2nd Action", 0, "0 (No 2nd action)", false}}},
        // Released: T21 set and NU clear is the second case, not the first.
        DecodeCase{"F6_02_01_released",
                   "f6 00 fefbf71c 20",
                   "0xFEFBF71C",
                   {0xF6, 0x02, 0x01},
                   {{0, "Rocker 1st action", 1}},
                   1,
                   {{"Number of buttons pressed simultaneously (other bit combinations are not valid)", 0,
                     "0 (no button)", false},
                    {"Energy Bow", 0, "0 (released)", false}}},
        // D5-00-01: contact closed (bit 7), learn button not pressed (bit 4).
        DecodeCase{"D5_00_01",
                   "d5 09 0180abcd 00",
                   "0x0180abcd",
                   {0xD5, 0x00, 0x01},
                   {{0, "Contact", 2}},
                   0,
                   {{"Contact", 1, "1 (closed)", true}, {"Learn Button", 1, "1 (not pressed)", false}}},
        // D2-01 status response (command 4) of an actuator, as an open EnOcean library's tests send
        // it: channel 0 at 100 %, hardware OK. The Command ID tells it from the fifteen other messages.
        DecodeCase{"D2_01_status",
                   "d2 04 00 64 0194e3b9 00",
                   "0x0194E3B9",
                   {0xD2, 0x01, 0x00},
                   {{3, "Output value", 7}},
                   3,
                   {{"Power Failure", 0, "0", false},
                    {"Power Failure Detection", 0, "0", false},
                    {"Command ID", 4, "4 (ID 04)", false},
                    {"Over current switch off", 0, "0", false},
                    {"Error level", 0, "0", false},
                    {"I/O channel", 0, "0 (Output channel (to load))", false},
                    {"Local control", 0, "0", false},
                    {"Output value", 100, "100 (Output value 1% to 100% or ON)", true}}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Decode, TellsWhyNothingWasRead)
{
    // Unknown sender: no device, no entries; a profile of another RORG is not tried.
    const DecodedTelegram unknown = decodeTelegram(telegram("a5 00 00 55 08 01825a3c 00"), {}, bundled());
    EXPECT_EQ(unknown.device, -1);
    EXPECT_TRUE(unknown.entries.empty());
    const DecodedTelegram otherRorg =
        decodeTelegram(telegram("f6 30 01825a3c 30"), devices("0x01825A3C", {0xA5, 0x02, 0x05}), bundled());
    EXPECT_EQ(otherRorg.device, 0);
    EXPECT_TRUE(otherRorg.entries.empty());

    using O = DecodedEntry::Outcome;
    const struct
    {
        const char* telegram;
        ProfileNumbers profile;
        const TCatalog_EnOcean& catalog;
        O outcome;
    } cases[] = {
        {"a5 00 00 55 08 01825a3c 00", {0xA5, 0x7F, 0x01}, bundled(), O::NotInCatalog},
        // T21 clear: no case of F6-02-01 is meant.
        {"f6 30 01825a3c 00", {0xF6, 0x02, 0x01}, bundled(), O::NoCase},
        // D2-01 has no command 0xE.
        {"d2 0e 60 e4 01825a3c 00", {0xD2, 0x01, 0x00}, bundled(), O::NoCase},
        // Several 4BS cases and nothing that tells them apart.
        {"a5 00 00 55 08 01825a3c 00", {0xA5, 0x20, 0x01}, bundled(), O::AmbiguousCase},
        // A teach-in carries no data even for a configured device.
        {"a5 08 2f ff 80 01825a3c 00", {0xA5, 0x02, 0x05}, bundled(), O::TeachIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.telegram);
        const DecodedTelegram d = decodeTelegram(telegram(c.telegram), devices("0x01825A3C", c.profile), c.catalog);
        ASSERT_EQ(d.entries.size(), 1u);
        EXPECT_EQ(d.entries.front().outcome, c.outcome);
    }
}

TEST(Decode, FieldBeyondTheTelegramHasNoValue)
{
    // A VLD telegram shorter than the case's fields: the ones past the end show "-".
    const DecodedTelegram d =
        decodeTelegram(telegram("d2 04 01a2b3c4 00"), devices("0x01A2B3C4", {0xD2, 0x01, 0x00}), bundled());
    ASSERT_EQ(d.entries.size(), 1u);
    ASSERT_EQ(d.entries[0].outcome, DecodedEntry::Outcome::Decoded);
    EXPECT_EQ(d.entries[0].caseIndex, 3);
    const std::vector<DecodedField>& f = d.entries[0].fields;
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[2].raw, 4u);
    EXPECT_FALSE(f[7].raw);
    EXPECT_EQ(f[7].valueText(), QStringLiteral("-"));
}

// Telegrams of D2 devices as open projects publish them in their tests and documentation, with the
// values those sources expect, read with the bundled catalog and with the Alliance's. Only the named
// fields are compared.
TEST(Decode, RealVldTelegramsReadWithBothCatalogs)
{
    const struct
    {
        const char* source;
        const char* telegram;
        ProfileNumbers profile;
        const char* caseTitle;
        std::map<std::string, std::string> fields; // data name -> DecodedField::valueText()
    } cases[] = {
        {"actuator status, an open EnOcean library's tests: channel 0 at 100 %",
         "d2 04 00 64 0194e3b9 00",
         {0xD2, 0x01, 0x00},
         "CMD 0x4 - Actuator Status Response",
         {{"Command ID", "4 (ID 04)"}, {"I/O channel", "0 (Output channel (to load))"}}},
        {"actuator status, a home-automation server's test frames: channel 1 off, local control on",
         "d2 04 61 80 01d20112 00",
         {0xD2, 0x01, 0x00},
         "CMD 0x4 - Actuator Status Response",
         {{"Error level", "3"}, {"Local control", "1"}}},
        {"actuator pilot wire mode response (the server's comment calls it a status): Comfort",
         "d2 0a 01 01d2010c 00",
         {0xD2, 0x01, 0x00},
         "CMD 0xA - Actuator Pilot Wire Mode Response",
         {{"Pilotwire mode", "1 (Comfort)"}}},
        {"actuator measurement response: 16 Wh on channel 0",
         "d2 07 20 00 00 00 10 01d2010c 00",
         {0xD2, 0x01, 0x00},
         "CMD 0x7 - Actuator Measurement Response",
         {{"Unit", "1 (Energy [Wh])"}, {"I/O channel", "0 (Output channel (to load))"}}},
        // 0x32 also holds command 2 in its low nibble: the length tells the 4-byte reply from a stop.
        {"blind reply, the server's test frames: position 50 %",
         "d2 32 00 00 04 01d20500 00",
         {0xD2, 0x05, 0x00},
         "CMD 4 - Reply Position and Angle",
         {{"Position", "50 %"}, {"Angle", "0 %"}, {"Channel", "0 (Channel 1)"}}},
        {"multisensor, a decoding library's unit test",
         "d2 91 65 c0 29 63 e4 f5 d8 00 04140069 80",
         {0xD2, 0x14, 0x41},
         nullptr,
         {{"temperature", "18.1 °C"},
          {"humidity", "75.5 %"},
          {"Illumination", "331 lx"},
          {"Acceleration X", "-0.010 g"},
          {"Acceleration Y", "-0.045 g"},
          {"Acceleration Z", "1.020 g"},
          {"Contact", "0 (Open)"}}},
        {"multisensor, a connector's documented telemetry",
         "d2 9f ce 80 08 63 b5 02 a6 20 04138bb4 80",
         {0xD2, 0x14, 0x41},
         nullptr,
         {{"temperature", "23.9 °C"},
          {"humidity", "29.0 %"},
          {"Illumination", "67 lx"},
          {"Acceleration X", "-0.130 g"},
          {"Acceleration Y", "0.085 g"},
          {"Acceleration Z", "-0.975 g"}}},
        {"smoke detector, the server's test frames: alarm",
         "d2 80 00 00 00 00 00 01d21430 00",
         {0xD2, 0x14, 0x30},
         nullptr,
         {{"Smoke Alarm status", "1 (Smoke Alarm activated)"}}},
        {"smoke detector: temperature raw 250",
         "d2 00 00 01 f4 00 00 01d21430 00",
         {0xD2, 0x14, 0x30},
         nullptr,
         {{"Temperature", "50.0 °C"}}},
    };
    const std::pair<const char*, const TCatalog_EnOcean*> catalogs[] = {{"bundled", &bundled()},
                                                                        {"eep-viewer-2020.xml", published()}};
    for (const auto& [catalogName, catalog] : catalogs) {
        if (!catalog)
            continue; // the public catalogs are not beside this clone
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(catalogName) + ": " + c.source);
            const RadioTelegram t = telegram(c.telegram);
            const DecodedTelegram d =
                decodeTelegram(t, devices(qPrintable(deviceIdText(t.senderId)), c.profile), *catalog);
            ASSERT_EQ(d.entries.size(), 1u);
            const DecodedEntry& e = d.entries.front();
            ASSERT_EQ(e.outcome, DecodedEntry::Outcome::Decoded);
            if (c.caseTitle) {
                EXPECT_EQ(e.caseTitle, QString::fromUtf8(c.caseTitle));
            }
            for (const auto& [data, text] : c.fields) {
                const auto field = std::find_if(e.fields.begin(), e.fields.end(),
                                                [&](const DecodedField& f) { return f.data.toStdString() == data; });
                ASSERT_NE(field, e.fields.end()) << data;
                EXPECT_EQ(field->valueText().toStdString(), text) << data;
            }
        }
    }
    if (!published())
        GTEST_SKIP() << "decoded with the bundled catalog only: the public catalogs are not beside the clone";
}

// Every TYPE of D2-01 in the bundled catalog carries the messages of its FUNC, so a learned D2-01-12
// reads its telegrams like D2-01-00 does.
TEST(Decode, EveryBundledD201TypeReadsTheActuatorStatus)
{
    const TFunc* func = bundled().findFunc(0xD2, 0x01);
    ASSERT_NE(func, nullptr);
    EXPECT_EQ(func->List_Type.size(), 23u); // 0x00 to 0x16
    for (const auto& type : func->List_Type) {
        SCOPED_TRACE(type->Number);
        const DecodedTelegram d = decodeTelegram(telegram("d2 04 60 e4 01d20112 00"),
                                                 devices("0x01D20112", {0xD2, 0x01, type->Number}), bundled());
        ASSERT_EQ(d.entries.size(), 1u);
        EXPECT_EQ(d.entries[0].outcome, DecodedEntry::Outcome::Decoded);
        EXPECT_EQ(d.entries[0].caseIndex, 3);
    }
}

// When several cases still fit, the outcome names them instead of picking one.
TEST(Decode, SeveralFittingCasesAreNamed)
{
    const DecodedTelegram d =
        decodeTelegram(telegram("a5 00 00 55 08 01825a3c 00"), devices("0x01825A3C", {0xA5, 0x20, 0x01}), bundled());
    ASSERT_EQ(d.entries.size(), 1u);
    const DecodedEntry& e = d.entries.front();
    EXPECT_EQ(e.outcome, DecodedEntry::Outcome::AmbiguousCase);
    EXPECT_EQ(e.candidateCases, (std::vector<int>{0, 1}));
    EXPECT_EQ(e.candidateTexts, QStringList({QStringLiteral("1 -> Direction 1: from the actuator"),
                                             QStringLiteral("2 -> Direction 2: to the actuator")}));
    EXPECT_EQ(decodedLines(d, bundled()),
              QStringList({QStringLiteral("  A5-20-01 Battery Powered Actuator: the telegram fits several cases of the "
                                          "profile: 1 -> Direction 1: from the actuator; 2 -> Direction 2: to the "
                                          "actuator")}));
    const QJsonArray candidates = decodedJson(d, bundled())[QStringLiteral("entries")]
                                      .toArray()[0]
                                      .toObject()[QStringLiteral("candidates")]
                                      .toArray();
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[1].toObject()[QStringLiteral("case")].toInt(), 2);
}

// A TYPE listed without messages points to the TYPE of its FUNC that carries them: the one the catalog
// refers to (D2-10-31 to D2-10-30), else TYPE 0x00.
TEST(CatalogLookups, TypeWithoutMessagesPointsToTheOneCarryingThem)
{
    if (!published())
        GTEST_SKIP() << "the public catalogs are not beside the clone";
    const struct
    {
        ProfileNumbers learned;
        std::optional<int> carrier;
    } cases[] = {
        {{0xD2, 0x01, 0x12}, 0x00},         {{0xD2, 0x10, 0x31}, 0x30},
        {{0xD2, 0x05, 0x01}, 0x00},         {{0xD2, 0x01, 0x00}, std::nullopt}, // has its messages
        {{0xD2, 0x7F, 0x01}, std::nullopt},                                     // not in the catalog
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(profileText(c.learned).toStdString());
        const std::optional<ProfileNumbers> offered = profileCarryingMessages(*published(), c.learned);
        ASSERT_EQ(offered.has_value(), c.carrier.has_value());
        if (offered) {
            EXPECT_EQ(offered->funcNum, c.learned.funcNum);
            EXPECT_EQ(offered->typeNum, *c.carrier);
        }
    }
    // The bundled catalog gives D2-01-12 its messages itself.
    EXPECT_FALSE(profileCarryingMessages(bundled(), {0xD2, 0x01, 0x12}));
}

TEST(TeachInRecognition, TellsKindProfileAndManufacturer)
{
    const struct
    {
        const char* telegram;
        TeachInKind kind;
        std::optional<ProfileNumbers> profile;
        std::optional<int> manufacturer;
    } cases[] = {
        // 4BS with the profile: FUNC 0x02, TYPE 0x05, manufacturer 0x7FF; LRN type bit set, LRN bit clear.
        {"a5 08 2f ff 80 01825a3c 00", TeachInKind::FourBs, ProfileNumbers{0xA5, 0x02, 0x05}, 0x7FF},
        // 4BS without the profile (LRN type bit clear).
        {"a5 00 00 00 00 01825a3c 00", TeachInKind::FourBs, std::nullopt, std::nullopt},
        // LRN bit set: data, not teach-in.
        {"a5 08 2f ff 88 01825a3c 00", TeachInKind::None, std::nullopt, std::nullopt},
        {"d5 00 0180abcd 00", TeachInKind::OneBs, ProfileNumbers{0xD5, 0x00, 0x01}, std::nullopt},
        {"d5 08 0180abcd 00", TeachInKind::None, std::nullopt, std::nullopt},
        // UTE query for D2-01-01 from manufacturer 0x046, bidirectional, teach-in or deletion.
        {"d4 a0 ff 46 00 01 01 d2 01a2b3c4 00", TeachInKind::Ute, ProfileNumbers{0xD2, 0x01, 0x01}, 0x046},
        // A UTE response (command 1) is meant for someone else.
        {"d4 91 ff 46 00 01 01 d2 01a2b3c4 00", TeachInKind::None, std::nullopt, std::nullopt},
        {"f6 30 fefbf71c 30", TeachInKind::Rps, std::nullopt, std::nullopt},
        {"35 00 11 22 33 44 55 01a2b3c4 00", TeachInKind::Secure, std::nullopt, std::nullopt},
        {"d2 04 60 e4 01a2b3c4 00", TeachInKind::None, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.telegram);
        const TeachIn t = recognizeTeachIn(telegram(c.telegram));
        EXPECT_EQ(t.kind, c.kind);
        ASSERT_EQ(t.profile.has_value(), c.profile.has_value());
        if (c.profile) {
            EXPECT_EQ(t.profile->rorgNum, c.profile->rorgNum);
            EXPECT_EQ(t.profile->funcNum, c.profile->funcNum);
            EXPECT_EQ(t.profile->typeNum, c.profile->typeNum);
        }
        EXPECT_EQ(t.manufacturer, c.manufacturer);
    }
    const TeachIn ute = recognizeTeachIn(telegram("d4 a0 ff 46 00 01 01 d2 01a2b3c4 00"));
    EXPECT_TRUE(ute.uteBidirectional);
    EXPECT_EQ(ute.uteRequest, 2);
}

TEST(LearnList, KeepsEachSenderOnceWithItsLearnedProfile)
{
    LearnList list;
    const QDateTime t0(QDate(2024, 5, 1), QTime(10, 0));
    EXPECT_EQ(list.add(telegram("a5 08 2f ff 80 01825a3c 00", -70), t0), 0);
    EXPECT_EQ(list.add(telegram("f6 30 fefbf71c 30", -90), t0), 1);
    // A data telegram after the teach-in keeps the profile and updates strength, count and time.
    EXPECT_EQ(list.add(telegram("a5 00 00 55 08 01825a3c 00", -55), t0.addSecs(5)), 0);
    // A UTE teach-in names the data RORG, not its own.
    EXPECT_EQ(list.add(telegram("d4 a0 ff 46 00 01 01 d2 01a2b3c4 00", -65), t0), 2);

    const std::vector<LearnedSender>& s = list.senders();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].rorg, 0xA5);
    ASSERT_TRUE(s[0].profile);
    EXPECT_EQ(s[0].profile->typeNum, 0x05);
    EXPECT_EQ(s[0].dBm, -55);
    EXPECT_EQ(s[0].count, 2);
    EXPECT_EQ(s[0].last, t0.addSecs(5));
    EXPECT_EQ(s[1].teachIn, TeachInKind::Rps);
    EXPECT_FALSE(s[1].profile);
    EXPECT_EQ(s[2].rorg, 0xD2);

    EXPECT_TRUE(LearnList::passes(s[0], -80));
    EXPECT_FALSE(LearnList::passes(s[1], -80)); // the neighbour's switch
    EXPECT_TRUE(LearnList::passes(s[1], std::nullopt));
}

TEST(LearnList, AddsUnsecureDevicesOnceWithTheirProfileEntries)
{
    TEnOcean_Model model;
    TDevice_EnOcean existing;
    existing.Id = QStringLiteral("25319996"); // 0x01825A3C in decimal
    (void)model.addDevice(std::move(existing));

    LearnList list;
    const QDateTime now = QDateTime::currentDateTime();
    (void)list.add(telegram("a5 08 2f ff 80 01825a3c 00"), now);          // configured already
    (void)list.add(telegram("a5 08 2f ff 80 0504a1b2 00"), now);          // A5-02-05
    (void)list.add(telegram("f6 30 fefbf71c 30"), now);                   // RPS: no profile
    (void)list.add(telegram("d4 a0 ff 46 00 7f 7f d2 01a2b3c4 00"), now); // D2-7F-7F: not in the catalog
    (void)list.add(telegram("35 00 11 22 33 44 55 0abcdef0 00"), now);    // secure teach-in
    std::vector<LearnedSender> chosen = list.senders();
    chosen.push_back(list.senders()[1]); // chosen twice

    const LearnAddOutcome out = addLearnedDevices(model, bundled(), chosen);
    EXPECT_EQ(out.alreadyPresent, QStringList({QStringLiteral("0x01825A3C"), QStringLiteral("0x0504A1B2")}));
    EXPECT_EQ(out.withoutProfile, QStringList({QStringLiteral("0xFEFBF71C"), QStringLiteral("0x0ABCDEF0")}));
    EXPECT_EQ(out.withoutEntry, QStringList(QStringLiteral("0x01A2B3C4")));
    EXPECT_EQ(out.secure, QStringList(QStringLiteral("0x0ABCDEF0")));
    ASSERT_EQ(out.added, std::vector<int>({1, 2, 3, 4}));

    ASSERT_EQ(model.DevList.size(), 5u);
    const TDevice_EnOcean& learned = *model.DevList[1];
    EXPECT_EQ(learned.Id, QStringLiteral("0x0504A1B2"));
    EXPECT_EQ(learned.Secure_Type, 0);
    ASSERT_EQ(learned.UnidirectionalList.size(), 1u);
    EXPECT_EQ(learned.UnidirectionalList[0]->RorgNum, 0xA5);
    EXPECT_EQ(learned.UnidirectionalList[0]->FuncNum, 0x02);
    EXPECT_EQ(learned.UnidirectionalList[0]->TypeNum, 0x05);
    EXPECT_TRUE(learned.UnidirectionalList[0]->VariableList.empty());
    for (int i : {2, 3, 4})
        EXPECT_TRUE(model.DevList[static_cast<std::size_t>(i)]->UnidirectionalList.empty());
    EXPECT_TRUE(model.hasUnsavedChanges());
}

TEST(Capture, ReadsTextLinesAndRawFrames)
{
    const QByteArray frameBytes = esp3Encode(radioFrame(telegram("f6 30 fefbf71c 30"))).toHex(' ');
    const QByteArray text = "# a capture typed by hand\n"
                            "A5 00 00 55 08 01 82 5A 3C 00\r\n"
                            "\n" +
                            frameBytes +
                            "\n"
                            "55 00 07 07 01 7a f6 30 fe fb f7 1c 30 00\n" // a frame with bad checksums
                            "a5:00:00\n"                                  // too short
                            "zz 12\n";
    const Capture fromText = readCapture(text);
    ASSERT_EQ(fromText.frames.size(), 2u);
    EXPECT_EQ(radioTelegram(fromText.frames[0])->senderId, 0x01825A3Cu);
    EXPECT_EQ(radioTelegram(fromText.frames[1])->dBm, -60);
    EXPECT_EQ(fromText.problems.size(), 3);
    EXPECT_TRUE(fromText.problems[0].startsWith(QStringLiteral("line 5: ")));
    EXPECT_TRUE(fromText.problems[2].startsWith(QStringLiteral("line 7: ")));

    const QByteArray raw = esp3Encode(radioFrame(telegram("f6 30 fefbf71c 30"))) + QByteArray("\x00\x01", 2) +
                           esp3Encode(radioFrame(telegram("d5 09 0180abcd 00")));
    const Capture fromRaw = readCapture(raw);
    ASSERT_EQ(fromRaw.frames.size(), 2u);
    EXPECT_EQ(fromRaw.problems, QStringList(QStringLiteral("2 bytes belong to no whole frame")));
}

TEST(RadioText, LinesShowTheDecodedFields)
{
    const TDeviceList list = devices("0x01825A3C", {0xA5, 0x02, 0x05}, {{0, "Temperature", 4}});
    const DecodedTelegram d = decodeTelegram(telegram("a5 00 00 55 08 01825a3c 00", -62), list, bundled());
    EXPECT_EQ(telegramLine(d.telegram), QStringLiteral("0x01825A3C A5 -62 dBm 00 00 55 08 status 0x00"));
    EXPECT_EQ(decodedLines(d, bundled()),
              QStringList({QStringLiteral("  A5-02-05 Temperature Sensor Range 0°C to +40°C, case 1 (Data telegram)"),
                           QStringLiteral("    LRN Bit = 1 (Data telegram)"),
                           QStringLiteral("    Temperature = 26.7 °C [raw 85] [exposed: Position 4, Bit Start 0]")}));
    const QJsonObject json = decodedJson(d, bundled());
    EXPECT_EQ(json[QStringLiteral("id")].toString(), QStringLiteral("0x01825A3C"));
    EXPECT_EQ(json[QStringLiteral("dBm")].toInt(), -62);

    const DecodedTelegram teach = decodeTelegram(telegram("a5 08 2f ff 80 0504a1b2 00"), {}, bundled());
    EXPECT_EQ(decodedLines(teach, bundled()),
              QStringList(QStringLiteral(
                  "  4BS teach-in: A5-02-05 Temperature Sensor Range 0°C to +40°C, manufacturer 0x7FF")));
}

} // namespace

// Through the decoder object, a secured telegram is read as what it carries once it verifies, and not
// at all before: its enciphered bytes are no profile's fields.
TEST(TelegramDecoder, SecuredTelegramsDecodeWhatTheyCarry)
{
    TDeviceList list;
    auto d = std::make_unique<TDevice_EnOcean>();
    d->Id = QStringLiteral("0x019EB63B");
    d->Secure_Type = 1;
    auto entry = std::make_unique<TRorFunTyp>();
    entry->RorgNum = 0xF6;
    entry->FuncNum = 0x02;
    entry->TypeNum = 0x01;
    d->UnidirectionalList.push_back(std::move(entry));
    list.push_back(std::move(d));

    TelegramDecoder decoder;
    const RadioTelegram pressed = telegram("30 D0 B5 18 FB 019EB63B 00");
    DecodedTelegram before = decoder.decode(pressed, list, bundled());
    ASSERT_TRUE(before.secure);
    EXPECT_EQ(before.secure->outcome, SecureResult::Outcome::AwaitingTeachIn);
    EXPECT_TRUE(before.entries.empty());

    const DecodedTelegram first =
        decoder.decode(telegram("35 24 4B C0 FF 45 6E 4F 63 65 019EB63B 00"), list, bundled());
    EXPECT_EQ(first.teachIn.kind, TeachInKind::Secure);
    (void)decoder.decode(telegram("35 40 61 6E 20 47 6D 62 48 2E 31 33 00 019EB63B 00"), list, bundled());
    const DecodedTelegram after = decoder.decode(pressed, list, bundled());
    ASSERT_EQ(after.secure->outcome, SecureResult::Outcome::Verified);
    ASSERT_EQ(after.entries.size(), 1u);
    EXPECT_EQ(after.entries[0].caseIndex, 0);
    EXPECT_EQ(after.entries[0].fields[0].valueText(), QStringLiteral("1 (Button A0)"));
    EXPECT_EQ(after.telegram, pressed);

    // The stateless reading knows nothing of security and reads nothing of it.
    const DecodedTelegram plain = decodeTelegram(pressed, list, bundled());
    EXPECT_FALSE(plain.secure);
    EXPECT_TRUE(plain.entries.empty());
}
