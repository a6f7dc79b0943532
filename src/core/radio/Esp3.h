#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessel {

// The packet types of the serial protocol that a USB gateway speaks (57600 baud, 8N1).
enum class Esp3Type : std::uint8_t {
    RadioErp1 = 0x01,
    Response = 0x02,
    RadioSubTel = 0x03,
    Event = 0x04,
    CommonCommand = 0x05,
    SmartAckCommand = 0x06,
    RemoteManCommand = 0x07,
    RadioMessage = 0x09,
    RadioErp2 = 0x0A,
};

// One frame as it came off the wire, its checksums verified.
struct Esp3Frame
{
    std::uint8_t type = 0; // an Esp3Type, or any other value the stick sends
    QByteArray data;
    QByteArray optional;

    bool operator==(const Esp3Frame&) const = default;
};

// The checksum of headers and payloads: CRC-8, polynomial 0x07, initial value 0, not reflected.
std::uint8_t esp3Crc8(QByteArrayView bytes);

inline constexpr std::uint8_t Esp3Sync = 0x55;
inline constexpr int Esp3HeaderSize = 4; // data length (2), optional length (1), packet type (1)
inline constexpr int Esp3MaxData = 0xFFFF;
inline constexpr int Esp3MaxOptional = 0xFF;

// What the reader threw away since it was made or reset.
struct Esp3Counts
{
    std::uint64_t frames = 0;       // good frames handed out
    std::uint64_t droppedBytes = 0; // bytes that belonged to no good frame
    std::uint64_t headerCrcErrors = 0;
    std::uint64_t dataCrcErrors = 0;

    bool operator==(const Esp3Counts&) const = default;
};

// Cuts a byte stream into frames. Bytes may arrive in any pieces; a frame split across reads is held
// until it is whole. After garbage or a bad checksum the reader drops only the sync byte it tried and
// looks for the next one, so a frame that follows noise is never lost with it.
class Esp3Reader
{
public:
    std::vector<Esp3Frame> feed(QByteArrayView bytes);

    const Esp3Counts& counts() const { return m_counts; }
    // Bytes held while the rest of a frame is awaited.
    qsizetype pending() const { return m_buffer.size() - m_start; }
    void reset();

private:
    QByteArray m_buffer;
    qsizetype m_start = 0; // bytes before it are consumed; compacted now and then
    Esp3Counts m_counts;
};

// A whole frame with both checksums; refused when data or optional data exceed the header's widths.
Result<QByteArray> esp3Encode(std::uint8_t type, QByteArrayView data, QByteArrayView optional = {});
QByteArray esp3Encode(const Esp3Frame& frame); // the frame must fit (as every frame read does)

// The common commands the windows send.
enum class Esp3Command : std::uint8_t { ReadVersion = 0x03, ReadIdBase = 0x08 };
QByteArray esp3CommandFrame(Esp3Command command);

// Return codes of a response.
enum class Esp3Return : std::uint8_t {
    Ok = 0x00,
    Error = 0x01,
    NotSupported = 0x02,
    WrongParam = 0x03,
    OperationDenied = 0x04
};
QString esp3ReturnText(std::uint8_t code);

// What the stick says about itself in answer to ReadVersion.
struct StickVersion
{
    QString application; // "2.11.1.0"
    QString api;
    std::uint32_t chipId = 0;
    std::uint32_t chipVersion = 0;
    QString description; // up to 16 characters, as the stick names its firmware

    QString text() const; // "GATEWAYCTRL 2.11.1.0 (API 2.6.3.0, chip 0x0180ABCD)"
};

// The answers to the two commands; nullopt when the response is not a successful one of that kind.
std::optional<StickVersion> parseVersionResponse(const Esp3Frame& frame);
std::optional<std::uint32_t> parseIdBaseResponse(const Esp3Frame& frame);

// Hexadecimal bytes separated by blanks, upper case: "55 00 07".
QString hexBytes(QByteArrayView bytes);

} // namespace tessel
