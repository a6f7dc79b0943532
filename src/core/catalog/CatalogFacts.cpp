#include "catalog/CatalogFacts.h"

#include "common/IntConv.h"
#include "common/Text.h"
#include "common/Xml.h"

#include <charconv>
#include <cstring>

namespace tessel {
namespace {

bool named(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* name)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (named(c, name))
            return c;
    }
    return {};
}

// ASCII with single blanks between words and none around them: simplified() would give it back as it is.
bool alreadySimple(const char* text)
{
    char before = ' ';
    for (const char* c = text; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80 || (*c >= '\t' && *c <= '\r') || (*c == ' ' && before == ' '))
            return false;
        before = *c;
    }
    return before != ' ' || *text == '\0';
}

// The words of an element, whatever mark-up they carry: real catalogs break enum descriptions with
// <br/> and wrap them over lines, and a label must still read as one line.
QString words(const pugi::xml_node& element)
{
    if (!element)
        return {};
    // Most elements hold one short plain text; the catalog has thousands of them.
    const pugi::xml_node only = element.first_child();
    if (only && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata) &&
        alreadySimple(only.value()))
        return QString::fromLatin1(only.value());
    QString text;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += xml::toQString(n.value());
        else if (n.type() == pugi::node_element)
            text += u' ' + words(n) + u' ';
    }
    return text.simplified();
}

CatalogBound bound(const pugi::xml_node& element)
{
    CatalogBound b;
    b.text = words(element);
    b.number = catalogNumber(b.text);
    return b;
}

CatalogSpan span(const pugi::xml_node& element)
{
    if (!element)
        return {};
    return CatalogSpan{bound(child(element, "min")), bound(child(element, "max"))};
}

} // namespace

std::optional<double> catalogNumber(QStringView text)
{
    const QString trimmed = trimText(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const std::optional<std::int64_t> whole = parseInt64(trimmed))
        return static_cast<double>(*whole);
    // A fraction: ASCII digits with one point; from_chars takes no "+", so the sign is ours.
    QByteArray ascii = trimmed.toLatin1();
    bool negative = false;
    if (ascii.startsWith('+') || ascii.startsWith('-')) {
        negative = ascii.front() == '-';
        ascii.remove(0, 1);
    }
    if (ascii.isEmpty() || ascii.count('.') != 1 || ascii.front() == '.' || ascii.back() == '.')
        return std::nullopt;
    for (const char c : std::as_const(ascii)) {
        if (c != '.' && (c < '0' || c > '9'))
            return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (ec != std::errc() || end != ascii.constData() + ascii.size())
        return std::nullopt;
    return negative ? -value : value;
}

DataFieldFacts readDataFieldFacts(const pugi::xml_node& dataField)
{
    DataFieldFacts facts;
    bool haveUnit = false, haveRange = false, haveScale = false, haveEnum = false;
    for (pugi::xml_node c = dataField.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        // The first element of each name counts, as for every other child of a data field.
        if (!haveUnit && named(c, "unit")) {
            haveUnit = true;
            facts.unit = words(c);
        } else if (!haveRange && named(c, "range")) {
            haveRange = true;
            facts.range = span(c);
        } else if (!haveScale && named(c, "scale")) {
            haveScale = true;
            facts.scale = span(c);
        } else if (!haveEnum && named(c, "enum")) {
            haveEnum = true;
            for (pugi::xml_node item = c.first_child(); item; item = item.next_sibling()) {
                if (!named(item, "item"))
                    continue;
                TEnumItem e;
                if (const pugi::xml_node value = child(item, "value")) {
                    e.min = bound(value);
                    e.max = e.min;
                } else {
                    e.min = bound(child(item, "min"));
                    e.max = bound(child(item, "max"));
                }
                e.description = words(child(item, "description"));
                facts.items.push_back(std::move(e));
            }
        }
    }
    return facts;
}

} // namespace tessel
