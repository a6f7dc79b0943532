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

} // namespace tessel
