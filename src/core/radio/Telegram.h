#pragma once

#include "radio/Esp3.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessel {

// The telegram types (RORG) that listening tells apart.
namespace rorg {
inline constexpr int Rps = 0xF6;
inline constexpr int OneBs = 0xD5;
inline constexpr int FourBs = 0xA5;
inline constexpr int Vld = 0xD2;
inline constexpr int Ute = 0xD4;
inline constexpr int SecureTeachIn = 0x35;
} // namespace rorg

// One radio telegram as the stick received it.
struct RadioTelegram
{
    int rorg = 0;
    QByteArray payload; // the bytes between RORG and sender ID; bit 0 is the MSB of the first byte
    std::uint32_t senderId = 0;
    std::uint8_t status = 0;
    // From the optional data, when the stick sent it.
    std::optional<int> subTelegrams;
    std::optional<std::uint32_t> destinationId;
    std::optional<int> dBm; // negative: the stick sends the strength without its sign
    std::optional<int> securityLevel;

    bool operator==(const RadioTelegram&) const = default;
};

// The telegram in a radio frame; nullopt for another packet type or data too short to hold RORG,
// sender ID and status.
std::optional<RadioTelegram> radioTelegram(const Esp3Frame& frame);
// The same from the frame's data and optional data alone (a telegram typed as hex has no frame).
std::optional<RadioTelegram> radioTelegram(QByteArrayView data, QByteArrayView optional = {});
// The frame that carries the telegram, with as much optional data as the telegram knows.
Esp3Frame radioFrame(const RadioTelegram& telegram);

// "0x0180ABCD": how the program writes a device ID it learned, in the form the device dialog takes.
QString deviceIdText(std::uint32_t id);

// The value of bitSize bits at bitOffset, counted from the most significant bit of the first byte.
// nullopt when the bits reach beyond the bytes, the size is 0 or above 64, or the offset negative.
std::optional<std::uint64_t> bitsAt(QByteArrayView bytes, int bitOffset, int bitSize);

} // namespace tessel
