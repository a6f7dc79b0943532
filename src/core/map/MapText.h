#pragma once

#include "map/VariableMap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tessel {

class LanguageTable;

// Language texts of the variable map, a block of their own after the EnOcean windows' texts.
namespace maptext {
inline constexpr int Title = 1300; // the access window's button and the map window's caption
inline constexpr int ExportCsv = 1301;
inline constexpr int ExportPdf = 1302;
inline constexpr int Close = 1303;
inline constexpr int NoWarnings = 1304;
inline constexpr int Reading = 1305;     // how a Position is read
inline constexpr int WriteFailed = 1306; // %1 the file, %2 the reason
inline constexpr int Configuration = 1307;
inline constexpr int Date = 1308;
inline constexpr int Modbus = 1309; // %1 address, %2 port
inline constexpr int WarnSamePlace = 1310;
inline constexpr int WarnOverlap = 1311;
inline constexpr int WarnLeftOut = 1312;
inline constexpr int WarnNegative = 1313;
inline constexpr int WarnSameId = 1314;
inline constexpr int GapProfile = 1315;
inline constexpr int GapCase = 1316;
inline constexpr int GapField = 1317;
inline constexpr int ZeroWidth = 1318;
inline constexpr int Layout = 1319;
inline constexpr int FirstColumn = 1320; // column titles, one per MapColumn
inline constexpr int Warnings = 1345;
inline constexpr int Page = 1346; // %1 page, %2 pages
} // namespace maptext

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
