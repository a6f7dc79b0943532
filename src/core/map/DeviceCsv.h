#pragma once

#include "common/Result.h"
#include "enocean/TDevice_EnOcean.h"
#include "map/CsvTable.h"
#include "map/MapText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace tessel {

class LanguageTable;
class TCatalog_EnOcean;

// The columns a device list has beyond the variable map's: the security settings that an export
// writes only on request, and the text of a device label's 2D code.
enum class ExtraColumn { Key, RollCode, RollCodeAlg, RollCodeTx, CmacAlg, DataCript, Ptm, Label, Count };
inline constexpr int ExtraColumnCount = static_cast<int>(ExtraColumn::Count);

// A column of a device list: the map's columns first, then the extra ones.
inline constexpr int SheetColumnCount = MapColumnCount + ExtraColumnCount;
constexpr int sheetColumn(MapColumn c)
{
    return static_cast<int>(c);
}
constexpr int sheetColumn(ExtraColumn c)
{
    return MapColumnCount + static_cast<int>(c);
}

// The title Tessel writes for a column in lang.
QString sheetColumnTitle(int column, const LanguageTable& lang);

// The tables whose column titles a device list may use: the built-in English texts and every
// language file of languageFolder, so that a list saved in any shipped language reads back.
std::vector<LanguageTable> columnTitleLanguages(const QString& languageFolder);

// A device list read from CSV: which field of a record holds which column.
struct DeviceSheet
{
    char delimiter = ',';
    CsvEncoding encoding = CsvEncoding::Utf8;
    std::array<int, SheetColumnCount> fieldOf{}; // -1 for a column the file lacks
    QStringList ignoredColumns;                  // header titles that name no column, as written
    std::vector<CsvRecord> rows;                 // every record after the header

    bool has(int column) const { return fieldOf[static_cast<std::size_t>(column)] >= 0; }
    // The cell without its surrounding blanks; empty when the record or the file lacks it.
    QString cell(const CsvRecord& row, int column) const;
};

// Reads the header row (titles matched without regard to letter case, in any of the languages, in
// any order) and keeps the records after it. Fails when the file has no readable header naming the
// ID or Label column; the failure's textIndex is TextId::ImportNoIdColumn.
Result<DeviceSheet> readDeviceSheet(const QByteArray& bytes, const std::vector<LanguageTable>& languages);

// Every device as the variable map's CSV writes it, with a row also for each profile without
// variables and each device without profiles, so that the list holds the whole configuration. The
// security settings beyond the level (key, rolling code and the five choices) come only when
// withSecurity is set, as extra columns at the end.
QByteArray devicesCsv(const TDeviceList& devices, const TCatalog_EnOcean& catalog, const LanguageTable& lang,
                      bool withSecurity);

} // namespace tessel
