#include "enocean/TEnOcean_Model.h"
#include "enocean/UEnOcean_Device_Check.h"
#include "image/CompileError.h"
#include "image/EnOceanSection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tessel;

namespace {

struct DeviceCase
{
    const char* name;
    const char* id;
    int secureType;
    const char* rollCode;
    DeviceDialogCheck expected;
};

constexpr auto Ok = DeviceDialogCheck::Ok;
constexpr auto IdRange = DeviceDialogCheck::IdRange;
constexpr auto RollingCode = DeviceDialogCheck::RollingCode;

const DeviceCase Cases[] = {
    {"zero", "0", 0, "", Ok},
    {"highest 32-bit ID", "4294967295", 0, "", Ok},
    {"one past 32 bits", "4294967296", 0, "", IdRange},
    {"minus one", "-1", 0, "", IdRange},
    {"hexadecimal", "0x0180A5F2", 0, "", Ok},
    {"hexadecimal highest", "0xFFFFFFFF", 0, "", Ok},
    {"dollar prefix", "$FFFFFFFF", 0, "", Ok},
    {"hexadecimal past 32 bits", "0x100000000", 0, "", IdRange},
    {"64-bit pattern reads negative", "0xFFFFFFFFFFFFFFFF", 0, "", IdRange},
    {"leading blanks", "  12", 0, "", Ok},
    {"trailing blank", "12 ", 0, "", IdRange},
    {"empty ID", "", 0, "", IdRange},
    {"letters", "abc", 0, "", IdRange},
    {"beyond 64 bits", "9223372036854775808", 0, "", IdRange},
    // The ID is checked first: a bad ID and a bad rolling code give the ID's text.
    {"bad ID before rolling code", "x", 2, "", IdRange},
    {"manual setting, decimal code", "1", 2, "123", Ok},
    {"manual setting, hexadecimal code", "1", 2, "0x00FF", Ok},
    {"manual setting, negative code", "1", 2, "-5", Ok},
    {"manual setting, code beyond 32 bits", "1", 2, "4294967296", Ok},
    {"manual setting, empty code", "1", 2, "", RollingCode},
    {"manual setting, code of letters", "1", 2, "KEY", RollingCode},
    {"manual setting, code with trailing blank", "1", 2, "12 ", RollingCode},
    {"manual setting, code beyond 64 bits", "1", 2, "99999999999999999999", RollingCode},
    // Other levels leave the rolling code out of the image, whatever it holds.
    {"unsecure ignores the code", "1", 0, "KEY", Ok},
    {"pre-shared key ignores the code", "1", 1, "", Ok},
};

class DeviceCheck : public ::testing::TestWithParam<DeviceCase>
{
};

TEST_P(DeviceCheck, GivesTheRefusalAndItsText)
{
    const DeviceCase& c = GetParam();
    const DeviceDialogResult result =
        checkDeviceDialog(QString::fromUtf8(c.id), c.secureType, QString::fromUtf8(c.rollCode));
    EXPECT_EQ(result.check, c.expected);
    const int text = c.expected == Ok ? -1 : c.expected == IdRange ? 1026 : 1090;
    EXPECT_EQ(result.textIndex(), text);
}

// What the dialog lets through must compile, and what it stops the compile must refuse: the
// dialog only says earlier what the compile would say later.
TEST_P(DeviceCheck, AgreesWithTheImageCompiler)
{
    const DeviceCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EnOcean.xml"));
    TEnOcean_Model model;
    TDevice_EnOcean device;
    device.Id = QString::fromUtf8(c.id);
    device.Secure_Type = c.secureType;
    device.RollCode = QString::fromUtf8(c.rollCode);
    model.addDevice(std::move(device));
    ASSERT_TRUE(model.Save_Configuration(path));

    EnOceanSection section{CaseLookup()};
    bool compiled = true;
    try {
        section.Read_EnOcean_Tables(path, 0x80000);
    } catch (const CompileError&) {
        compiled = false;
    }
    EXPECT_EQ(compiled, c.expected == Ok);
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceCheck, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// A device read with a level outside the list shows none; its hidden rolling code is not the dialog's
// to judge.
TEST(DeviceCheckWithoutLevel, ChecksTheIdAlone)
{
    EXPECT_TRUE(checkDeviceDialog(QStringLiteral("1"), -1, QString()).ok());
    EXPECT_EQ(checkDeviceDialog(QStringLiteral("-1"), -1, QString()).check, DeviceDialogCheck::IdRange);
}

TEST(KeyCheck, LooksLikeHexKeyOnlyWhenTheBoxIsFullOfHexDigits)
{
    const struct
    {
        const char* key;
        bool hex;
    } cases[] = {
        {"0123456789ABCDEF", true},    // the first half of a 32-digit key, cut by the box
        {"0123456789abcdef", true},    // lower case alike
        {"0x0123456789ABCD", true},    // with the prefix labels sometimes print
        {"0X0123456789ABCD", true},    //
        {"0123456789ABCDE", false},    // 15 digits: a short key typed by hand
        {"", false},                   //
        {"0123456789ABCDEG", false},   // a letter beyond F
        {"0123 4567 89AB C", false},   // blanks make it text
        {"MySecretKey12345", false},   // an ordinary 16-character key
        {"0123456789ABCDEF00", false}, // longer than the box takes
        {"\xEF\xBC\x90"
         "123456789ABCDEF",
         false}, // a full-width digit is no hexadecimal digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeHexKey(QString::fromUtf8(c.key)), c.hex) << c.key;
}

} // namespace
