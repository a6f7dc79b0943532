#pragma once

#include "common/Result.h"
#include "map/VariableMap.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

class QPdfWriter;
class QTextDocument;

namespace tessel {
class LanguageTable;
}

namespace tessel::print {

// What the first page says about the configuration the map belongs to.
struct MapPrintHeader
{
    QString configuration;
    QDateTime date;
    QString modbusAddress; // dotted, as ParGen.xml holds it
    QString modbusPort;
};

// The map on landscape A4: the header, the warnings and how a Position is read, the table (its
// header row repeated on every page), then the layout picture. Written whole or not at all; the
// failure says why.
Result<void> writeMapPdf(const QString& path, const VariableMap& map, const LanguageTable& lang,
                         const MapPrintHeader& header);

// The text pages (header, warnings and table) as writeMapPdf lays them out on writer's pages; the
// writer gets the map's page layout. Returns the body of a page, without its footer strip.
QSizeF layOutMapDocument(QTextDocument& doc, QPdfWriter& writer, const VariableMap& map, const LanguageTable& lang,
                         const MapPrintHeader& header);

} // namespace tessel::print
