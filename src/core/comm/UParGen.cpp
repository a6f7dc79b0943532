#include "comm/UParGen.h"

#include "common/AtomicFile.h"
#include "common/IntConv.h"
#include "common/Log.h"
#include "common/Xml.h"
#include "lang/TextId.h"

#include <QFileInfo>

namespace tessel {

namespace {

constexpr int ByteMax = 255;
constexpr int PortMax = 65535;

bool byteValid(const QString& text)
{
    const std::int32_t value = strToIntDef(text, -1);
    return value >= 0 && value <= ByteMax;
}

bool portValid(const QString& text)
{
    const std::int32_t value = strToIntDef(text, -1);
    return value >= 0 && value <= PortMax && value != pargen::ReservedPort;
}

void addValue(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node element = parent.append_child(name);
    if (!text.isEmpty())
        element.append_child(xml::textNodeType(text)).set_value(text.toUtf8().constData());
}

} // namespace

ParGenValues::ParGenValues() : port(QString::fromLatin1(pargen::PortDefault))
{
    for (int i = 0; i < ByteCount; ++i)
        bytes[static_cast<size_t>(i)] = QString::fromLatin1(pargen::ByteDefaults[static_cast<size_t>(i)]);
}

ParGenValues Read_ParGen(const pugi::xml_document& doc)
{
    ParGenValues values;
    const pugi::xml_node root = doc.first_child();
    for (size_t i = 0; i < values.bytes.size(); ++i) {
        if (const auto text = xml::childText(root, pargen::ByteElements[i]))
            values.bytes[i] = *text;
    }
    values.enGat = xml::childText(root, pargen::EnGatElement) == QStringLiteral("1");
    if (const auto text = xml::childText(root, pargen::PortElement))
        values.port = *text;
    return values;
}

ParGenLoad Load_ParGen(const QString& path)
{
    ParGenLoad result;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return result;
    pugi::xml_document doc;
    const Result<void> loaded = xml::loadFile(doc, path);
    if (!loaded.ok()) {
        qCInfo(lcXml, "%s refused: %s", qUtf8Printable(path), qUtf8Printable(loaded.error().message));
        result.error = loaded.error();
        return result;
    }
    result.values = Read_ParGen(doc);
    return result;
}

QByteArray parGenDocument(const ParGenValues& values)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(pargen::RootElement);
    doc.append_child(pugi::node_comment).set_value(pargen::VersionComment);
    for (size_t i = 0; i < values.bytes.size(); ++i)
        addValue(root, pargen::ByteElements[i], values.bytes[i]);
    addValue(root, pargen::EnGatElement, values.enGat ? QStringLiteral("1") : QStringLiteral("0"));
    addValue(root, pargen::PortElement, values.port);
    return xml::toBytes(doc);
}

Result<void> Save_ParGen(const QString& path, const ParGenValues& values)
{
    if (path.isEmpty())
        return failure(QStringLiteral("no configuration is active"));
    return xml::writeDocument(path, parGenDocument(values));
}

std::optional<int> Controllo_Dati(const ParGenValues& values)
{
    for (int i = 0; i < 4; ++i) {
        if (!byteValid(values.bytes[static_cast<size_t>(ParGenValues::FirstIp + i)]))
            return TextId::IpByteInvalid + i;
    }
    for (int i = 0; i < 4; ++i) {
        if (!byteValid(values.bytes[static_cast<size_t>(ParGenValues::FirstSm + i)]))
            return TextId::MaskByteInvalid + i;
    }
    if (values.enGat) {
        for (int i = 0; i < 4; ++i) {
            if (!byteValid(values.bytes[static_cast<size_t>(ParGenValues::FirstGat + i)]))
                return TextId::GatewayByteInvalid + i;
        }
    }
    if (!portValid(values.port))
        return TextId::PortInvalid;
    return std::nullopt;
}

int parGenField(int textIndex)
{
    if (textIndex >= TextId::IpByteInvalid && textIndex < TextId::IpByteInvalid + ParGenValues::ByteCount)
        return textIndex - TextId::IpByteInvalid;
    return textIndex == TextId::PortInvalid ? PortField : -1;
}

namespace {

// Four byte boxes as one address; nullopt when any of them is out of range.
std::optional<std::uint32_t> address(const ParGenValues& values, int first)
{
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const QString& text = values.bytes[static_cast<size_t>(first + i)];
        if (!byteValid(text))
            return std::nullopt;
        result = (result << 8) | static_cast<std::uint32_t>(strToIntDef(text, 0));
    }
    return result;
}

QString dotted(std::uint32_t a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

int prefixLength(std::uint32_t mask)
{
    int ones = 0;
    while (ones < 32 && (mask & (0x80000000U >> ones)))
        ++ones;
    return ones;
}

} // namespace

std::vector<ParGenNote> parGenNotes(const ParGenValues& values)
{
    std::vector<ParGenNote> notes;
    const std::optional<std::uint32_t> ip = address(values, ParGenValues::FirstIp);
    const std::optional<std::uint32_t> mask = address(values, ParGenValues::FirstSm);
    // The ones of a contiguous mask end where its zeros begin: inverted, it is one less than a power of 2.
    const bool contiguous = mask && ((~*mask + 1) & ~*mask) == 0;
    if (ip && *ip == 0)
        notes.push_back({TextId::AddressAllZero, {}, ParGenValues::FirstIp});
    if (mask && !contiguous)
        notes.push_back({TextId::MaskNotContiguous, {dotted(*mask)}, ParGenValues::FirstSm});
    // A /31 or /32 subnet has no network and broadcast addresses of its own.
    if (ip && *ip != 0 && contiguous && prefixLength(*mask) <= 30) {
        const std::uint32_t host = *ip & ~*mask;
        const QString subnet = QStringLiteral("%1/%2").arg(dotted(*ip & *mask)).arg(prefixLength(*mask));
        if (host == 0)
            notes.push_back({TextId::AddressIsNetwork, {subnet}, ParGenValues::FirstIp});
        else if (host == ~*mask)
            notes.push_back({TextId::AddressIsBroadcast, {subnet}, ParGenValues::FirstIp});
    }
    if (values.enGat && ip && contiguous) {
        const std::optional<std::uint32_t> gateway = address(values, ParGenValues::FirstGat);
        if (gateway && (*gateway & *mask) != (*ip & *mask))
            notes.push_back(
                {TextId::GatewayOutsideSubnet,
                 {dotted(*gateway), QStringLiteral("%1/%2").arg(dotted(*ip & *mask)).arg(prefixLength(*mask))},
                 ParGenValues::FirstGat});
    }
    if (portValid(values.port) && strToIntDef(values.port, -1) == 0)
        notes.push_back({TextId::PortZero, {}, PortField});
    return notes;
}

} // namespace tessel
