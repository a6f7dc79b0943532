#include "radio/Esp3.h"

#include <array>

namespace tessel {
namespace {

constexpr std::array<std::uint8_t, 256> crcTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        auto c = static_cast<std::uint8_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            c = static_cast<std::uint8_t>((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
        table[static_cast<std::size_t>(i)] = c;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> CrcTable = crcTable();

std::uint8_t byteAt(const QByteArray& bytes, qsizetype i)
{
    return static_cast<std::uint8_t>(bytes.at(i));
}

std::uint32_t bigEndian32(const QByteArray& bytes, qsizetype at)
{
    return std::uint32_t{byteAt(bytes, at)} << 24 | std::uint32_t{byteAt(bytes, at + 1)} << 16 |
           std::uint32_t{byteAt(bytes, at + 2)} << 8 | std::uint32_t{byteAt(bytes, at + 3)};
}

QString dotted(const QByteArray& bytes, qsizetype at)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(byteAt(bytes, at))
        .arg(byteAt(bytes, at + 1))
        .arg(byteAt(bytes, at + 2))
        .arg(byteAt(bytes, at + 3));
}

bool isOkResponse(const Esp3Frame& frame, qsizetype minSize)
{
    return frame.type == static_cast<std::uint8_t>(Esp3Type::Response) && frame.data.size() >= minSize &&
           byteAt(frame.data, 0) == static_cast<std::uint8_t>(Esp3Return::Ok);
}

} // namespace

std::uint8_t esp3Crc8(QByteArrayView bytes)
{
    std::uint8_t crc = 0;
    for (const char c : bytes)
        crc = CrcTable[crc ^ static_cast<std::uint8_t>(c)];
    return crc;
}

std::vector<Esp3Frame> Esp3Reader::feed(QByteArrayView bytes)
{
    std::vector<Esp3Frame> frames;
    m_buffer.append(bytes.data(), bytes.size());
    for (;;) {
        const qsizetype sync = m_buffer.indexOf(static_cast<char>(Esp3Sync), m_start);
        if (sync < 0) {
            m_counts.droppedBytes += static_cast<std::uint64_t>(m_buffer.size() - m_start);
            m_start = m_buffer.size();
            break;
        }
        m_counts.droppedBytes += static_cast<std::uint64_t>(sync - m_start);
        m_start = sync;
        if (pending() < 1 + Esp3HeaderSize + 1)
            break;
        const QByteArrayView header(m_buffer.constData() + m_start + 1, Esp3HeaderSize);
        if (esp3Crc8(header) != byteAt(m_buffer, m_start + 1 + Esp3HeaderSize)) {
            // A 0x55 inside noise or inside a lost frame: try the next one.
            ++m_counts.headerCrcErrors;
            ++m_counts.droppedBytes;
            ++m_start;
            continue;
        }
        const int dataLength = byteAt(m_buffer, m_start + 1) << 8 | byteAt(m_buffer, m_start + 2);
        const int optionalLength = byteAt(m_buffer, m_start + 3);
        const qsizetype payload = qsizetype{dataLength} + optionalLength;
        const qsizetype whole = 1 + Esp3HeaderSize + 1 + payload + 1;
        if (pending() < whole)
            break;
        const qsizetype payloadAt = m_start + 1 + Esp3HeaderSize + 1;
        if (esp3Crc8(QByteArrayView(m_buffer.constData() + payloadAt, payload)) !=
            byteAt(m_buffer, payloadAt + payload)) {
            // The header only looked right (one in 256 for noise); what it seemed to cover may hold the
            // real next frame, so only the sync byte goes.
            ++m_counts.dataCrcErrors;
            ++m_counts.droppedBytes;
            ++m_start;
            continue;
        }
        Esp3Frame frame;
        frame.type = byteAt(m_buffer, m_start + 4);
        frame.data = m_buffer.mid(payloadAt, dataLength);
        frame.optional = m_buffer.mid(payloadAt + dataLength, optionalLength);
        frames.push_back(std::move(frame));
        ++m_counts.frames;
        m_start += whole;
    }
    // Compact once the consumed part dominates, so a long session neither grows nor copies per byte.
    if (m_start > 4096 && m_start * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    return frames;
}

void Esp3Reader::reset()
{
    m_buffer.clear();
    m_start = 0;
    m_counts = {};
}

Result<QByteArray> esp3Encode(std::uint8_t type, QByteArrayView data, QByteArrayView optional)
{
    if (data.size() > Esp3MaxData || optional.size() > Esp3MaxOptional)
        return failure(QStringLiteral("a frame holds at most %1 data and %2 optional bytes, not %3 and %4")
                           .arg(Esp3MaxData)
                           .arg(Esp3MaxOptional)
                           .arg(data.size())
                           .arg(optional.size()));
    QByteArray frame;
    frame.reserve(7 + data.size() + optional.size());
    frame.append(static_cast<char>(Esp3Sync));
    frame.append(static_cast<char>(data.size() >> 8));
    frame.append(static_cast<char>(data.size() & 0xFF));
    frame.append(static_cast<char>(optional.size()));
    frame.append(static_cast<char>(type));
    frame.append(static_cast<char>(esp3Crc8(QByteArrayView(frame).sliced(1))));
    frame.append(data.data(), data.size());
    frame.append(optional.data(), optional.size());
    frame.append(static_cast<char>(esp3Crc8(QByteArrayView(frame).sliced(6))));
    return frame;
}

QByteArray esp3Encode(const Esp3Frame& frame)
{
    Result<QByteArray> encoded = esp3Encode(frame.type, frame.data, frame.optional);
    Q_ASSERT(encoded.ok());
    return encoded.ok() ? std::move(encoded).value() : QByteArray();
}

QByteArray esp3CommandFrame(Esp3Command command)
{
    const char code = static_cast<char>(command);
    return esp3Encode(static_cast<std::uint8_t>(Esp3Type::CommonCommand), QByteArrayView(&code, 1)).value();
}

QString esp3ReturnText(std::uint8_t code)
{
    switch (static_cast<Esp3Return>(code)) {
    case Esp3Return::Ok:
        return QStringLiteral("OK");
    case Esp3Return::Error:
        return QStringLiteral("error");
    case Esp3Return::NotSupported:
        return QStringLiteral("not supported");
    case Esp3Return::WrongParam:
        return QStringLiteral("wrong parameter");
    case Esp3Return::OperationDenied:
        return QStringLiteral("operation denied");
    }
    return QStringLiteral("return code 0x%1").arg(code, 2, 16, QLatin1Char('0'));
}

QString StickVersion::text() const
{
    const QString chip =
        QStringLiteral("0x") + QString::number(chipId, 16).toUpper().rightJustified(8, QLatin1Char('0'));
    const QString name = description.isEmpty() ? QString() : description + QLatin1Char(' ');
    return QStringLiteral("%1%2 (API %3, chip %4)").arg(name, application, api, chip);
}

std::optional<StickVersion> parseVersionResponse(const Esp3Frame& frame)
{
    if (!isOkResponse(frame, 33))
        return std::nullopt;
    StickVersion v;
    v.application = dotted(frame.data, 1);
    v.api = dotted(frame.data, 5);
    v.chipId = bigEndian32(frame.data, 9);
    v.chipVersion = bigEndian32(frame.data, 13);
    QByteArray name = frame.data.mid(17, 16);
    if (const qsizetype nul = name.indexOf('\0'); nul >= 0)
        name.truncate(nul);
    // The stick names itself in ASCII; anything else is shown, not trusted.
    v.description = QString::fromLatin1(name).trimmed();
    return v;
}

std::optional<std::uint32_t> parseIdBaseResponse(const Esp3Frame& frame)
{
    if (!isOkResponse(frame, 5))
        return std::nullopt;
    return bigEndian32(frame.data, 1);
}

QString hexBytes(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

} // namespace tessel
