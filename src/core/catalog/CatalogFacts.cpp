#include "catalog/CatalogFacts.h"

#include "catalog/CatalogXml.h"
#include "catalog/DataFieldFactsReader.h"
#include "common/IntConv.h"
#include "common/Text.h"
#include "common/Xml.h"

#include <QVarLengthArray>

#include <charconv>

namespace tessel {
namespace {

using catalogxml::FirstChildren;
using catalogxml::forEachChildElement;
using catalogxml::nameIs;

// True when QString::simplified would give the text back as it is: no blank at either end, and every
// blank inside a single space on its own.
bool isSimplified(QStringView text)
{
    bool afterBlank = true; // the start counts, so that a leading blank is caught
    for (const QChar c : text) {
        if (!c.isSpace())
            afterBlank = false;
        else if (afterBlank || c != u' ')
            return false;
        else
            afterBlank = true;
    }
    return !afterBlank || text.isEmpty();
}

// The words of one text node. Most are short plain texts already on one line, and the catalog has
// thousands of them: those are taken as they are, without a second string to simplify into.
QString textWords(const char* utf8)
{
    std::size_t size = 0;
    bool ascii = true;
    bool simple = true; // meaningful for ASCII only
    char before = ' ';
    for (; utf8[size] != '\0'; ++size) {
        const char c = utf8[size];
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else if ((c >= '\t' && c <= '\r') || (c == ' ' && before == ' '))
            simple = false;
        before = c;
    }
    if (size > 0 && before == ' ')
        simple = false;
    const auto n = static_cast<qsizetype>(size);
    // Beyond ASCII a blank may be a no-break space or the like: the characters themselves are asked.
    QString text = ascii ? QString::fromLatin1(utf8, n) : QString::fromUtf8(utf8, n);
    if (ascii ? !simple : !isSimplified(text))
        text = std::move(text).simplified();
    return text;
}

// The words of an element, whatever mark-up they carry: real catalogs break enum descriptions with
// <br/> and wrap them over lines, and a label must still read as one line. A null node has none.
QString words(const pugi::xml_node& element)
{
    const pugi::xml_node first = element.first_child();
    const pugi::xml_node_type type = first.type();
    if (type == pugi::node_null)
        return {};
    if ((type == pugi::node_pcdata || type == pugi::node_cdata) && first.next_sibling().type() == pugi::node_null)
        return textWords(first.value());
    QString text;
    for (pugi::xml_node n = first; n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += xml::toQString(n.value());
        else if (n.type() == pugi::node_element)
            text += u' ' + words(n) + u' ';
    }
    return text.simplified();
}

// Every look-up below takes the first child element of its name.

enum SpanChild { SpanMin, SpanMax, SpanChildren };

constexpr auto spanSlot = [](const char* name) -> std::size_t {
    return nameIs(name, "min") ? SpanMin : nameIs(name, "max") ? SpanMax : SpanChildren;
};

enum ItemChild { ItemValue, ItemMin, ItemMax, ItemDescription, ItemScale, ItemUnit, ItemChildren };

constexpr auto itemSlot = [](const char* name) -> std::size_t {
    switch (name[0]) {
    case 'v':
        return nameIs(name, "value") ? ItemValue : ItemChildren;
    case 'm':
        return nameIs(name, "min") ? ItemMin : nameIs(name, "max") ? ItemMax : ItemChildren;
    case 'd':
        return nameIs(name, "description") ? ItemDescription : ItemChildren;
    case 's':
        return nameIs(name, "scale") ? ItemScale : ItemChildren;
    case 'u':
        return nameIs(name, "unit") ? ItemUnit : ItemChildren;
    default:
        return ItemChildren;
    }
};

enum FactChild { FactUnit, FactRange, FactScale, FactEnum, FactChildren };

constexpr auto factSlot = [](const char* name) -> std::size_t {
    switch (name[0]) {
    case 'u':
        return nameIs(name, "unit") ? FactUnit : FactChildren;
    case 'r':
        return nameIs(name, "range") ? FactRange : FactChildren;
    case 's':
        return nameIs(name, "scale") ? FactScale : FactChildren;
    case 'e':
        return nameIs(name, "enum") ? FactEnum : FactChildren;
    default:
        return FactChildren;
    }
};

} // namespace

std::optional<double> catalogNumber(QStringView text)
{
    QStringView trimmed = trimmedView(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const std::optional<std::int64_t> whole = parseInt64(trimmed))
        return static_cast<double>(*whole);
    // A fraction: ASCII digits with one point; from_chars takes no "+", so the sign is ours.
    bool negative = false;
    if (trimmed.front() == u'+' || trimmed.front() == u'-') {
        negative = trimmed.front() == u'-';
        trimmed = trimmed.sliced(1);
    }
    if (trimmed.isEmpty() || trimmed.count(u'.') != 1 || trimmed.front() == u'.' || trimmed.back() == u'.')
        return std::nullopt;
    QVarLengthArray<char, 64> ascii(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c != u'.' && (c < u'0' || c > u'9'))
            return std::nullopt;
        ascii[i] = static_cast<char>(c.unicode());
    }
    double value = 0;
    const char* const last = ascii.constData() + ascii.size();
    const auto [end_, ec] = std::from_chars(ascii.constData(), last, value);
    if (ec != std::errc() || end_ != last)
        return std::nullopt;
    return negative ? -value : value;
}

DataFieldFacts readDataFieldFacts(const pugi::xml_node& dataField)
{
    // The first element of each name counts, as for every other child of a data field.
    const FirstChildren<FactChildren> c(dataField, factSlot);
    return DataFieldFactsReader().read(DataFieldFactElements{c[FactUnit], c[FactRange], c[FactScale], c[FactEnum]});
}

CatalogBound DataFieldFactsReader::bound(const pugi::xml_node* element)
{
    if (!element)
        return {};
    const pugi::xml_node first = element->first_child();
    const pugi::xml_node_type type = first.type();
    if ((type == pugi::node_pcdata || type == pugi::node_cdata) && first.next_sibling().type() == pugi::node_null) {
        return m_bounds.get(first.value(), [](const char* text) {
            CatalogBound b;
            b.text = textWords(text);
            b.number = catalogNumber(b.text);
            return b;
        });
    }
    CatalogBound b;
    b.text = words(*element);
    b.number = catalogNumber(b.text);
    return b;
}

// A null node reads as an absent span.
CatalogSpan DataFieldFactsReader::span(const pugi::xml_node& element)
{
    const FirstChildren<SpanChildren> c(element, spanSlot);
    return CatalogSpan{bound(c.find(SpanMin)), bound(c.find(SpanMax))};
}

void DataFieldFactsReader::readItem(const pugi::xml_node& item, TEnumItem& e)
{
    const FirstChildren<ItemChildren> c(item, itemSlot);
    if (const pugi::xml_node* value = c.find(ItemValue)) {
        e.min = bound(value);
        e.max = e.min;
    } else {
        e.min = bound(c.find(ItemMin));
        e.max = bound(c.find(ItemMax));
    }
    if (const pugi::xml_node* description = c.find(ItemDescription))
        e.description = words(*description);
    if (const pugi::xml_node* scale = c.find(ItemScale))
        e.scale = span(*scale);
    e.unit = bound(c.find(ItemUnit)).text;
}

DataFieldFacts DataFieldFactsReader::read(const DataFieldFactElements& elements)
{
    DataFieldFacts facts;
    facts.unit = bound(&elements.unit).text;
    facts.range = span(elements.range);
    facts.scale = span(elements.scale);
    // The Alliance's catalogs split some fields' values over several `enum` elements (one value each),
    // so the values are those of every `enum` child, in order; a field read from the first alone would
    // seem to allow one value only and pass for a fixed one.
    // Counted first: a field may name hundreds of values, and each would otherwise move them all.
    std::size_t items = 0;
    for (pugi::xml_node e = elements.enumeration; e; e = e.next_sibling("enum"))
        forEachChildElement(e, [&](const pugi::xml_node&, const char* name) { items += nameIs(name, "item") ? 1 : 0; });
    facts.items.reserve(items);
    for (pugi::xml_node e = elements.enumeration; e; e = e.next_sibling("enum")) {
        forEachChildElement(e, [&](const pugi::xml_node& item, const char* name) {
            if (nameIs(name, "item"))
                readItem(item, facts.items.emplace_back());
        });
    }
    return facts;
}

} // namespace tessel
