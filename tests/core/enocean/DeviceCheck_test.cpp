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

struct WarningCase
{
    const char* name;
    DeviceSecurityInput input;
    std::vector<SecurityWarning> expected;
};

DeviceSecurityInput manual(int alg, int tx, int cmac, int cript, const char* rollCode = "1")
{
    return {2, QStringLiteral("0123456789ABCDEFGHIJ").left(16), QString::fromUtf8(rollCode), alg, tx, cmac, cript};
}

TEST(SecurityWarnings, NameWhatTheGatewayCannotUseAsMeant)
{
    using W = SecurityWarning;
    const QString labelKey = QStringLiteral("86 9F AB 7D 29 6C 9E 48 CE 1B F3 4D 06 37 35 8A");
    const std::vector<WarningCase> cases = {
        {"unsecure warns of nothing", {0, QString(), QString(), 0, 1, 1, 1}, {}},
        {"no level chosen warns of nothing", {-1, QString(), QString(), 0, 1, 1, 1}, {}},
        {"pre-shared key of 16 characters", {1, QStringLiteral("0123456789ABCDEF"), QString(), 0, 1, 1, 1}, {}},
        {"pre-shared key as hexadecimal digits", {1, labelKey, QString(), 0, 0, 0, 0}, {}},
        {"pre-shared key looks only at the key",
         {1, QStringLiteral("short"), QStringLiteral("x"), 0, 1, 1, 1},
         {W::KeyShort}},
        {"empty key", {1, QString(), QString(), 0, 0, 0, 0}, {W::KeyShort}},
        {"half a hexadecimal key", {1, labelKey.left(23), QString(), 0, 0, 0, 0}, {W::KeyNeitherTextNorHex}},
        {"consistent: 24-bit code sent, 4-byte CMAC, VAES", manual(2, 1, 2, 1, "16777215"), {}},
        {"consistent: code not sent but found through the CMAC", manual(1, 0, 1, 0, "0x0000FFFF"), {}},
        {"consistent: nothing but the key", manual(0, 0, 0, 0), {}},
        {"CMAC without a rolling code", manual(0, 0, 1, 0), {W::MacWithoutRollingCode}},
        {"rolling code neither sent nor checked", manual(1, 0, 0, 0), {W::RollingCodeUntracked}},
        {"rolling code sent without an algorithm", manual(0, 1, 0, 0), {W::RollingCodeSentWithoutAlgorithm}},
        {"encryption without a CMAC", manual(1, 1, 0, 1), {W::EncryptionWithoutMac}},
        {"VAES alone", manual(0, 0, 0, 1), {W::EncryptionWithoutMac}},
        {"rolling code of letters", manual(1, 1, 1, 0, "00FF"), {W::RollingCodeNotNumber}},
        {"empty rolling code", manual(0, 0, 0, 0, ""), {W::RollingCodeNotNumber}},
        {"16-bit code too wide", manual(1, 1, 1, 0, "65536"), {W::RollingCodeTooWide}},
        {"24-bit code too wide", manual(2, 1, 1, 0, "0x1000000"), {W::RollingCodeTooWide}},
        {"negative code", manual(1, 1, 1, 0, "-1"), {W::RollingCodeTooWide}},
        {"without an algorithm any number goes", manual(0, 0, 0, 0, "4294967296"), {}},
        {"all at once, in the order of the rows",
         {2, QStringLiteral("k"), QStringLiteral("x"), 0, 1, 1, 2},
         {W::KeyShort, W::RollingCodeNotNumber, W::RollingCodeSentWithoutAlgorithm, W::MacWithoutRollingCode}},
        {"combo boxes without a choice count as none", {2, labelKey, QStringLiteral("1"), -1, -1, -1, -1}, {}},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SecurityWarning> got;
        for (const SecurityWarningText& w : securityWarnings(c.input)) {
            got.push_back(w.warning);
            EXPECT_GE(w.textIndex, 1460);
            EXPECT_LE(w.textIndex, 1470);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(SecurityWarnings, GiveTheirTextsTheNumbers)
{
    const std::vector<SecurityWarningText> key = securityWarnings({1, QStringLiteral("secret"), QString(), 0, 0, 0, 0});
    ASSERT_EQ(key.size(), 1U);
    EXPECT_EQ(key[0].arguments, QStringList{QStringLiteral("6")});
    const std::vector<SecurityWarningText> wide = securityWarnings(manual(1, 1, 1, 0, "70000"));
    ASSERT_EQ(wide.size(), 1U);
    EXPECT_EQ(wide[0].arguments, (QStringList{QStringLiteral("16"), QStringLiteral("65535")}));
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

namespace {

struct IdNoteCase
{
    const char* name;
    const char* id;
    QStringList others;
    std::vector<DeviceIdNote> notes;
    QStringList firstArguments; // of the first note
};

using enum DeviceIdNote;

const IdNoteCase IdNoteCases[] = {
    {"empty says nothing", "", {}, {}, {}},
    // Typed from a label that prints hexadecimal: the decimal reading is seen before OK.
    {"eight digits with a leading zero",
     "01234567",
     {},
     {ReadDecimal, DecimalWithLeadingZero},
     {"1234567", "0x0012D687"}},
    {"plain decimal", "25278276", {}, {ReadDecimal}, {"25278276", "0x0181B744"}},
    {"zero alone is no leading zero", "0", {}, {ReadDecimal}, {"0", "0x00000000"}},
    {"hexadecimal in both forms", "0x0181b744", {}, {ReadHexadecimal}, {"0x0181B744", "25278276"}},
    {"dollar prefix is hexadecimal", "$FF", {}, {ReadHexadecimal}, {"0x000000FF", "255"}},
    {"hexadecimal letters without 0x", "0181B744", {}, {HexLettersWithoutOx}, {}},
    {"letters past the prefix are read", "0xABCDEF01", {}, {ReadHexadecimal}, {"0xABCDEF01", "2882400001"}},
    {"no number", "12 ", {}, {NotAnId}, {}},
    {"past 32 bits", "4294967296", {}, {NotAnId}, {}},
    // One device as a number, whatever form each text has.
    {"same ID in the other form",
     "0x0181B744",
     {"12", "25278276"},
     {ReadHexadecimal, SameIdAsAnother},
     {"0x0181B744", "25278276"}},
    {"same ID with blanks before",
     "25278276",
     {"  0x0181B744"},
     {ReadDecimal, SameIdAsAnother},
     {"25278276", "0x0181B744"}},
    {"other IDs that differ", "5", {"6", "abc", ""}, {ReadDecimal}, {"5", "0x00000005"}},
    {"a text that is no ID matches nothing", "abc", {"abc"}, {HexLettersWithoutOx}, {}},
};

class DeviceIdNotes : public ::testing::TestWithParam<IdNoteCase>
{
};

TEST_P(DeviceIdNotes, SaysHowTheIdReadsAndWhatLooksLikeASlip)
{
    const IdNoteCase& c = GetParam();
    const std::vector<DeviceIdNoteText> notes = deviceIdNotes(QString::fromUtf8(c.id), c.others);
    std::vector<DeviceIdNote> kinds;
    for (const DeviceIdNoteText& n : notes)
        kinds.push_back(n.note);
    EXPECT_EQ(kinds, c.notes);
    if (!notes.empty()) {
        EXPECT_EQ(notes.front().arguments, c.firstArguments);
    }
    for (const DeviceIdNoteText& n : notes) {
        EXPECT_EQ(n.warning, n.note != ReadDecimal && n.note != ReadHexadecimal);
        if (n.note == SameIdAsAnother) {
            EXPECT_TRUE(c.others.contains(n.arguments.value(0))) << "names the other device as it is written";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceIdNotes, ::testing::ValuesIn(IdNoteCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

} // namespace
