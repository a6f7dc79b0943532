#include "enocean/DeviceLabel.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tessel {
namespace {

// The code printed on a pushbutton module's label, as its data sheet gives it.
constexpr const char* PushbuttonLabel =
    "30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215+2PDA03+S01432902018866";
// The alliance's labelling example for a device taught in with a QR code: the ID in a 48-bit field.
constexpr const char* AllianceLabel = "30S000001910EB8+1P000C00000002+10Z00+11ZFFFFFFFE";
constexpr const char* LabelKeyHex = "0123456789ABCDEF0123456789ABCDEF";

Result<DeviceLabel> read(const char* text)
{
    return readLabelText(QString::fromUtf8(text));
}

TEST(DeviceLabel, ReadsTheLabelsOfDataSheets)
{
    const Result<DeviceLabel> pushbutton = read(PushbuttonLabel);
    ASSERT_TRUE(pushbutton.ok()) << pushbutton.error().message.toStdString();
    EXPECT_EQ(pushbutton.value().id, 0x01700100u);
    ASSERT_TRUE(pushbutton.value().key.has_value());
    EXPECT_EQ(keyHex(*pushbutton.value().key, QChar()), QLatin1StringView(LabelKeyHex));
    EXPECT_EQ(pushbutton.value().fields, (QList<LabelField>{{QStringLiteral("30P"), QStringLiteral("S3271-A215")},
                                                            {QStringLiteral("2P"), QStringLiteral("DA03")},
                                                            {QStringLiteral("S"), QStringLiteral("01432902018866")}}));

    const Result<DeviceLabel> alliance = read(AllianceLabel);
    ASSERT_TRUE(alliance.ok()) << alliance.error().message.toStdString();
    EXPECT_EQ(alliance.value().id, 0x01910EB8u);
    EXPECT_FALSE(alliance.value().key.has_value()); // 11Z is a security code, not the AES key
    EXPECT_EQ(alliance.value().fields, (QList<LabelField>{{QStringLiteral("1P"), QStringLiteral("000C00000002")},
                                                          {QStringLiteral("10Z"), QStringLiteral("00")},
                                                          {QStringLiteral("11Z"), QStringLiteral("FFFFFFFE")}}));
}

// What scanners do to a code on its way into a text box: a line end, caps lock, a symbology prefix.
TEST(DeviceLabel, TakesTheCodeAsScannersTypeIt)
{
    const char* const texts[] = {
        "30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215\r\n",
        "  30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215\t",
        "30s01700100+z0123456789abcdef0123456789abcdef+30pS3271-A215",
        "]Q130S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215",
        "Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215+30S01700100",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Result<DeviceLabel> label = read(text);
        ASSERT_TRUE(label.ok()) << label.error().message.toStdString();
        EXPECT_EQ(label.value().id, 0x01700100u);
        ASSERT_TRUE(label.value().key.has_value());
        EXPECT_EQ(keyHex(*label.value().key, QChar()), QLatin1StringView(LabelKeyHex));
        ASSERT_EQ(label.value().fields.size(), 1);
        EXPECT_EQ(label.value().fields.at(0).identifier, QStringLiteral("30P"));
        EXPECT_EQ(label.value().fields.at(0).value, QStringLiteral("S3271-A215"));
    }
}

TEST(DeviceLabel, RefusesCodesThatGiveNoDevice)
{
    const struct
    {
        const char* text;
        LabelFault fault;
        int textIndex;
    } cases[] = {
        {"", LabelFault::Empty, TextId::LabelEmpty},
        {" \r\n", LabelFault::Empty, TextId::LabelEmpty},
        {"30PS3271-A215+2PDA03+S01432902018866", LabelFault::NoId, TextId::LabelNoId},
        {"Z0123456789ABCDEF0123456789ABCDEF", LabelFault::NoId, TextId::LabelNoId},
        {"01700100", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"+30S01700100", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"30S01700100+", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"30S01700100++S01432902018866", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"30S01700100+30P", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"30S01700100+30PS3271\tA215", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"30S01700100+30PS3271\u00c4A215", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"30S01700100+1234P5", LabelFault::MalformedField, TextId::LabelMalformedField},
        // the key without its identifier: refused, and the message must not repeat it
        {"30S01700100+0123456789ABCDEF0123456789ABCDEF", LabelFault::MalformedField, TextId::LabelMalformedField},
        {"30S01700100+S1+S2", LabelFault::RepeatedField, TextId::LabelRepeatedField},
        {"30S01700100+30s01700101", LabelFault::RepeatedField, TextId::LabelRepeatedField},
        {"30S01700100+Z0123456789ABCDEF0123456789ABCDEF+Z0123456789ABCDEF0123456789ABCDEF", LabelFault::RepeatedField,
         TextId::LabelRepeatedField},
        // a Bluetooth module's static address opens with E215
        {"30SE2150017B3C9+Z0123456789ABCDEF0123456789ABCDEF+30PS3221-A215", LabelFault::BluetoothId,
         TextId::LabelBluetoothId},
        {"30S000100000000", LabelFault::BluetoothId, TextId::LabelBluetoothId},
        {"30S0170010", LabelFault::BadId, TextId::LabelBadId},
        {"30S017001000", LabelFault::BadId, TextId::LabelBadId},
        {"30S0170010G", LabelFault::BadId, TextId::LabelBadId},
        {"30S0x1700100", LabelFault::BadId, TextId::LabelBadId},
        {"30S01 70 01 00", LabelFault::BadId, TextId::LabelBadId},
        {"30SE2150017B3C", LabelFault::BadId, TextId::LabelBadId},
        {"30S00000000", LabelFault::UnusableId, TextId::LabelUnusableId},
        {"30Sffffffff", LabelFault::UnusableId, TextId::LabelUnusableId},
        {"30S0000FFFFFFFF", LabelFault::UnusableId, TextId::LabelUnusableId},
        {"30S01700100+Z0123456789ABCDEF0123456789ABCDE", LabelFault::BadKey, TextId::LabelBadKey},
        {"30S01700100+Z0123456789ABCDEF0123456789ABCDEF0", LabelFault::BadKey, TextId::LabelBadKey},
        {"30S01700100+Z0123456789ABCDEF0123456789ABCDEG", LabelFault::BadKey, TextId::LabelBadKey},
        {"30S01700100+Z01 23 45 67 89 AB CD EF 01 23 45 67 89 AB CD EF", LabelFault::BadKey, TextId::LabelBadKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<DeviceLabel> label = read(c.text);
        ASSERT_FALSE(label.ok());
        EXPECT_EQ(label.error().kindAs<LabelFault>(), c.fault);
        EXPECT_EQ(label.error().textIndex, c.textIndex);
        EXPECT_FALSE(label.error().message.trimmed().isEmpty());
        EXPECT_FALSE(label.error().message.contains(QStringLiteral("0123456789ABCDEF"), Qt::CaseInsensitive));
    }
}

TEST(DeviceLabel, SaysWhatIsWrongInTheEngineersLanguage)
{
    const Result<DeviceLabel> english = read("30SE2150017B3C9");
    ASSERT_FALSE(english.ok());
    EXPECT_EQ(english.error().message, QStringLiteral("The label's ID E2150017B3C9 has 48 bits: it is the address of "
                                                      "a Bluetooth device, not an EnOcean radio ID."));
    const Result<DeviceLabel> field = read("30S01700100+S1++2PDA03");
    ASSERT_FALSE(field.ok());
    EXPECT_TRUE(field.error().message.startsWith(QStringLiteral("Field 3 of the label's code")))
        << field.error().message.toStdString();

    LanguageTable german;
    ASSERT_TRUE(
        german.Read_Lang_File(QDir(QStringLiteral(TESSEL_DATA_DIR)).filePath(QStringLiteral("LANGUAGE/Deutsch.lng"))));
    const Result<DeviceLabel> repeated = readLabelText(u"30S01700100+S1+S2", german);
    ASSERT_FALSE(repeated.ok());
    EXPECT_EQ(repeated.error().message, QStringLiteral("Der Code des Etiketts enthält das Feld S zweimal."));
    EXPECT_EQ(labelFieldName(QStringLiteral("30P"), german), QStringLiteral("Bestellnummer"));
}

TEST(DeviceLabel, NamesTheFieldsItKnows)
{
    const LanguageTable english;
    EXPECT_EQ(labelFieldName(QStringLiteral("30P"), english), QStringLiteral("Order code"));
    EXPECT_EQ(labelFieldName(QStringLiteral("1P"), english), QStringLiteral("Product ID"));
    EXPECT_EQ(labelFieldName(QStringLiteral("2P"), english), QStringLiteral("Revision"));
    EXPECT_EQ(labelFieldName(QStringLiteral("S"), english), QStringLiteral("Serial number"));
    EXPECT_EQ(labelFieldName(QStringLiteral("11Z"), english), QStringLiteral("11Z"));
}

TEST(DeviceLabel, TellsALabelFromAnIdInTheIdBox)
{
    const struct
    {
        const char* text;
        bool label;
    } cases[] = {
        {PushbuttonLabel, true},  {"30S", true},          {"30s0170", true},
        {"]Q130S01700100", true}, {"S3271+2PDA03", true}, {"01700100", false},
        {"0x01700100", false},    {"24117504", false},    {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(looksLikeLabelText(QString::fromUtf8(c.text)), c.label);
    }
}

} // namespace
} // namespace tessel
