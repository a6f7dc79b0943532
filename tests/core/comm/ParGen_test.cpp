#include "comm/UParGen.h"
#include "lang/TextId.h"
#include "support/Results.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tessel {

void PrintTo(const ParGenValues& v, std::ostream* os)
{
    for (const QString& b : v.bytes)
        *os << '"' << b.toStdString() << "\" ";
    *os << "enGat=" << v.enGat << " port=\"" << v.port.toStdString() << '"';
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString fixture(const char* name)
{
    return QStringLiteral(TESSEL_FIXTURES "/pargen/") + QString::fromLatin1(name);
}

// A file with every value different from its default, children in file order.
const char* const FullFile = R"(<Par_Gen>
<Modbus_TCP_Slave_IP1>10</Modbus_TCP_Slave_IP1>
<Modbus_TCP_Slave_IP2>1</Modbus_TCP_Slave_IP2>
<Modbus_TCP_Slave_IP3>2</Modbus_TCP_Slave_IP3>
<Modbus_TCP_Slave_IP4>3</Modbus_TCP_Slave_IP4>
<Modbus_TCP_Slave_SM1>255</Modbus_TCP_Slave_SM1>
<Modbus_TCP_Slave_SM2>254</Modbus_TCP_Slave_SM2>
<Modbus_TCP_Slave_SM3>0</Modbus_TCP_Slave_SM3>
<Modbus_TCP_Slave_SM4>1</Modbus_TCP_Slave_SM4>
<Modbus_TCP_Slave_GAT1>10</Modbus_TCP_Slave_GAT1>
<Modbus_TCP_Slave_GAT2>1</Modbus_TCP_Slave_GAT2>
<Modbus_TCP_Slave_GAT3>2</Modbus_TCP_Slave_GAT3>
<Modbus_TCP_Slave_GAT4>254</Modbus_TCP_Slave_GAT4>
<Modbus_TCP_Slave_EN_GAT>1</Modbus_TCP_Slave_EN_GAT>
<Modbus_TCP_Slave_Port>1502</Modbus_TCP_Slave_Port>
</Par_Gen>
<!--SW_VERSION = 1.000-->
)";

ParGenValues fullValues()
{
    ParGenValues v;
    const char* bytes[] = {"10", "1", "2", "3", "255", "254", "0", "1", "10", "1", "2", "254"};
    for (size_t i = 0; i < v.bytes.size(); ++i)
        v.bytes[i] = QString::fromLatin1(bytes[i]);
    v.enGat = true;
    v.port = QStringLiteral("1502");
    return v;
}

ParGenValues defaultsWith(const std::function<void(ParGenValues&)>& change)
{
    ParGenValues v;
    change(v);
    return v;
}

// Element line of FullFile for one name, to remove or replace it.
QByteArray lineOf(const QByteArray& name)
{
    const QByteArray file(FullFile);
    const qsizetype start = file.indexOf("<" + name + ">");
    const qsizetype end = file.indexOf('\n', start);
    return file.mid(start, end - start + 1);
}

QByteArray fullWithout(const char* name)
{
    return QByteArray(FullFile).replace(lineOf(name), "");
}

QByteArray fullWithEnGat(const QByteArray& element)
{
    return QByteArray(FullFile).replace(lineOf("Modbus_TCP_Slave_EN_GAT"), element + "\n");
}

ParGenValues fullWithoutGateway()
{
    ParGenValues v = fullValues();
    v.enGat = false;
    return v;
}

struct LoadCase
{
    const char* name;
    QByteArray content;
    ParGenValues expected;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParGenLoadTest : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(ParGenLoadTest, ReadsEachValueOnItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().content);
    f.close();

    const ParGenLoad loaded = Load_ParGen(path);
    EXPECT_FALSE(loaded.error) << loaded.error->message.toStdString();
    EXPECT_EQ(loaded.values, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParGenLoadTest,
    ::testing::Values(
        LoadCase{"every_value", FullFile, fullValues()},
        LoadCase{"missing_SM2_gets_255", fullWithout("Modbus_TCP_Slave_SM2"),
                 [] {
                     ParGenValues v = fullValues();
                     v.bytes[5] = QStringLiteral("255");
                     return v;
                 }()},
        LoadCase{"missing_port_gets_502", fullWithout("Modbus_TCP_Slave_Port"),
                 [] {
                     ParGenValues v = fullValues();
                     v.port = QStringLiteral("502");
                     return v;
                 }()},
        LoadCase{"other_order_and_other_root_name",
                 R"(<Whatever>
<Modbus_TCP_Slave_Port>1502</Modbus_TCP_Slave_Port>
<Modbus_TCP_Slave_GAT4>254</Modbus_TCP_Slave_GAT4><Modbus_TCP_Slave_GAT3>2</Modbus_TCP_Slave_GAT3>
<Modbus_TCP_Slave_GAT2>1</Modbus_TCP_Slave_GAT2><Modbus_TCP_Slave_GAT1>10</Modbus_TCP_Slave_GAT1>
<Modbus_TCP_Slave_EN_GAT>1</Modbus_TCP_Slave_EN_GAT><Unknown>7</Unknown>
<Modbus_TCP_Slave_SM4>1</Modbus_TCP_Slave_SM4><Modbus_TCP_Slave_SM3>0</Modbus_TCP_Slave_SM3>
<Modbus_TCP_Slave_SM2>254</Modbus_TCP_Slave_SM2><Modbus_TCP_Slave_SM1>255</Modbus_TCP_Slave_SM1>
<Modbus_TCP_Slave_IP4>3</Modbus_TCP_Slave_IP4><Modbus_TCP_Slave_IP3>2</Modbus_TCP_Slave_IP3>
<Modbus_TCP_Slave_IP2>1</Modbus_TCP_Slave_IP2><Modbus_TCP_Slave_IP1>10</Modbus_TCP_Slave_IP1>
</Whatever>)",
                 fullValues()},
        // The first top-level node is the root even when it is a comment, so nothing is found.
        LoadCase{"comment_before_root_gives_defaults", "<!-- written by hand -->\n" + QByteArray(FullFile),
                 ParGenValues()},
        // A declaration is not a node of the document: the element after it is still the root.
        LoadCase{"declaration_is_skipped", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + QByteArray(FullFile),
                 fullValues()},
        LoadCase{"element_holding_elements_gets_its_default",
                 QByteArray(FullFile).replace("<Modbus_TCP_Slave_IP3>2</Modbus_TCP_Slave_IP3>",
                                              "<Modbus_TCP_Slave_IP3><v>2</v></Modbus_TCP_Slave_IP3>"),
                 [] {
                     ParGenValues v = fullValues();
                     v.bytes[2] = QStringLiteral("0");
                     return v;
                 }()},
        LoadCase{"text_split_by_a_comment_gets_its_default",
                 QByteArray(FullFile).replace("<Modbus_TCP_Slave_Port>1502</Modbus_TCP_Slave_Port>",
                                              "<Modbus_TCP_Slave_Port>15<!--x-->02</Modbus_TCP_Slave_Port>"),
                 [] {
                     ParGenValues v = fullValues();
                     v.port = QStringLiteral("502");
                     return v;
                 }()},
        LoadCase{"names_match_with_their_case",
                 QByteArray(FullFile).replace("Modbus_TCP_Slave_IP1", "modbus_tcp_slave_ip1"),
                 [] {
                     ParGenValues v = fullValues();
                     v.bytes[0] = QStringLiteral("192");
                     return v;
                 }()},
        // Texts reach the window untrimmed and unchecked; OK reports them.
        LoadCase{"texts_kept_as_written",
                 QByteArray(FullFile)
                     .replace("<Modbus_TCP_Slave_IP1>10<", "<Modbus_TCP_Slave_IP1> 12 <")
                     .replace("<Modbus_TCP_Slave_IP2>1<", "<Modbus_TCP_Slave_IP2>0x0C<")
                     .replace("<Modbus_TCP_Slave_IP3>2<", "<Modbus_TCP_Slave_IP3>abc<")
                     .replace("<Modbus_TCP_Slave_IP4>3<", "<Modbus_TCP_Slave_IP4><![CDATA[7]]><")
                     .replace("<Modbus_TCP_Slave_SM1>255</Modbus_TCP_Slave_SM1>", "<Modbus_TCP_Slave_SM1/>"),
                 [] {
                     ParGenValues v = fullValues();
                     v.bytes[0] = QStringLiteral(" 12 ");
                     v.bytes[1] = QStringLiteral("0x0C");
                     v.bytes[2] = QStringLiteral("abc");
                     v.bytes[3] = QStringLiteral("7");
                     v.bytes[4] = QString();
                     return v;
                 }()},
        // Only exactly "1" enables the gateway.
        LoadCase{"en_gat_0", fullWithEnGat("<Modbus_TCP_Slave_EN_GAT>0</Modbus_TCP_Slave_EN_GAT>"),
                 fullWithoutGateway()},
        LoadCase{"en_gat_true", fullWithEnGat("<Modbus_TCP_Slave_EN_GAT>true</Modbus_TCP_Slave_EN_GAT>"),
                 fullWithoutGateway()},
        LoadCase{"en_gat_blank_1", fullWithEnGat("<Modbus_TCP_Slave_EN_GAT> 1</Modbus_TCP_Slave_EN_GAT>"),
                 fullWithoutGateway()},
        LoadCase{"en_gat_01", fullWithEnGat("<Modbus_TCP_Slave_EN_GAT>01</Modbus_TCP_Slave_EN_GAT>"),
                 fullWithoutGateway()},
        LoadCase{"en_gat_empty", fullWithEnGat("<Modbus_TCP_Slave_EN_GAT/>"), fullWithoutGateway()},
        LoadCase{"en_gat_holding_element", fullWithEnGat("<Modbus_TCP_Slave_EN_GAT><a>1</a></Modbus_TCP_Slave_EN_GAT>"),
                 fullWithoutGateway()},
        LoadCase{"en_gat_missing", fullWithout("Modbus_TCP_Slave_EN_GAT"), fullWithoutGateway()}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(ParGenLoad, MissingFileGivesTheDefaultsSilently)
{
    QTemporaryDir dir;
    const ParGenLoad loaded = Load_ParGen(dir.filePath(QStringLiteral("ParGen.xml")));
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.values, ParGenValues());
    const ParGenValues& v = loaded.values;
    const QStringList shown{v.bytes[0], v.bytes[1], v.bytes[2], v.bytes[3], v.bytes[4],  v.bytes[5],
                            v.bytes[6], v.bytes[7], v.bytes[8], v.bytes[9], v.bytes[10], v.bytes[11]};
    EXPECT_EQ(shown.join(u' '), QStringLiteral("192 168 0 5 255 255 255 0 192 168 0 1"));
    EXPECT_FALSE(v.enGat);
    EXPECT_EQ(v.port, QStringLiteral("502"));
}

TEST(ParGenLoad, FileThatIsNotWellFormedGivesTheDefaultsAndTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    for (const QByteArray& content :
         {QByteArray("<Par_Gen>\n<Modbus_TCP_Slave_IP1>10</Modbus_TCP_Slave_IP1>\n<Modbus_TCP_Slave_IP2>1\n"),
          QByteArray(), QByteArray("<!-- only a comment -->")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        const ParGenLoad loaded = Load_ParGen(path);
        EXPECT_TRUE(loaded.error) << content.constData();
        EXPECT_EQ(loaded.values, ParGenValues()) << content.constData();
    }
    // The reason points at the line where the parser gave up.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<Par_Gen>\n<Modbus_TCP_Slave_IP1>10</Modbus_TCP_Slave_IP1>\n<a></b>\n</Par_Gen>\n");
    f.close();
    const std::optional<Failure> error = Load_ParGen(path).error;
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message.contains(QStringLiteral("line 3"))) << error->message.toStdString();
}

TEST(ParGenLoad, PathThatIsAFolderIsReportedNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(QDir().mkdir(path));
    const ParGenLoad loaded = Load_ParGen(path);
    EXPECT_TRUE(loaded.error);
    EXPECT_EQ(loaded.values, ParGenValues());
}

TEST(ParGenSave, DefaultsAreWrittenInTheFileShape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(Save_ParGen(path, ParGenValues()).ok());
    const QByteArray expected = readAll(fixture("defaults.xml"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readAll(path), expected);
}

// Typed texts go to the file unchanged (blanks, hex, letters in a disabled gateway, markup
// characters, non-ASCII) and come back the same.
TEST(ParGenSave, TypedTextsAreWrittenAsTypedAndReadBack)
{
    ParGenValues v;
    const char16_t* typed[] = {u"10", u" 12", u"0x0C", u"$FE",   u"255", u"255",
                               u"0",  u"0",   u"999",  u"a<b&c", u"",    u"\u00e9"};
    for (size_t i = 0; i < v.bytes.size(); ++i)
        v.bytes[i] = QString::fromUtf16(typed[i]);
    v.port = QStringLiteral("1502");
    ASSERT_FALSE(Controllo_Dati(v).has_value());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(Save_ParGen(path, v).ok());
    EXPECT_EQ(readAll(path), readAll(fixture("typed.xml")));

    const ParGenLoad back = Load_ParGen(path);
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.values, v);

    v.enGat = true;
    ASSERT_TRUE(Save_ParGen(path, v).ok());
    EXPECT_TRUE(readAll(path).contains("<Modbus_TCP_Slave_EN_GAT>1</Modbus_TCP_Slave_EN_GAT>"));
    EXPECT_EQ(Load_ParGen(path).values, v);
}

// A disabled gateway is not checked, so its fields keep whatever was typed, blanks alone included;
// the window must show the same texts the next time it opens.
TEST(ParGenSave, EveryKindOfTextComesBackAsWritten)
{
    const QString texts[] = {QStringLiteral(" "),
                             QStringLiteral("  "),
                             QStringLiteral("\t"),
                             QStringLiteral(" \t "),
                             QStringLiteral(" 7 "),
                             QStringLiteral("]]>"),
                             QStringLiteral("a<&>b"),
                             QString::fromUtf8("\u00e9\u4e2d\U0001F600"),
                             QString()};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ParGenValues v;
        for (size_t i = 0; i < 4; ++i)
            v.bytes[static_cast<size_t>(ParGenValues::FirstGat) + i] = text;
        v.port = text;
        ASSERT_TRUE(Save_ParGen(path, v).ok());
        const ParGenLoad back = Load_ParGen(path);
        EXPECT_FALSE(back.error);
        EXPECT_EQ(back.values, v);
    }
}

TEST(ParGenSave, FailedWriteReportsAndKeepsNothingHalfWritten)
{
    QTemporaryDir dir;
    // A folder that cannot exist because its parent is a regular file: even root cannot write there.
    const QString blocker = dir.filePath(QStringLiteral("plain-file"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString path = blocker + QStringLiteral("/ParGen.xml");
    EXPECT_FALSE(Save_ParGen(path, ParGenValues()).ok());
    EXPECT_EQ(readAll(blocker), QByteArray("x"));
    EXPECT_FALSE(Save_ParGen(QString(), ParGenValues()).ok());
}

struct CheckCase
{
    const char* name;
    std::function<void(ParGenValues&)> change;
    std::optional<int> expected;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class ControlloDatiTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(ControlloDatiTest, GivesTheTextOfTheFirstInvalidValue)
{
    EXPECT_EQ(Controllo_Dati(defaultsWith(GetParam().change)), GetParam().expected);
}

auto set(size_t index, const char* text)
{
    return [=](ParGenValues& v) { v.bytes[index] = QString::fromLatin1(text); };
}

auto port(const char* text)
{
    return [=](ParGenValues& v) { v.port = QString::fromLatin1(text); };
}

auto both(std::function<void(ParGenValues&)> a, std::function<void(ParGenValues&)> b)
{
    return [=](ParGenValues& v) {
        a(v);
        b(v);
    };
}

void enable(ParGenValues& v)
{
    v.enGat = true;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ControlloDatiTest,
    ::testing::Values(
        CheckCase{"defaults", [](ParGenValues&) {}, std::nullopt},
        CheckCase{"defaults_with_gateway", enable, std::nullopt},
        // port bounds and the reserved port, in any notation
        CheckCase{"port_5000", port("5000"), 524}, CheckCase{"port_hex_5000", port("0x1388"), 524},
        CheckCase{"port_0", port("0"), std::nullopt}, CheckCase{"port_65535", port("65535"), std::nullopt},
        CheckCase{"port_65536", port("65536"), 524}, CheckCase{"port_minus_1", port("-1"), 524},
        CheckCase{"port_empty", port(""), 524}, CheckCase{"port_4999", port("4999"), std::nullopt},
        // each byte has its own text
        CheckCase{"ip1_empty", set(0, ""), 512}, CheckCase{"ip2_256", set(1, "256"), 513},
        CheckCase{"ip3_negative", set(2, "-1"), 514}, CheckCase{"ip4_letters", set(3, "abc"), 515},
        CheckCase{"sm1_empty", set(4, ""), 516}, CheckCase{"sm2_256", set(5, "256"), 517},
        CheckCase{"sm3_letters", set(6, "x"), 518}, CheckCase{"sm4_1000", set(7, "1000"), 519},
        // conversion rules: leading blanks and hex pass, a trailing blank fails
        CheckCase{"leading_blank_passes", set(0, " 10"), std::nullopt},
        CheckCase{"trailing_blank_fails", set(0, "10 "), 512}, CheckCase{"hex_passes", set(1, "0x0C"), std::nullopt},
        CheckCase{"dollar_hex_ff", set(1, "$FF"), std::nullopt}, CheckCase{"dollar_hex_100", set(1, "$100"), 513},
        CheckCase{"plus_sign", set(2, "+5"), std::nullopt}, CheckCase{"tab_fails", set(3, "\t5"), 515},
        // the first failure wins, later values are not looked at
        CheckCase{"sm2_before_port", both(set(5, "256"), port("5000")), 517},
        CheckCase{"ip3_before_sm1", both(set(2, "300"), set(4, "300")), 514},
        CheckCase{"ip4_before_ip_later", both(set(3, "x"), set(7, "x")), 515},
        // the gateway counts only while enabled
        CheckCase{"gateway_999_disabled", set(8, "999"), std::nullopt},
        CheckCase{"gateway_letters_disabled", both(set(9, "ab"), set(11, "")), std::nullopt},
        CheckCase{"gateway1_999_enabled", both(set(8, "999"), enable), 520},
        CheckCase{"gateway2_letters_enabled", both(set(9, "ab"), enable), 521},
        CheckCase{"gateway3_empty_enabled", both(set(10, ""), enable), 522},
        CheckCase{"gateway4_256_enabled", both(set(11, "256"), enable), 523},
        CheckCase{"gateway_before_port", both(both(set(11, "256"), enable), port("5000")), 523},
        CheckCase{"disabled_gateway_skipped_to_port", both(set(8, "999"), port("5000")), 524},
        CheckCase{"mask_before_gateway", both(both(set(8, "999"), enable), set(7, "256")), 519}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

struct NoteCase
{
    const char* name;
    const char* ip;
    const char* mask;
    bool enGat;
    const char* gateway;
    const char* port;
    std::vector<std::pair<int, int>> notes; // text, box
    QStringList firstArguments;
};

ParGenValues valuesOf(const NoteCase& c)
{
    ParGenValues v;
    const auto put = [&v](int first, const char* dotted) {
        const QStringList parts = QString::fromLatin1(dotted).split(u'.');
        for (int i = 0; i < 4; ++i)
            v.bytes[static_cast<size_t>(first + i)] = parts.value(i);
    };
    put(ParGenValues::FirstIp, c.ip);
    put(ParGenValues::FirstSm, c.mask);
    put(ParGenValues::FirstGat, c.gateway);
    v.enGat = c.enGat;
    v.port = QString::fromLatin1(c.port);
    return v;
}

constexpr int Ip = ParGenValues::FirstIp;
constexpr int Sm = ParGenValues::FirstSm;
constexpr int Gat = ParGenValues::FirstGat;

const NoteCase NoteCases[] = {
    {"a plain plant network", "192.168.0.5", "255.255.255.0", true, "192.168.0.1", "502", {}, {}},
    {"all zero", "0.0.0.0", "255.255.255.0", false, "0.0.0.0", "502", {{TextId::AddressAllZero, Ip}}, {}},
    {"network address",
     "192.168.0.0",
     "255.255.255.0",
     false,
     "",
     "502",
     {{TextId::AddressIsNetwork, Ip}},
     {"192.168.0.0/24"}},
    {"broadcast address",
     "192.168.0.255",
     "255.255.255.0",
     false,
     "",
     "502",
     {{TextId::AddressIsBroadcast, Ip}},
     {"192.168.0.0/24"}},
    {"broadcast of a /20",
     "10.1.15.255",
     "255.255.240.0",
     false,
     "",
     "502",
     {{TextId::AddressIsBroadcast, Ip}},
     {"10.1.0.0/20"}},
    {"inside a /20 despite .255", "10.1.14.255", "255.255.240.0", false, "", "502", {}, {}},
    {"a /31 has no broadcast", "10.0.0.1", "255.255.255.254", false, "", "502", {}, {}},
    {"holes in the mask",
     "192.168.0.5",
     "255.0.255.0",
     false,
     "",
     "502",
     {{TextId::MaskNotContiguous, Sm}},
     {"255.0.255.0"}},
    {"a one after the zeros",
     "192.168.0.5",
     "255.255.255.1",
     false,
     "",
     "502",
     {{TextId::MaskNotContiguous, Sm}},
     {"255.255.255.1"}},
    {"gateway outside",
     "192.168.0.5",
     "255.255.255.0",
     true,
     "192.168.1.1",
     "502",
     {{TextId::GatewayOutsideSubnet, Gat}},
     {"192.168.1.1", "192.168.0.0/24"}},
    {"a gateway switched off is not judged", "192.168.0.5", "255.255.255.0", false, "10.0.0.1", "502", {}, {}},
    {"gateway read as a number", "192.168.0.5", "255.255.255.0", true, "0xC0.168.0.1", "502", {}, {}},
    {"port 0", "192.168.0.5", "255.255.255.0", false, "", "0", {{TextId::PortZero, PortField}}, {}},
    {"port 0 in hexadecimal", "192.168.0.5", "255.255.255.0", false, "", "0x0", {{TextId::PortZero, PortField}}, {}},
    // Out of range is Controllo_Dati's to say; nothing is guessed from the other boxes.
    {"a byte out of range", "192.168.0.256", "255.255.255.0", true, "10.0.0.1", "502", {}, {}},
    {"a mask byte out of range", "192.168.0.0", "255.255.255.x", true, "10.0.0.1", "70000", {}, {}},
    {"several at once",
     "0.0.0.0",
     "255.0.255.0",
     false,
     "",
     "0",
     {{TextId::AddressAllZero, Ip}, {TextId::MaskNotContiguous, Sm}, {TextId::PortZero, PortField}},
     {}},
};

class ParGenNotesTest : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P(ParGenNotesTest, SaysWhatTheGatewayTakesButHardlyMeans)
{
    const NoteCase& c = GetParam();
    const std::vector<ParGenNote> notes = parGenNotes(valuesOf(c));
    std::vector<std::pair<int, int>> found;
    for (const ParGenNote& n : notes)
        found.emplace_back(n.textIndex, n.field);
    EXPECT_EQ(found, c.notes);
    if (!notes.empty()) {
        EXPECT_EQ(notes.front().arguments, c.firstArguments);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParGenNotesTest, ::testing::ValuesIn(NoteCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(ParGenField, NamesTheBoxOfEveryRangeText)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parGenField(TextId::IpByteInvalid + i), Ip + i);
        EXPECT_EQ(parGenField(TextId::MaskByteInvalid + i), Sm + i);
        EXPECT_EQ(parGenField(TextId::GatewayByteInvalid + i), Gat + i);
    }
    EXPECT_EQ(parGenField(TextId::PortInvalid), PortField);
    EXPECT_EQ(parGenField(TextId::PortInvalid + 1), -1);
    EXPECT_EQ(parGenField(-1), -1);
}

} // namespace
} // namespace tessel
