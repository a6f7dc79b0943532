#include "ImageTestSupport.h"
#include "support/Results.h"

#include "enocean/DeviceKey.h"
#include "enocean/EnOceanFile.h"
#include "image/CompileError.h"
#include "image/EnOceanSection.h"
#include "image/USaveBincc.h"

#include <QTemporaryDir>

#include <vector>

namespace tessel {
namespace {

using namespace imagetest;
using tessel::testing::messageOf;

constexpr std::uint32_t B = 0x80000;

class EnOceanSectionTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("EnOcean.xml")); }
    QString parGenPath() const { return m_dir.filePath(QStringLiteral("ParGen.xml")); }

    // bank2 compiled from an EnOcean.xml holding text, with the fixture catalog unless told.
    QByteArray bank2(const QString& text, const CaseLookup& lookup = catalogCaseLookup(fixtureCatalog()))
    {
        writeText(path(), text);
        ImageCompiler compiler(lookup);
        const Result<void> compiled = compiler.Compile_Bin(parGenPath(), path());
        EXPECT_TRUE(compiled.ok()) << messageOf(compiled).toStdString();
        return compiler.bank2();
    }

    // The message of the refusal that compiling text must give.
    QString refusal(const QString& text)
    {
        writeText(path(), text);
        ImageCompiler compiler(catalogCaseLookup(fixtureCatalog()));
        const Result<void> compiled = compiler.Compile_Bin(parGenPath(), path());
        if (compiled.ok()) {
            ADD_FAILURE() << "compiled doubtful input";
            return {};
        }
        EXPECT_FALSE(compiler.isCompiled());
        return compiled.error().message;
    }

    QTemporaryDir m_dir;
};

std::vector<std::uint32_t> words(const QByteArray& bytes)
{
    EXPECT_EQ(bytes.size() % 4, 0);
    std::vector<std::uint32_t> out;
    for (int i = 0; i + 4 <= bytes.size(); i += 4)
        out.push_back(u32At(bytes, i));
    return out;
}

std::vector<std::uint32_t> zeros(int count)
{
    return std::vector<std::uint32_t>(static_cast<size_t>(count), 0);
}

std::vector<std::uint32_t> join(std::initializer_list<std::vector<std::uint32_t>> parts)
{
    std::vector<std::uint32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// D2-01-00 of the fixture catalog: cases 0 and 2 share the identification (4 bits at 4, value 4),
// case 1 has the value 7. A5-02-05 has one case identified by nothing (all zero).
constexpr int Vld = 0xD2;
constexpr int Bs4 = 0xA5;

struct LayoutCase
{
    const char* name;
    QString xml;
    std::vector<std::uint32_t> expected;
};

TEST_F(EnOceanSectionTest, LayoutsOfKnownConfigurations)
{
    const QString twoVars01 = variable(0, 17, 7, 3, 0) + variable(1, 16, 32, 4, 8);
    const QString twoVars02 = variable(0, 17, 7, 3, 0) + variable(2, 9, 2, 4, 8);
    const std::vector<LayoutCase> cases = {
        {"no devices", enOceanXml({}), {0, B + 8}},
        {"no file root", QStringLiteral("<Other><DevicesList/></Other>"), {0, B + 8}},
        {"no devices list", QStringLiteral("<EnOcean><Devices/></EnOcean>"), {0, B + 8}},
        {"two variables in one catalog case (case indexes 0 and 2 share its identification)",
         enOceanXml(device(QStringLiteral("418"), unsecured(), profile(Vld, 1, 0, twoVars02))),
         join({{1, B + 8},
               {418, 0, B + 0x24, 1, B + 0x50, 0, B + 0x5C},
               zeros(11),
               {Vld, 1, B + 0x5C},
               {4, 4, 4, 2, B + 0x84, 0, 0, 0, 0, B + 0xA4},
               {7, 17, 3, 0},
               {2, 9, 4, 8}})},
        {"two variables in two catalog cases",
         enOceanXml(device(QStringLiteral("418"), unsecured(), profile(Vld, 1, 0, twoVars01))),
         join({{1, B + 8},
               {418, 0, B + 0x24, 1, B + 0x50, 0, B + 0x5C},
               zeros(11),
               {Vld, 2, B + 0x5C},
               {4, 4, 4, 1, B + 0xAC, 0, 0, 0, 0, B + 0xBC},
               {4, 4, 7, 1, B + 0xBC, 0, 0, 0, 0, B + 0xCC},
               {7, 17, 3, 0},
               {32, 16, 4, 8}})},
        {"a device without profiles before one with a profile",
         enOceanXml(device(QStringLiteral("1"), unsecured(), {}) +
                    device(QStringLiteral("2"), unsecured(), profile(Bs4, 2, 5, variable(0, 16, 8, 1, 0)))),
         join({{2, B + 8},
               {1, 0, B + 0x40, 0, B + 0x98, 0, B + 0x98},
               {2, 0, B + 0x6C, 1, B + 0x98, 0, B + 0xA4},
               zeros(22),
               {Bs4, 1, B + 0xA4},
               {0, 0, 0, 1, B + 0xCC, 0, 0, 0, 0, B + 0xDC},
               {8, 16, 1, 0}})},
        // Each kind of table holds all devices' entries before the next kind starts.
        {"two devices with a profile each: all profiles, then all cases, then all variables",
         enOceanXml(device(QStringLiteral("1"), unsecured(), profile(Bs4, 2, 5, variable(0, 16, 8, 1, 0))) +
                    device(QStringLiteral("2"), QStringLiteral("Secure_Type=\"1\" Key=\"K\""),
                           profile(Vld, 1, 0, variable(0, 17, 7, 3, 0)))),
         join({{2, B + 8},
               {1, 0, B + 0x40, 1, B + 0x98, 0, B + 0xA4},
               {2, 1, B + 0x6C, 1, B + 0xA4, 0, B + 0xB0},
               zeros(11),
               {'K'},
               zeros(10),
               {Bs4, 1, B + 0xB0},
               {Vld, 1, B + 0xD8},
               {0, 0, 0, 1, B + 0x100, 0, 0, 0, 0, B + 0x110},
               {4, 4, 4, 1, B + 0x110, 0, 0, 0, 0, B + 0x120},
               {8, 16, 1, 0},
               {7, 17, 3, 0}})},
        {"variables the catalog does not know leave their profile without cases",
         enOceanXml(device(QStringLiteral("7"), unsecured(),
                           profile(Bs4, 2, 5, variable(1, 16, 8, 1, 0) + variable(-1, 16, 8, 1, 0)) +
                               profile(0x99, 2, 5, variable(0, 16, 8, 1, 0)))),
         join({{1, B + 8},
               {7, 0, B + 0x24, 2, B + 0x50, 0, B + 0x68},
               zeros(11),
               {Bs4, 0, B + 0x68},
               {0x99, 0, B + 0x68}})},
        {"rocker cases told apart by their status bits",
         enOceanXml(device(QStringLiteral("9"), unsecured(),
                           profile(0xF6, 2, 1, variable(1, 0, 3, 1, 0) + variable(0, 0, 3, 2, 0)))),
         join({{1, B + 8},
               {9, 0, B + 0x24, 1, B + 0x50, 0, B + 0x5C},
               zeros(11),
               {0xF6, 2, B + 0x5C},
               {0, 0, 0x20, 1, B + 0xAC, 0, 0, 0, 0, B + 0xBC},
               {0, 0, 0x30, 1, B + 0xBC, 0, 0, 0, 0, B + 0xCC},
               {3, 0, 1, 0},
               {3, 0, 2, 0}})},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray image = bank2(c.xml);
        EXPECT_EQ(words(image), c.expected);
        EXPECT_EQ(image.size(), static_cast<int>(c.expected.size() * 4));
    }
}

// The shipped catalog tells the gateway which D2-01 message a variable comes from: each case entry
// carries the Command ID's bits (with the Extended Command ID for command 0xF), for every TYPE of D2-01.
TEST_F(EnOceanSectionTest, BundledD201VariablesCarryTheirCommand)
{
    static const TCatalog_EnOcean bundled = [] {
        TCatalog_EnOcean c;
        QString error;
        EXPECT_TRUE(tessel::testing::readCatalog(c, QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml"), &error))
            << error.toStdString();
        return c;
    }();
    for (const int type : {0x00, 0x12}) {
        SCOPED_TRACE(type);
        // Output value of "Set Output" (case 1), of "Status Response" (case 4) and the dimming limit of
        // "Dimming Limits Response" (case 16).
        const QByteArray image = bank2(enOceanXml(device(QStringLiteral("0x01D20112"), unsecured(),
                                                         profile(Vld, 1, type,
                                                                 variable(0, 17, 7, 1, 0) + variable(3, 17, 7, 2, 0) +
                                                                     variable(15, 17, 7, 3, 0)))),
                                       catalogCaseLookup(bundled));
        const std::vector<std::uint32_t> w = words(image);
        // Header 2, device 7, security 11, profile 3 words, then the case entries of 10 words each.
        constexpr std::size_t firstCase = 2 + 7 + 11 + 3;
        ASSERT_GE(w.size(), firstCase + 30);
        EXPECT_EQ(w[firstCase - 2], 3u); // CaseNum
        const std::uint32_t expected[3][4] = {{4, 4, 0x1, 1}, {4, 4, 0x4, 1}, {12, 4, 0xF02, 1}};
        for (std::size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(c);
            const std::size_t at = firstCase + 10 * c;
            EXPECT_EQ(w[at], expected[c][0]);     // InCaseIdSize
            EXPECT_EQ(w[at + 1], expected[c][1]); // InCaseIdOffset
            EXPECT_EQ(w[at + 2], expected[c][2]); // InCase
            EXPECT_EQ(w[at + 3], expected[c][3]); // InVarNum
        }
    }
}

TEST_F(EnOceanSectionTest, TheFileSizesOfTheKnownExamples)
{
    EXPECT_EQ(bank2(enOceanXml({})), QByteArray::fromHex("0000000008000800"));
    QFile::remove(path());
    ImageCompiler compiler(catalogCaseLookup(fixtureCatalog()));
    ASSERT_TRUE(compiler.Compile_Bin(parGenPath(), path()).ok());
    EXPECT_EQ(compiler.bank2(), QByteArray::fromHex("0000000008000800"));
    EXPECT_EQ(compiler.bank1().size(), 2048);
}

TEST_F(EnOceanSectionTest, ThingsTheCompilerDoesNotReadLeaveTheImageAlone)
{
    const QString vars = variable(0, 17, 7, 3, 0) + variable(2, 9, 2, 4, 8);
    const QByteArray plain = bank2(enOceanXml(device(QStringLiteral("5"), unsecured(), profile(Vld, 1, 0, vars))));
    const std::vector<std::pair<const char*, QString>> same = {
        {"smart-acknowledge profiles", enOceanXml(device(QStringLiteral("5"), unsecured(), profile(Vld, 1, 0, vars),
                                                         profile(Vld, 1, 0, variable(1, 1, 1, 1, 1))))},
        {"comments among devices, profiles and variables",
         enOceanXml(QStringLiteral("<!--c-->") +
                    device(QStringLiteral("5"), unsecured(),
                           QStringLiteral("<!--c-->") + profile(Vld, 1, 0, QStringLiteral("<!--c-->") + vars)))},
        {"a case index that is not a number reads as the first case",
         enOceanXml(device(
             QStringLiteral("5"), unsecured(),
             profile(Vld, 1, 0,
                     QString(vars).replace(QStringLiteral("CaseInd=\"0\""), QStringLiteral("CaseInd=\"first\"")))))},
        {"a variable without a case index reads as the first case",
         enOceanXml(device(QStringLiteral("5"), unsecured(),
                           profile(Vld, 1, 0, QString(vars).replace(QStringLiteral("CaseInd=\"0\""), QString()))))},
        {"numbers written with many leading blanks",
         enOceanXml(
             device(QStringLiteral("5"), unsecured(),
                    profile(Vld, 1, 0,
                            QString(vars).replace(QStringLiteral("Position=\"3\""),
                                                  QStringLiteral("Position=\"%1 3\"").arg(QString(40, u' '))))))},
        {"device elements of another name, security attributes of an unsecured device that are not numbers",
         enOceanXml(device(QStringLiteral("5"),
                           QStringLiteral("Secure_Type=\"0\" Key=\"k\" RollCode=\"zz\" RollCodeAlg=\"a\" "
                                          "RollCodeTx=\"\" CMACAlg=\"?\" DataCript=\"x\" PTM=\"y\""),
                           profile(Vld, 1, 0, vars))
                        .replace(QStringLiteral("Device"), QStringLiteral("Gerät")))},
    };
    for (const auto& [name, xml] : same) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bank2(xml), plain);
    }
}

struct IdCase
{
    const char* text;
    std::uint32_t stored;
};

TEST_F(EnOceanSectionTest, DeviceIdsInDecimalAndHexadecimal)
{
    const std::vector<IdCase> cases = {
        {"4294967295", 0xFFFFFFFFu}, {"0xFFFFFFFF", 0xFFFFFFFFu}, {"0x1A2", 0x1A2}, {"418", 0x1A2}, {"0", 0},
        {" 0x0001a2", 0x1A2},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray image = bank2(enOceanXml(device(QString::fromLatin1(c.text), unsecured(), {})));
        EXPECT_EQ(u32At(image, 8), c.stored);
    }
}

struct SecurityCase
{
    const char* name;
    QString attributes;
    std::uint32_t option;
    QByteArray record; // 44 bytes
};

QByteArray keyField(const QByteArray& text)
{
    QByteArray field = text.left(16);
    field.append(16 - field.size(), '\0');
    return field;
}

QByteArray tail(std::uint32_t rollingCode, std::initializer_list<std::uint8_t> options)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((rollingCode >> (8 * i)) & 0xFF));
    for (std::uint8_t b : options)
        out.append(static_cast<char>(b));
    out.append(3, '\0'); // UnusedChar, UnusedShort
    return out;
}

QString security(const char* type, const QString& key, const char* rollCode, const char* alg, const char* tx,
                 const char* cmac, const char* cript, const char* ptm)
{
    return QStringLiteral("Secure_Type=\"%1\" Key=\"%2\" RollCode=\"%3\" RollCodeAlg=\"%4\" RollCodeTx=\"%5\" "
                          "CMACAlg=\"%6\" DataCript=\"%7\" PTM=\"%8\"")
        .arg(QLatin1String(type), key, QLatin1String(rollCode), QLatin1String(alg), QLatin1String(tx),
             QLatin1String(cmac), QLatin1String(cript), QLatin1String(ptm));
}

TEST_F(EnOceanSectionTest, SecurityRecords)
{
    const QString key10 = QStringLiteral("0123456789");
    const QString key20 = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const std::vector<SecurityCase> cases = {
        {"pre-shared key: options and rolling code are not read", security("1", key10, "5", "1", "1", "2", "1", "1"), 1,
         keyField("0123456789") + keyField({}) + tail(0, {0, 0, 0, 0, 0})},
        {"manual setting: every attribute is stored", security("2", key20, "0x123456", "2", "1", "2", "1", "1"), 2,
         keyField({}) + keyField("ABCDEFGHIJKLMNOP") + tail(0x123456, {2, 1, 2, 3, 1})},
        {"DataCript 2 is AES-CBC", security("2", key10, "7", "1", "0", "1", "2", "0"), 2,
         keyField({}) + keyField("0123456789") + tail(7, {1, 0, 1, 4, 0})},
        {"DataCript 5 is no encryption", security("2", key10, "7", "1", "0", "1", "5", "0"), 2,
         keyField({}) + keyField("0123456789") + tail(7, {1, 0, 1, 0, 0})},
        {"only the low 8 bits of an option, the low 32 of a rolling code",
         security("2", {}, "-1", "257", "0x101", "-2", "0", "256"), 2,
         keyField({}) + keyField({}) + tail(0xFFFFFFFFu, {1, 1, 0xFE, 0, 0})},
        {"any further secure type is read as manual setting",
         security("3", QStringLiteral("\u00e9\u0141"), "1", "1", "0", "0", "0", "0"), 3,
         keyField({}) + keyField(QByteArray::fromHex("e941")) + tail(1, {1, 0, 0, 0, 0})},
    };
    for (const SecurityCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.record.size(), 44);
        const QByteArray image = bank2(enOceanXml(device(QStringLiteral("1"), c.attributes, {})));
        EXPECT_EQ(u32At(image, 8 + 4), c.option);
        EXPECT_EQ(image.mid(8 + 28, 44).toHex(' '), c.record.toHex(' '));
    }
}

TEST(MapDataEncryption, MapsTheDialogChoiceToTheSecurityLevelValue)
{
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> cases = {{0, 0}, {1, 3}, {2, 4},
                                                                       {3, 0}, {5, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& [choice, stored] : cases)
        EXPECT_EQ(Map_Data_Encryption(choice), stored) << choice;
}

struct RefusalCase
{
    const char* name;
    QString xml;
    std::vector<const char*> mentions;
};

TEST_F(EnOceanSectionTest, DoubtfulInputStopsTheCompileAndSaysWhere)
{
    const QString okProfile = profile(Vld, 1, 0, variable(0, 17, 7, 3, 0));
    const auto dev = [&](const char* attrs) {
        return enOceanXml(device(QStringLiteral("1"), QLatin1String(attrs), okProfile));
    };
    const auto withVariable = [&](const QString& var) {
        return enOceanXml(device(QStringLiteral("1"), unsecured(), profile(Vld, 1, 0, var)));
    };
    const QString var = variable(0, 17, 7, 3, 0);
    // Devices start on line 3, their profile on line 5, its first variable on line 7.
    const std::vector<RefusalCase> cases = {
        {"not well-formed",
         QStringLiteral("<EnOcean>\n<DevicesList>\n<Device Id=\"1>\n</EnOcean>"),
         {"not well-formed XML", "(line "}},
        {"device without Id",
         enOceanXml(device(QStringLiteral("1"), unsecured(), {}).replace(QStringLiteral("Id=\"1\""), QString())),
         {"line 3", "<Device>", "no attribute \"Id\""}},
        {"Id not a number",
         enOceanXml(device(QStringLiteral("12ab"), unsecured(), {})),
         {"line 3", "\"Id\"", "\"12ab\"", "not an integer"}},
        {"Id past 32 bits",
         enOceanXml(device(QStringLiteral("4294967296"), unsecured(), {})),
         {"line 3", "\"Id\"", "\"4294967296\"", "0 to 4294967295"}},
        {"Id past 32 bits in hexadecimal",
         enOceanXml(device(QStringLiteral("0x100000000"), unsecured(), {})),
         {"line 3", "\"0x100000000\"", "0 to 4294967295"}},
        {"negative Id", enOceanXml(device(QStringLiteral("-1"), unsecured(), {})), {"line 3", "\"-1\""}},
        {"no secure type", dev("Key=\"\""), {"line 3", "no attribute \"Secure_Type\""}},
        {"pre-shared key without Key", dev("Secure_Type=\"1\""), {"line 3", "no attribute \"Key\""}},
        {"manual setting with an empty rolling code",
         dev("Secure_Type=\"2\" Key=\"k\" RollCode=\"\""),
         {"line 3", "\"RollCode\"", "empty"}},
        {"manual setting with a rolling code that is no number",
         dev("Secure_Type=\"2\" Key=\"k\" RollCode=\"12g\" RollCodeAlg=\"1\" RollCodeTx=\"0\" CMACAlg=\"0\" "
             "DataCript=\"0\" PTM=\"0\""),
         {"line 3", "\"RollCode\"", "\"12g\"", "not an integer"}},
        {"manual setting without PTM",
         dev("Secure_Type=\"2\" Key=\"k\" RollCode=\"1\" RollCodeAlg=\"1\" RollCodeTx=\"0\" CMACAlg=\"0\" "
             "DataCript=\"0\""),
         {"line 3", "no attribute \"PTM\""}},
        {"profile without variables list",
         enOceanXml(device(QStringLiteral("1"), unsecured(),
                           QStringLiteral("<RorgFuncType RorgNum=\"165\" FuncNum=\"2\" TypeNum=\"5\"/>\n"))),
         {"line 5", "<RorgFuncType>", "<VariablesList>"}},
        {"profile FUNC not a number",
         enOceanXml(
             device(QStringLiteral("1"), unsecured(),
                    QString(okProfile).replace(QStringLiteral("FuncNum=\"1\""), QStringLiteral("FuncNum=\"x\"")))),
         {"line 5", "\"FuncNum\"", "not an integer"}},
        {"variable without BitSize",
         withVariable(QString(var).replace(QStringLiteral("BitSize=\"7\""), QString())),
         {"line 7", "<Variable>", "no attribute \"BitSize\""}},
        {"variable Position not a number",
         withVariable(QString(var).replace(QStringLiteral("Position=\"3\""), QStringLiteral("Position=\"1.5\""))),
         {"line 7", "\"Position\"", "\"1.5\""}},
        {"variable BitOffs with a digit that is not ASCII",
         withVariable(QString(var).replace(QStringLiteral("BitOffs=\"17\""), QStringLiteral("BitOffs=\"1\u0667\""))),
         {"line 7", "\"BitOffs\"", "not an integer"}},
        // A variable the catalog does not know is left out, but it must still be whole.
        {"unknown variable without BitStart",
         withVariable(variable(9, 1, 1, 1, 1).replace(QStringLiteral("BitStart=\"1\""), QString())),
         {"line 7", "no attribute \"BitStart\""}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = refusal(c.xml);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path()))) << message.toStdString();
        EXPECT_FALSE(message.contains(u'\n')) << message.toStdString();
        for (const char* m : c.mentions)
            EXPECT_TRUE(message.contains(QString::fromUtf8(m)))
                << "'" << m << "' missing in: " << message.toStdString();
    }
}

KeyBytes keyOfHex(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    KeyBytes key{};
    for (int i = 0; i < raw.size() && i < 16; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw.at(i));
    return key;
}

// The road of a key: the model as the device dialog or a teach-in leaves it, EnOcean.xml as the
// access window writes it, and the image. The key field must hold what deviceKey says, at both
// levels that carry a key, for every form the file can give it.
TEST_F(EnOceanSectionTest, EveryKeyFormReachesTheImage)
{
    const struct
    {
        const char* name;
        QString text;
        const char* stored; // hexadecimal, or null
        const char* field;  // the 16 bytes expected in the image
    } cases[] = {
        {"typed key", QStringLiteral("My secret key 16"), nullptr, "4D7920736563726574206B6579203136"},
        {"short typed key", QStringLiteral("abc"), nullptr, "61626300000000000000000000000000"},
        {"long text", QStringLiteral("0123456789ABCDEFGHIJ"), nullptr, "30313233343536373839414243444546"},
        {"control byte inside", {}, "41014200000000000000000000000000", "41014200000000000000000000000000"},
        {"zero byte inside", {}, "41004243444546474849505152535455", "41004243444546474849505152535455"},
        {"a label's key", {}, "869FAB7D296C9E48CE1BF34D0637358A", "869FAB7D296C9E48CE1BF34D0637358A"},
        {"key ending with zero bytes", {}, "01020000000000000000000000000000", "01020000000000000000000000000000"},
        {"typed key kept as bytes", {}, "41424300000000000000000000000000", "41424300000000000000000000000000"},
        {"stored bytes beside a stale text", QStringLiteral("old"), "869FAB7D296C9E48CE1BF34D0637358A",
         "869FAB7D296C9E48CE1BF34D0637358A"},
    };
    for (const auto& c : cases) {
        for (const int level : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", secure type " << level);
            TDeviceList devices;
            auto& d = devices.emplace_back(std::make_unique<TDevice_EnOcean>());
            d->Id = QStringLiteral("0x0180A5F2");
            d->Secure_Type = level;
            d->Key = c.text;
            if (c.stored)
                d->KeyBytesStored = keyOfHex(c.stored);
            d->RollCode = QStringLiteral("7");
            ASSERT_EQ(keyHex(deviceKey(*d), QChar()), QLatin1String(c.field));
            const QByteArray image = bank2(QString::fromUtf8(enOceanDocument(devices)));
            const QByteArray field = QByteArray::fromHex(c.field);
            const QByteArray zero(16, '\0');
            EXPECT_EQ(image.mid(8 + 28, 16).toHex(' '), (level == 1 ? field : zero).toHex(' '));
            EXPECT_EQ(image.mid(8 + 28 + 16, 16).toHex(' '), (level == 1 ? zero : field).toHex(' '));
        }
    }
}

TEST_F(EnOceanSectionTest, KeyHexWinsOverKeyAndMustSpellAKey)
{
    const QString key = QStringLiteral("869FAB7D296C9E48CE1BF34D0637358A");
    const auto withKeyHex = [](const char* type, const QString& keyHex) {
        return enOceanXml(device(QStringLiteral("1"),
                                 security(type, QStringLiteral("typed"), "1", "1", "1", "1", "1", "0") +
                                     QStringLiteral(" KeyHex=\"%1\"").arg(keyHex),
                                 {}));
    };
    EXPECT_EQ(bank2(withKeyHex("2", key)).mid(8 + 28 + 16, 16).toHex().toUpper(), key.toLatin1());
    EXPECT_EQ(bank2(withKeyHex("1", QStringLiteral("86 9F AB 7D 29 6C 9E 48 CE 1B F3 4D 06 37 35 8A")))
                  .mid(8 + 28, 16)
                  .toHex()
                  .toUpper(),
              key.toLatin1());
    // An unsecured device's key is not read, whatever its KeyHex holds.
    EXPECT_EQ(bank2(withKeyHex("0", QStringLiteral("zz"))).mid(8 + 28, 44), QByteArray(44, '\0'));

    // Falling back to Key would hand the gateway a key the file does not mean: the compile stops,
    // and says where without quoting what may be most of a key.
    for (const QString& bad : {QString(), QStringLiteral("zz"), key.left(31), key + QStringLiteral("0")}) {
        SCOPED_TRACE(bad.toStdString());
        const QString message = refusal(withKeyHex("2", bad));
        EXPECT_TRUE(message.contains(QStringLiteral("line 3"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\"KeyHex\""))) << message.toStdString();
        if (!bad.isEmpty()) {
            EXPECT_FALSE(message.contains(bad)) << message.toStdString();
        }
    }
}

// One device with two profiles, the first with `variables` entries of one case, the second
// without any case the catalog knows: 8 + 72 + 2 x 12 + 40 + 16 x variables bytes.
QString sectionOf(int variables)
{
    QString vars;
    for (int i = 0; i < variables; ++i)
        vars += variable(0, 16, 8, i, 0);
    return enOceanXml(device(QStringLiteral("1"), unsecured(),
                             profile(Bs4, 2, 5, vars) + profile(0x99, 0, 0, variable(0, 0, 0, 0, 0))));
}

TEST_F(EnOceanSectionTest, TheSectionMayFillItsImageButNotPassIt)
{
    const QByteArray full = bank2(sectionOf(8183));
    EXPECT_EQ(full.size(), 131072);
    EXPECT_EQ(u32At(full, 131072 - 8), 8182u); // the last variable's Position

    const QString message = refusal(sectionOf(8184));
    EXPECT_TRUE(message.contains(QStringLiteral("131088"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("131072"))) << message.toStdString();
}

TEST_F(EnOceanSectionTest, EachCompileStartsFromEmptyTables)
{
    ImageCompiler compiler(catalogCaseLookup(fixtureCatalog()));
    writeText(path(),
              enOceanXml(device(QStringLiteral("1"), unsecured(), profile(Vld, 1, 0, variable(0, 1, 1, 1, 1)))));
    ASSERT_TRUE(compiler.Compile_Bin(parGenPath(), path()).ok());
    EXPECT_EQ(compiler.bank2().size(), 8 + 72 + 12 + 40 + 16);

    writeText(path(), enOceanXml({}));
    ASSERT_TRUE(compiler.Compile_Bin(parGenPath(), path()).ok());
    EXPECT_EQ(compiler.bank2(), QByteArray::fromHex("0000000008000800"));

    // A refused compile drops what the previous one built, so nothing stale can be saved.
    writeText(path(), enOceanXml(device(QStringLiteral("x"), unsecured(), {})));
    EXPECT_FALSE(compiler.Compile_Bin(parGenPath(), path()).ok());
    EXPECT_FALSE(compiler.isCompiled());
    EXPECT_TRUE(compiler.bank2().isEmpty());
}

TEST(EnOceanSectionBuffer, PutRefusesABufferTooSmall)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("EnOcean.xml"));
    writeText(p, enOceanXml(device(QStringLiteral("1"), unsecured(), {})));
    EnOceanSection section(FakeCatalog().lookup());
    section.Read_EnOcean_Tables(p, B);
    ASSERT_EQ(section.byteSize(), 8u + 72u);
    std::vector<std::uint8_t> buffer(100, 0xAA);
    EXPECT_THROW(section.Put_EnOcean_Section(std::span(buffer).first(79), 0), CompileError);
    EXPECT_THROW(section.Put_EnOcean_Section(buffer, 21), CompileError);
    EXPECT_EQ(section.Put_EnOcean_Section(buffer, 20), 100u);
    EXPECT_EQ(buffer[19], 0xAA);
    EXPECT_EQ(u32At(QByteArray(reinterpret_cast<const char*>(buffer.data()), 100), 20), 1u);
}

} // namespace
} // namespace tessel
