#include "common/Xml.h"

#include "common/IntConv.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace tessel::xml {
namespace {

int lineAtOffset(const QByteArray& data, qsizetype offset)
{
    if (offset < 0 || offset > data.size())
        return 0;
    return static_cast<int>(data.left(offset).count('\n')) + 1;
}

} // namespace

LoadResult loadBuffer(pugi::xml_document& doc, const QByteArray& data)
{
    doc.reset();
    LoadResult result;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), parseOptions, pugi::encoding_auto);
    if (parsed) {
        result.ok = true;
        return result;
    }
    doc.reset();
    result.line = lineAtOffset(data, static_cast<qsizetype>(parsed.offset));
    result.error = QStringLiteral("%1 (line %2)").arg(QString::fromUtf8(parsed.description())).arg(result.line);
    return result;
}

LoadResult loadFile(pugi::xml_document& doc, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.reset();
        LoadResult result;
        result.error = file.errorString();
        return result;
    }
    return loadBuffer(doc, file.readAll());
}

pugi::xml_node firstChildElement(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
            return child;
    }
    return {};
}

pugi::xml_node topLevelElement(const pugi::xml_document& doc, const char* name)
{
    return firstChildElement(doc, name);
}

std::optional<QString> elementText(const pugi::xml_node& element)
{
    if (!element)
        return std::nullopt;
    const pugi::xml_node first = element.first_child();
    if (!first)
        return QString();
    if (first.next_sibling())
        return std::nullopt;
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)
        return toQString(first.value());
    return std::nullopt;
}

pugi::xml_node_type textNodeType(const QString& text)
{
    // The parser drops character data made only of these four characters.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), blank))
        return pugi::node_cdata;
    return pugi::node_pcdata;
}

std::optional<QString> childText(const pugi::xml_node& parent, const char* name)
{
    const pugi::xml_node child = firstChildElement(parent, name);
    if (!child)
        return std::nullopt;
    return elementText(child);
}

std::optional<QString> attributeText(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attr = element.attribute(name);
    if (!attr)
        return std::nullopt;
    return toQString(attr.value());
}

std::optional<std::int32_t> attributeInt32(const pugi::xml_node& element, const char* name)
{
    const auto text = attributeText(element, name);
    if (!text)
        return std::nullopt;
    return parseInt32(*text);
}

std::optional<std::int64_t> attributeInt64(const pugi::xml_node& element, const char* name)
{
    const auto text = attributeText(element, name);
    if (!text)
        return std::nullopt;
    return parseInt64(*text);
}

int lineOf(const QByteArray& data, const pugi::xml_node& node)
{
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0)
        return 0;
    return lineAtOffset(data, static_cast<qsizetype>(offset));
}

QByteArray toBytes(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace tessel::xml
