#pragma once

#include "map/VariableMap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tessel {

class LanguageTable;

enum class MapColumn {
    Id,
    IdDecimal,
    Security,
    Eep,
    Rorg,
    Func,
    Type,
    Case,
    CaseTitle,
    Data,
    Shortcut,
    Description,
    BitOffset,
    BitSize,
    Position,
    BitStart,
    FirstBit,
    Unit,
    RawMin,
    RawMax,
    ScaleMin,
    ScaleMax,
    Formula,
    Enum,
    Missing,
    Count
};
inline constexpr int MapColumnCount = static_cast<int>(MapColumn::Count);

QStringList mapColumnTitles(const LanguageTable& lang);
QString mapCell(const MapRow& row, MapColumn column, const LanguageTable& lang);

// A number without trailing zeros: 40, -0.5, 409.5.
QString mapNumber(double value);
// "0x01A2B3C4" for an ID, the typed text for anything else.
QString mapIdText(const MapRow& row);
// "A5-02-05"
QString eepText(int rorg, int func, int type);
// The linear formula from raw to value, the note for a raw range of zero width, or empty.
QString formulaText(const MapRow& row, const LanguageTable& lang);
// The named values: "0 = Released; 1 = Pressed; 2..100 = Dim".
QString enumText(const std::vector<TEnumItem>& items);
// A variable named for a warning: 0x01A2B3C4 A5-02-05 "Temperature" (Position 3, Bit Start 0).
QString variableName(const MapRow& row, const LanguageTable& lang);
QString warningText(const VariableMap& map, const MapWarning& warning, const LanguageTable& lang);

// The map as CSV for spreadsheets: UTF-8 with a byte-order mark, comma-separated, one header row,
// fields quoted as RFC 4180 asks, lines ended by CR LF.
QByteArray mapCsv(const VariableMap& map, const LanguageTable& lang);
// The map as JSON for programs: fixed English keys, numbers as numbers, warnings with their kind.
QByteArray mapJson(const VariableMap& map, const LanguageTable& lang);

} // namespace tessel
