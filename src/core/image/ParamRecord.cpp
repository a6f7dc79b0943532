#include "image/ParamRecord.h"

#include "common/IntConv.h"
#include "common/Xml.h"
#include "image/ProjectXml.h"

#include <array>

namespace tessel {
namespace {

void putU16(QByteArray& buf, int offset, std::uint16_t v)
{
    buf[offset] = static_cast<char>(v & 0xFF);
    buf[offset + 1] = static_cast<char>(v >> 8);
}

void putU32(QByteArray& buf, int offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        buf[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct ByteKey
{
    const char* element;
    int offset;
    // Used when the element is missing or its text is not an integer. A missing file has its own
    // defaults (those written at the start), which differ for the address, the gateway and the port.
    std::int32_t fallback;
};

constexpr std::array<ByteKey, 12> ByteKeys{{
    {"Modbus_TCP_Slave_IP1", param::IpOffset + 0, 192},
    {"Modbus_TCP_Slave_IP2", param::IpOffset + 1, 168},
    {"Modbus_TCP_Slave_IP3", param::IpOffset + 2, 0},
    {"Modbus_TCP_Slave_IP4", param::IpOffset + 3, 5},
    {"Modbus_TCP_Slave_SM1", param::MaskOffset + 0, 255},
    {"Modbus_TCP_Slave_SM2", param::MaskOffset + 1, 255},
    {"Modbus_TCP_Slave_SM3", param::MaskOffset + 2, 255},
    {"Modbus_TCP_Slave_SM4", param::MaskOffset + 3, 0},
    {"Modbus_TCP_Slave_GAT1", param::GatewayOffset + 0, 192},
    {"Modbus_TCP_Slave_GAT2", param::GatewayOffset + 1, 168},
    {"Modbus_TCP_Slave_GAT3", param::GatewayOffset + 2, 0},
    {"Modbus_TCP_Slave_GAT4", param::GatewayOffset + 3, 1},
}};

constexpr std::int32_t DefaultPort = 502;

std::int32_t readInt(const pugi::xml_node& root, const char* element, std::int32_t fallback)
{
    const std::optional<QString> text = xml::childText(root, element);
    return text ? strToIntDef(*text, fallback) : fallback;
}

QByteArray defaultRecord()
{
    QByteArray rec(param::RecordSize, '\0');
    putU32(rec, 0x000, 250000);
    putU32(rec, 0x004, 250000);
    putU32(rec, 0x00C, 9600);
    const std::array<std::uint8_t, 12> net{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255};
    for (int i = 0; i < 12; ++i)
        rec[param::IpOffset + i] = static_cast<char>(net[static_cast<size_t>(i)]);
    putU16(rec, 0x034, 10000);
    putU16(rec, param::PortOffset, 10001);
    putU16(rec, param::PortCopyOffset, 10001);
    for (int i = 0x1B4; i < 0x1BC; ++i)
        rec[i] = 8;
    return rec;
}

void readParGen(QByteArray& rec, const ProjectXml& file)
{
    // The first top-level node is the root, whatever it is: a comment in front of Par_Gen makes
    // every key fall back to its default, as the communication window also reads it.
    const pugi::xml_node root = file.doc.first_child();
    for (const ByteKey& key : ByteKeys)
        rec[key.offset] = static_cast<char>(readInt(root, key.element, key.fallback) & 0xFF);
    if (xml::childText(root, "Modbus_TCP_Slave_EN_GAT") != QStringLiteral("1")) {
        for (int i = 0; i < 4; ++i)
            rec[param::GatewayOffset + i] = static_cast<char>(0xFF);
    }
    const auto port = static_cast<std::uint16_t>(readInt(root, "Modbus_TCP_Slave_Port", DefaultPort) & 0xFFFF);
    putU16(rec, param::PortOffset, port);
    putU16(rec, param::PortCopyOffset, port);
}

} // namespace

std::uint32_t paramChecksum(const QByteArray& record)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < param::ChecksumOffset && i < record.size(); ++i)
        sum += static_cast<std::uint8_t>(record[i]);
    return sum;
}

QByteArray buildParamRecord(const QString& parGenPath)
{
    QByteArray rec = defaultRecord();
    ProjectXml file;
    if (file.load(parGenPath))
        readParGen(rec, file);
    putU32(rec, param::SectionAddressOffset, param::EnOceanSectionAddress);
    putU32(rec, 0x608, 1);
    putU32(rec, param::ChecksumOffset, paramChecksum(rec));
    return rec;
}

} // namespace tessel
