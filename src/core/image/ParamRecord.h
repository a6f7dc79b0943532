#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tessel {

// bank1.bin: the gateway's own network settings together with values the device expects fixed,
// closed by a byte-sum checksum.
namespace param {

constexpr int RecordSize = 2048;
constexpr int ChecksumOffset = 0x7FC;
// Where the gateway loads the EnOcean section; the record tells the device the same address.
constexpr std::uint32_t EnOceanSectionAddress = 0x80000;

constexpr int IpOffset = 0x028;
constexpr int MaskOffset = 0x02C;
constexpr int GatewayOffset = 0x030;
constexpr int PortOffset = 0x036;
constexpr int PortCopyOffset = 0x038;
constexpr int SectionAddressOffset = 0x604;

} // namespace param

// Sum of the bytes before the checksum field, each unsigned, in 32 bits.
std::uint32_t paramChecksum(const QByteArray& record);

// Builds the complete 2048-byte record, checksum included, from the ParGen.xml at parGenPath.
// A missing file gives the record of a configuration that never had its communication set;
// a file that is there but unreadable or not well-formed throws CompileError.
QByteArray buildParamRecord(const QString& parGenPath);

} // namespace tessel
