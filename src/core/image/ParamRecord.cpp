#include "image/ParamRecord.h"

#include "comm/UParGen.h"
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

// The twelve address bytes lie in file order from the address offset on: address, mask, gateway.
static_assert(param::MaskOffset == param::IpOffset + 4 && param::GatewayOffset == param::IpOffset + 8);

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
    // A missing or non-integer element takes the communication window's default; a missing file
    // keeps the record's own defaults, which differ for the address, the gateway and the port.
    for (int i = 0; i < ParGenValues::ByteCount; ++i) {
        const std::int32_t fallback = strToIntDef(QString::fromLatin1(pargen::ByteDefaults[size_t(i)]), 0);
        rec[param::IpOffset + i] = static_cast<char>(readInt(root, pargen::ByteElements[size_t(i)], fallback) & 0xFF);
    }
    if (xml::childText(root, pargen::EnGatElement) != QStringLiteral("1")) {
        for (int i = 0; i < 4; ++i)
            rec[param::GatewayOffset + i] = static_cast<char>(0xFF);
    }
    const std::int32_t defaultPort = strToIntDef(QString::fromLatin1(pargen::PortDefault), 0);
    const auto port = static_cast<std::uint16_t>(readInt(root, pargen::PortElement, defaultPort) & 0xFFFF);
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
