#include "map/DeviceCsv.h"

#include "catalog/UEnOcean_Catalog.h"
#include "enocean/DeviceKey.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "map/VariableMap.h"

#include <QDir>

namespace tessel {
namespace {

// Quoted where a spreadsheet or the reader would otherwise change the text: a separator, a quote, a
// line break, or a blank at either end, which unquoted fields lose.
void appendField(QString& out, const QString& text)
{
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r') ||
                       text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote) {
        out += text;
        return;
    }
    out += u'"';
    for (const QChar c : text) {
        out += c;
        if (c == u'"')
            out += u'"';
    }
    out += u'"';
}

void appendRow(QString& out, const QStringList& cells)
{
    for (qsizetype c = 0; c < cells.size(); ++c) {
        if (c > 0)
            out += u',';
        appendField(out, cells.at(c));
    }
    out += QStringLiteral("\r\n");
}

QStringList securityCells(const TDevice_EnOcean& device)
{
    const bool noKey = !device.KeyBytesStored && device.Key.isEmpty();
    // Always as hexadecimal digits: a key of typed characters may begin or end with a blank or hold
    // bytes no spreadsheet cell keeps.
    return {noKey ? QString() : keyHex(deviceKey(device), QChar()),
            device.RollCode,
            QString::number(device.RollCodeAlg),
            QString::number(device.RollCodeTx),
            QString::number(device.CMACAlg),
            QString::number(device.DataCript),
            QString::number(device.PTM)};
}

// A row for a device or a profile entry without variables: the device's and the profile's columns.
QStringList partialRow(const TDevice_EnOcean& device, const TRorFunTyp* entry, const TCatalog_EnOcean& catalog,
                       const LanguageTable& lang)
{
    MapRow row;
    row.idText = device.Id;
    row.id = deviceIdNumber(device.Id);
    row.secureType = device.Secure_Type;
    if (entry) {
        row.rorg = entry->RorgNum;
        row.func = entry->FuncNum;
        row.type = entry->TypeNum;
        if (const TRorg* r = catalog.findRorg(entry->RorgNum))
            row.rorgTitle = r->Title;
        if (const TFunc* f = catalog.findFunc(entry->RorgNum, entry->FuncNum))
            row.funcTitle = f->Title;
        if (const TType* t = catalog.findType(entry->RorgNum, entry->FuncNum, entry->TypeNum))
            row.typeTitle = t->Title;
    }
    QStringList cells;
    for (int c = 0; c < MapColumnCount; ++c) {
        const auto column = static_cast<MapColumn>(c);
        const bool deviceColumn =
            column == MapColumn::Id || column == MapColumn::IdDecimal || column == MapColumn::Security;
        const bool profileColumn = column == MapColumn::Eep || column == MapColumn::Rorg || column == MapColumn::Func ||
                                   column == MapColumn::Type;
        cells.append(deviceColumn || (entry && profileColumn) ? mapCell(row, column, lang) : QString());
    }
    return cells;
}

} // namespace

QString sheetColumnTitle(int column, const LanguageTable& lang)
{
    return column < MapColumnCount ? lang[TextId::MapFirstColumn + column]
                                   : lang[TextId::ImportFirstColumn + column - MapColumnCount];
}

std::vector<LanguageTable> columnTitleLanguages(const QString& languageFolder)
{
    std::vector<LanguageTable> tables(1);
    const QDir folder(languageFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
        LanguageTable table;
        if (table.Read_Lang_File(folder.filePath(name)))
            tables.push_back(std::move(table));
    }
    return tables;
}

QString DeviceSheet::cell(const CsvRecord& row, int column) const
{
    const int field = fieldOf[static_cast<std::size_t>(column)];
    if (field < 0 || field >= row.fields.size())
        return {};
    return row.fields.at(field).trimmed();
}

Result<DeviceSheet> readDeviceSheet(const QByteArray& bytes, const std::vector<LanguageTable>& languages)
{
    CsvTable table = readCsvTable(bytes);
    DeviceSheet sheet;
    sheet.delimiter = table.delimiter;
    sheet.encoding = table.encoding;
    sheet.fieldOf.fill(-1);
    const auto refuse = [](int line) {
        Failure f = failure(QStringLiteral("the file has no header row naming the ID column"));
        f.line = line;
        f.textIndex = TextId::ImportNoIdColumn;
        return f;
    };
    if (table.records.empty() || table.records.front().unreadable)
        return refuse(table.records.empty() ? 0 : table.records.front().line);

    const QStringList& header = table.records.front().fields;
    for (qsizetype f = 0; f < header.size(); ++f) {
        const QString title = header.at(f).trimmed();
        if (title.isEmpty())
            continue;
        int found = -1;
        for (int column = 0; column < SheetColumnCount && found < 0; ++column) {
            for (const LanguageTable& lang : languages) {
                if (title.compare(sheetColumnTitle(column, lang).trimmed(), Qt::CaseInsensitive) == 0) {
                    found = column;
                    break;
                }
            }
        }
        // The first column of a title counts; a repeated one is left like an unknown one.
        if (found >= 0 && !sheet.has(found))
            sheet.fieldOf[static_cast<std::size_t>(found)] = static_cast<int>(f);
        else
            sheet.ignoredColumns.append(title);
    }
    if (!sheet.has(sheetColumn(MapColumn::Id)) && !sheet.has(sheetColumn(ExtraColumn::Label)))
        return refuse(table.records.front().line);
    sheet.rows.assign(std::make_move_iterator(table.records.begin() + 1), std::make_move_iterator(table.records.end()));
    return sheet;
}

QByteArray devicesCsv(const TDeviceList& devices, const TCatalog_EnOcean& catalog, const LanguageTable& lang,
                      bool withSecurity)
{
    const VariableMap map = buildVariableMap(devices, catalog);
    QString out;
    QStringList titles;
    const int columns = withSecurity ? sheetColumn(ExtraColumn::Label) : MapColumnCount;
    for (int c = 0; c < columns; ++c)
        titles.append(sheetColumnTitle(c, lang));
    appendRow(out, titles);

    std::size_t next = 0; // the map's rows come in device, entry and variable order
    for (std::size_t d = 0; d < devices.size(); ++d) {
        const TDevice_EnOcean& device = *devices[d];
        const QStringList security = withSecurity ? securityCells(device) : QStringList();
        if (device.UnidirectionalList.empty())
            appendRow(out, partialRow(device, nullptr, catalog, lang) + security);
        for (const auto& entry : device.UnidirectionalList) {
            if (entry->VariableList.empty())
                appendRow(out, partialRow(device, entry.get(), catalog, lang) + security);
            for (std::size_t v = 0; v < entry->VariableList.size(); ++v, ++next) {
                QStringList cells;
                for (int c = 0; c < MapColumnCount; ++c)
                    cells.append(mapCell(map.rows[next], static_cast<MapColumn>(c), lang));
                appendRow(out, cells + security);
            }
        }
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace tessel
