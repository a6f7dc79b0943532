#include "ImageTestSupport.h"

#include "image/CompileError.h"
#include "image/ParamRecord.h"

#include <QTemporaryDir>

#include <vector>

namespace tessel {
namespace {

using namespace imagetest;

class ParamRecordTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("ParGen.xml")); }

    // The record compiled from a ParGen.xml holding text.
    QByteArray compile(const QString& text)
    {
        writeText(path(), text);
        return buildParamRecord(path());
    }

    QTemporaryDir m_dir;
};

QString parGen(const QString& children)
{
    return QStringLiteral("<Par_Gen>%1</Par_Gen><!--SW_VERSION = 1.000-->").arg(children);
}

QString element(const char* name, const char* text)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), QLatin1String(text));
}

QString fullParGen(const char* ip4, const char* gat4, const char* enGat, const char* port)
{
    return parGen(element("Modbus_TCP_Slave_IP1", "192") + element("Modbus_TCP_Slave_IP2", "168") +
                  element("Modbus_TCP_Slave_IP3", "2") + element("Modbus_TCP_Slave_IP4", ip4) +
                  element("Modbus_TCP_Slave_SM1", "255") + element("Modbus_TCP_Slave_SM2", "255") +
                  element("Modbus_TCP_Slave_SM3", "255") + element("Modbus_TCP_Slave_SM4", "0") +
                  element("Modbus_TCP_Slave_GAT1", "192") + element("Modbus_TCP_Slave_GAT2", "168") +
                  element("Modbus_TCP_Slave_GAT3", "2") + element("Modbus_TCP_Slave_GAT4", gat4) +
                  element("Modbus_TCP_Slave_EN_GAT", enGat) + element("Modbus_TCP_Slave_Port", port));
}

std::vector<std::uint8_t> bytesAt(const QByteArray& rec, int offset, int count)
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>(rec.at(offset + i)));
    return out;
}

// Every byte of the record that does not come from ParGen.xml, and the checksum over the rest.
void expectFixedPart(const QByteArray& rec)
{
    ASSERT_EQ(rec.size(), 2048);
    EXPECT_EQ(u32At(rec, 0x000), 250000u);
    EXPECT_EQ(u32At(rec, 0x004), 250000u);
    EXPECT_EQ(u32At(rec, 0x008), 0u);
    EXPECT_EQ(u32At(rec, 0x00C), 9600u);
    EXPECT_EQ(u16At(rec, 0x034), 10000u);
    EXPECT_EQ(u32At(rec, 0x604), 0x80000u);
    EXPECT_EQ(u32At(rec, 0x608), 1u);
    EXPECT_EQ(bytesAt(rec, 0x1B4, 8), std::vector<std::uint8_t>(8, 8));
    const auto zeroRange = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            ASSERT_EQ(rec.at(i), 0) << "reserved byte " << i;
    };
    zeroRange(0x010, 0x027);
    zeroRange(0x03A, 0x1B3);
    zeroRange(0x1BC, 0x603);
    zeroRange(0x60C, 0x7FB);
    std::uint32_t sum = 0;
    for (int i = 0; i < 0x7FC; ++i)
        sum += static_cast<std::uint8_t>(rec.at(i));
    EXPECT_EQ(u32At(rec, 0x7FC), sum);
}

struct NetworkCase
{
    const char* name;
    std::vector<std::uint8_t> ip, mask, gateway;
    std::uint16_t port;
    std::uint32_t checksum;
};

void expectNetwork(const QByteArray& rec, const NetworkCase& c)
{
    expectFixedPart(rec);
    EXPECT_EQ(bytesAt(rec, 0x028, 4), c.ip);
    EXPECT_EQ(bytesAt(rec, 0x02C, 4), c.mask);
    EXPECT_EQ(bytesAt(rec, 0x030, 4), c.gateway);
    EXPECT_EQ(u16At(rec, 0x036), c.port);
    EXPECT_EQ(u16At(rec, 0x038), c.port);
    EXPECT_EQ(u32At(rec, 0x7FC), c.checksum);
}

TEST_F(ParamRecordTest, WithoutParGenTheRecordHoldsTheDefaultsOfAMissingFile)
{
    const QByteArray rec = buildParamRecord(path());
    expectNetwork(rec, {"missing", {192, 168, 2, 205}, {255, 255, 255, 0}, {255, 255, 255, 255}, 10001, 3467});
    EXPECT_EQ(bytesAt(rec, 0x7FC, 4), (std::vector<std::uint8_t>{0x8B, 0x0D, 0x00, 0x00}));
}

TEST_F(ParamRecordTest, ChecksumsOfKnownConfigurations)
{
    const std::vector<std::pair<QString, NetworkCase>> cases = {
        {parGen({}), {"empty root", {192, 168, 0, 5}, {255, 255, 255, 0}, {255, 255, 255, 255}, 502, 3647}},
        {fullParGen("100", "1", "1", "502"),
         {"gateway on", {192, 168, 2, 100}, {255, 255, 255, 0}, {192, 168, 2, 1}, 502, 3087}},
    };
    for (const auto& [text, c] : cases) {
        SCOPED_TRACE(c.name);
        expectNetwork(compile(text), c);
    }
}

// One key changed at a time; the other keys must keep their own values.
struct KeyCase
{
    QString text;
    int offset;
    std::vector<std::uint8_t> expected;
};

TEST_F(ParamRecordTest, EachKeyConvertsOnItsOwn)
{
    const auto withIp1 = [](const char* v) {
        return fullParGen("100", "1", "1", "502")
            .replace(element("Modbus_TCP_Slave_IP1", "192"), element("Modbus_TCP_Slave_IP1", v));
    };
    const std::vector<KeyCase> cases = {
        // Only the low 8 bits of an address byte are stored, only the low 16 of the port.
        {withIp1("300"), 0x028, {44, 168, 2, 100}},
        {withIp1("-1"), 0x028, {255, 168, 2, 100}},
        {withIp1("0x0C"), 0x028, {12, 168, 2, 100}},
        {withIp1(" 12"), 0x028, {12, 168, 2, 100}},
        // A text the conversion rejects gives that key's default, here 192 for the first byte.
        {withIp1("12 "), 0x028, {192, 168, 2, 100}},
        {withIp1(""), 0x028, {192, 168, 2, 100}},
        {fullParGen("100", "1", "1", "70000"), 0x036, {0x70, 0x11, 0x70, 0x11}},
        {fullParGen("100", "1", "1", "abc"), 0x036, {0xF6, 0x01, 0xF6, 0x01}},
        {fullParGen("100", "1", "1", "502")
             .replace(element("Modbus_TCP_Slave_SM2", "255"), element("Modbus_TCP_Slave_SM2", "abc")),
         0x028,
         {192, 168, 2, 100, 255, 255, 255, 0, 192, 168, 2, 1}},
        // An element that holds mark-up cannot be read and gives its default.
        {fullParGen("<b>7</b>", "1", "1", "502"), 0x028, {192, 168, 2, 5}},
        // The gateway counts only when enabled by exactly "1".
        {fullParGen("100", "1", "0", "502"), 0x030, {255, 255, 255, 255}},
        {fullParGen("100", "1", " 1", "502"), 0x030, {255, 255, 255, 255}},
        {fullParGen("100", "1", "true", "502"), 0x030, {255, 255, 255, 255}},
        {fullParGen("100", "1", "", "502"), 0x030, {255, 255, 255, 255}},
        {fullParGen("100", "999", "1", "502"), 0x030, {192, 168, 2, 0xE7}},
        // Missing gateway bytes fall back to 192.168.0.1 and are then stored when enabled.
        {parGen(element("Modbus_TCP_Slave_EN_GAT", "1")), 0x030, {192, 168, 0, 1}},
        // The root's name is not examined and the children's order does not matter.
        {QStringLiteral("<Other>%1%2</Other>")
             .arg(element("Modbus_TCP_Slave_Port", "503"), element("Modbus_TCP_Slave_IP4", "9")),
         0x028,
         {192, 168, 0, 9, 255, 255, 255, 0, 255, 255, 255, 255, 0x10, 0x27, 0xF7, 0x01, 0xF7, 0x01}},
        // A declaration is not a node; the root still comes first.
        {QStringLiteral("<?xml version=\"1.0\"?>\n") + parGen(element("Modbus_TCP_Slave_IP4", "9")),
         0x028,
         {192, 168, 0, 9}},
        // A comment before the root is taken as the root: every key falls back to its default.
        {QStringLiteral("<!--x-->") + fullParGen("100", "1", "1", "503"),
         0x028,
         {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255, 0x10, 0x27, 0xF6, 0x01, 0xF6, 0x01}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray rec = compile(c.text);
        expectFixedPart(rec);
        EXPECT_EQ(bytesAt(rec, c.offset, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST_F(ParamRecordTest, AFileThatIsNotWellFormedStopsTheCompileNamingFileAndLine)
{
    const std::vector<QString> broken = {
        QStringLiteral("<Par_Gen>\n<Modbus_TCP_Slave_IP1>1</Modbus_TCP_Slave_IP2>\n</Par_Gen>"),
        QStringLiteral("<Par_Gen>\n<Modbus_TCP_Slave_IP1>1</Modbus_TCP_Slave_IP1>\n"),
        QString(),
    };
    for (const QString& text : broken) {
        SCOPED_TRACE(text.toStdString());
        writeText(path(), text);
        try {
            buildParamRecord(path());
            ADD_FAILURE() << "compiled a file that is not well-formed";
        } catch (const CompileError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path()))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("not well-formed XML"))) << e.what();
            if (!text.isEmpty()) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("(line "))) << e.what();
            }
        }
    }
}

TEST_F(ParamRecordTest, AParGenThatIsAFolderStopsTheCompile)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("ParGen.xml")));
    EXPECT_THROW(buildParamRecord(path()), CompileError);
}

} // namespace
} // namespace tessel
