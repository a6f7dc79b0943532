#include "enocean/DeviceKey.h"
#include "enocean/TDevice_EnOcean.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace tessel {
namespace {

KeyBytes bytesOf(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    EXPECT_EQ(raw.size(), 16) << hex;
    KeyBytes key{};
    for (int i = 0; i < raw.size() && i < 16; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw.at(i));
    return key;
}

std::string hexOf(const KeyBytes& key)
{
    return keyHex(key, QChar()).toStdString();
}

constexpr const char* LabelKey = "869FAB7D296C9E48CEBFF34DF637358A";

TEST(DeviceKey, ReadsTheKeyAsLabelsPrintIt)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        {"869FAB7D296C9E48CEBFF34DF637358A", true},
        {"869fab7d296c9e48cebff34df637358a", true},
        {"86 9F AB 7D 29 6C 9E 48 CE BF F3 4D F6 37 35 8A", true},
        {"869F AB7D 296C 9E48 CEBF F34D F637 358A", true},
        {"86:9F:AB:7D:29:6C:9E:48:CE:BF:F3:4D:F6:37:35:8A", true},
        {"86-9F-AB-7D-29-6C-9E-48-CE-BF-F3-4D-F6-37-35-8A", true},
        {"  869FAB7D296C9E48CEBFF34DF637358A\t", true},
        {"869FAB7D296C9E48CEBFF34DF637358", false},    // 31 digits
        {"869FAB7D296C9E48CEBFF34DF637358A0", false},  // 33 digits
        {"0x869FAB7D296C9E48CEBFF34DF637358A", false}, // the x is no digit
        {"869FAB7D296C9E48CEBFF34DF637358G", false},
        {"869FAB7D296C9E48CEBFF34DF637358\u00c4", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<KeyBytes> key = keyFromHex(QString::fromUtf8(c.text));
        ASSERT_EQ(key.has_value(), c.accepted);
        if (key) {
            EXPECT_EQ(hexOf(*key), LabelKey);
        }
    }
    EXPECT_EQ(keyHex(bytesOf(LabelKey)), QStringLiteral("86 9F AB 7D 29 6C 9E 48 CE BF F3 4D F6 37 35 8A"));
}

TEST(DeviceKey, TextOfAKeyHoldsExactlyItsBytes)
{
    // typed: a text a person could have typed; xml: a text an XML 1.0 file can carry.
    const struct
    {
        const char* name;
        const char* hex;
        std::optional<QString> xml;
        bool typed;
    } cases[] = {
        {"sixteen letters", "4142434445464748494A4B4C4D4E4F50", QStringLiteral("ABCDEFGHIJKLMNOP"), true},
        {"short key padded with zero bytes", "41424300000000000000000000000000", QStringLiteral("ABC"), true},
        {"all zero", "00000000000000000000000000000000", QString(), true},
        {"blank inside and at the end", "41204220000000000000000000000000", QStringLiteral("A B "), true},
        {"zero byte inside", "41004200000000000000000000000000", std::nullopt, false},
        {"control byte inside", "41014200000000000000000000000000", std::nullopt, false},
        {"control byte last", "41424344454647484950515253545501", std::nullopt, false},
        {"tab, which XML carries but no one types", "41094200000000000000000000000000", QStringLiteral("A\tB"), false},
        {"byte above ASCII", "41E94200000000000000000000000000", QStringLiteral("A\u00e9B"), false},
        {"DEL", "417F4200000000000000000000000000", QStringLiteral("A\u007fB"), false},
        {"a label's key", "869FAB7D296C9E48CE1BF34D0637358A", std::nullopt, false},
        {"a label's key without control bytes", LabelKey,
         QStringLiteral("\u0086\u009f\u00ab})l\u009eH\u00ce\u00bf\u00f3M\u00f675\u008a"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyBytes key = bytesOf(c.hex);
        EXPECT_EQ(keyAsText(key), c.xml);
        EXPECT_EQ(keyAsTypedText(key).has_value(), c.typed);
        for (const std::optional<QString>& text : {keyAsText(key), keyAsTypedText(key)}) {
            if (text) {
                EXPECT_EQ(hexOf(keyBytesOfText(*text)), c.hex);
            }
        }

        TDevice_EnOcean device;
        device.Key = QStringLiteral("stale text");
        setDeviceKey(device, key);
        EXPECT_EQ(hexOf(deviceKey(device)), c.hex);
        EXPECT_EQ(device.KeyBytesStored.has_value(), !c.typed);
        if (!c.typed) {
            EXPECT_TRUE(device.Key.isEmpty());
        }
    }
}

TEST(DeviceKey, StoredBytesWinOverTheText)
{
    TDevice_EnOcean device;
    device.Key = QStringLiteral("0123456789ABCDEFGHIJ"); // the image takes the first 16 characters
    EXPECT_EQ(hexOf(deviceKey(device)), "30313233343536373839414243444546");
    device.Key = QStringLiteral("\u0141\u00e9"); // and the low 8 bits of each
    EXPECT_EQ(hexOf(deviceKey(device)), "41E90000000000000000000000000000");
    device.KeyBytesStored = bytesOf(LabelKey);
    EXPECT_EQ(hexOf(deviceKey(device)), LabelKey);
}

TEST(DeviceKey, TheKeyBoxTakesTextOrThirtyTwoHexadecimalDigits)
{
    const struct
    {
        const char* input;
        KeyInputForm form;
        const char* bytes;
    } cases[] = {
        {"", KeyInputForm::Text, "00000000000000000000000000000000"},
        {"secret", KeyInputForm::Text, "73656372657400000000000000000000"},
        // Sixteen hexadecimal digits are still sixteen characters: the key as it always was.
        {"0011223344556677", KeyInputForm::Text, "30303131323233333434353536363737"},
        {"00112233445566778899AABBCCDDEEFF", KeyInputForm::Hexadecimal, "00112233445566778899AABBCCDDEEFF"},
        {"00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF", KeyInputForm::Hexadecimal,
         "00112233445566778899AABBCCDDEEFF"},
        // Half a pasted key, or a long text: what the image takes of any text, its first 16 characters.
        {"00 11 22 33 44 55 66 77", KeyInputForm::TooLongText, "30302031312032322033332034342035"},
        {"a key much longer than sixteen", KeyInputForm::TooLongText, "61206B6579206D756368206C6F6E6765"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const QString input = QString::fromUtf8(c.input);
        EXPECT_EQ(keyInputForm(input), c.form);
        EXPECT_EQ(hexOf(keyOfInput(input)), c.bytes);
    }
}

} // namespace
} // namespace tessel
