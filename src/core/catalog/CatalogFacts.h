#pragma once

#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <vector>

namespace tessel {

// What the catalog says a data field's raw bits mean: the raw range, the scaled range, the unit and
// the named values. The catalogs write these loosely ("+40", "0xFFF", "4095 (409,5)", "DIV"), so each
// bound keeps its text as written and, when it reads as a number, that number too.
struct CatalogBound
{
    QString text;                 // trimmed, as the catalog writes it; empty when absent
    std::optional<double> number; // when the text is a decimal or hexadecimal number

    bool operator==(const CatalogBound&) const = default;
};

struct CatalogSpan
{
    CatalogBound min;
    CatalogBound max;

    bool present() const { return !min.text.isEmpty() || !max.text.isEmpty(); }
    bool numeric() const { return min.number && max.number; }
    bool operator==(const CatalogSpan&) const = default;
};

// One named value of a field: a single raw value, or a raw range (min..max) sharing one meaning.
struct TEnumItem
{
    CatalogBound min; // the value itself for a single value
    CatalogBound max; // equal to min for a single value
    QString description;
    // A raw range with a measured meaning of its own (the VLD profiles scale their values this way:
    // raw 0..1000 is -40..60 °C); empty for a plain named value.
    CatalogSpan scale;
    QString unit;

    bool isRange() const { return min.text != max.text; }
    bool operator==(const TEnumItem&) const = default;
};

// The facts above, as a data field element holds them; absent ones stay empty.
struct DataFieldFacts
{
    QString unit;
    CatalogSpan range;
    CatalogSpan scale;
    std::vector<TEnumItem> items;

    bool operator==(const DataFieldFacts&) const = default;
};

// Reads the unit, range, scale and enum children of a `datafield` element. Nothing in them fails the
// field: a bound that is no number keeps its text, mark-up inside a text is read as its words.
DataFieldFacts readDataFieldFacts(const pugi::xml_node& dataField);

// A bound's number: an integer in the program's integer text forms (decimal, or hexadecimal after
// "0x" or "$"), or decimal digits with a fraction after "." (an optional sign first). Surrounding
// blanks are ignored; anything else gives nullopt.
std::optional<double> catalogNumber(QStringView text);

} // namespace tessel
