#pragma once

// The facts reader the catalog reader shares between the data fields of one document; the rest of
// the program reads facts through readDataFieldFacts.

#include "catalog/CatalogFacts.h"
#include "catalog/CatalogXml.h"

#include <pugixml.hpp>

namespace tessel {

// The elements the facts are read from, each the first child element of its name (null when absent),
// for a reader that has found them in its own pass over the field's children. The values are read
// from the first `enum` and every later sibling of that name.
struct DataFieldFactElements
{
    pugi::xml_node unit;
    pugi::xml_node range;
    pugi::xml_node scale;
    pugi::xml_node enumeration;
};

// Reads the facts of the data fields of one document, as readDataFieldFacts does. A catalog writes
// the same few bounds and units thousands of times ("0", "1", "255", "°C"), so each such text is
// turned into its words and number once and shared after. It keeps pointers into the document and
// must not outlive it.
class DataFieldFactsReader
{
public:
    DataFieldFacts read(const DataFieldFactElements& elements);

private:
    // The words of an element and their number; an absent element (nullptr) or a null node has neither.
    CatalogBound bound(const pugi::xml_node* element);
    CatalogSpan span(const pugi::xml_node& element);
    void readItem(const pugi::xml_node& item, TEnumItem& e);

    // By the parser's text of an element holding one text node.
    catalogxml::TextTable<CatalogBound> m_bounds;
};

} // namespace tessel
