#include "radio/Telegram.h"

namespace tessel {
namespace {

constexpr qsizetype IdAndStatus = 5;

std::uint32_t bigEndian32(QByteArrayView bytes, qsizetype at)
{
    std::uint32_t v = 0;
    for (qsizetype i = 0; i < 4; ++i)
        v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

} // namespace

std::optional<RadioTelegram> radioTelegram(const Esp3Frame& frame)
{
    if (frame.type != static_cast<std::uint8_t>(Esp3Type::RadioErp1))
        return std::nullopt;
    return radioTelegram(frame.data, frame.optional);
}

std::optional<RadioTelegram> radioTelegram(QByteArrayView data, QByteArrayView optional)
{
    if (data.size() < 1 + IdAndStatus)
        return std::nullopt;
    RadioTelegram t;
    t.rorg = static_cast<std::uint8_t>(data[0]);
    t.payload = data.sliced(1, data.size() - 1 - IdAndStatus).toByteArray();
    t.senderId = bigEndian32(data, data.size() - IdAndStatus);
    t.status = static_cast<std::uint8_t>(data[data.size() - 1]);
    // Each part of the optional data is taken only when it is there whole; a stick may send less.
    if (optional.size() >= 1)
        t.subTelegrams = static_cast<std::uint8_t>(optional[0]);
    if (optional.size() >= 5)
        t.destinationId = bigEndian32(optional, 1);
    if (optional.size() >= 6)
        t.dBm = -static_cast<int>(static_cast<std::uint8_t>(optional[5]));
    if (optional.size() >= 7)
        t.securityLevel = static_cast<std::uint8_t>(optional[6]);
    return t;
}

Esp3Frame radioFrame(const RadioTelegram& telegram)
{
    Esp3Frame frame;
    frame.type = static_cast<std::uint8_t>(Esp3Type::RadioErp1);
    frame.data.append(static_cast<char>(telegram.rorg));
    frame.data.append(telegram.payload);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.data.append(static_cast<char>(telegram.senderId >> shift));
    frame.data.append(static_cast<char>(telegram.status));
    // Optional data goes whole or not at all; a part the telegram does not know gets the value a
    // sending stick puts there.
    if (telegram.subTelegrams || telegram.destinationId || telegram.dBm || telegram.securityLevel) {
        frame.optional.append(static_cast<char>(telegram.subTelegrams.value_or(3)));
        const std::uint32_t destination = telegram.destinationId.value_or(0xFFFFFFFF);
        for (int shift = 24; shift >= 0; shift -= 8)
            frame.optional.append(static_cast<char>(destination >> shift));
        frame.optional.append(static_cast<char>(telegram.dBm ? -*telegram.dBm : 0xFF));
        frame.optional.append(static_cast<char>(telegram.securityLevel.value_or(0)));
    }
    return frame;
}

QString deviceIdText(std::uint32_t id)
{
    return QStringLiteral("0x") + QString::number(id, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

std::optional<std::uint64_t> bitsAt(QByteArrayView bytes, int bitOffset, int bitSize)
{
    if (bitOffset < 0 || bitSize <= 0 || bitSize > 64)
        return std::nullopt;
    if (std::int64_t{bitOffset} + bitSize > std::int64_t{bytes.size()} * 8)
        return std::nullopt;
    std::uint64_t value = 0;
    for (int bit = bitOffset; bit < bitOffset + bitSize; ++bit) {
        const auto byte = static_cast<std::uint8_t>(bytes[bit / 8]);
        value = value << 1 | ((byte >> (7 - bit % 8)) & 1u);
    }
    return value;
}

} // namespace tessel
