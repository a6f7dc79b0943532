#include "FuzzSupport.h"

#include "catalog/UEnOcean_Catalog.h"
#include "enocean/TEnOcean_Model.h"
#include "lang/ULanguage.h"
#include "map/CsvTable.h"
#include "map/DeviceCsv.h"
#include "map/DeviceImport.h"

using namespace tessel;

namespace {

const TCatalog_EnOcean& catalog()
{
    static const TCatalog_EnOcean loaded = [] {
        TCatalog_EnOcean c;
        c.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/map/eep.xml"));
        return c;
    }();
    return loaded;
}

// Every field quoted, so that nothing the reader trims or splits is left to chance.
QByteArray quotedCsv(const CsvTable& table)
{
    QString text;
    for (const CsvRecord& record : table.records) {
        if (record.unreadable)
            continue;
        QStringList fields;
        for (QString field : record.fields)
            fields.append(u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"');
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

// The input is a CSV file as a user hands it in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const CsvTable table = readCsvTable(input);
    int previousLine = 0;
    std::vector<QStringList> readable;
    for (const CsvRecord& record : table.records) {
        fuzz::require(record.line >= previousLine && record.line >= 1, "records out of line order");
        fuzz::require(!record.unreadable || record.fields.isEmpty(), "an unreadable record with fields");
        previousLine = record.line;
        if (!record.unreadable)
            readable.push_back(record.fields);
    }
    // What was read, written back with quotes everywhere, reads the same.
    const CsvTable again = readCsvTable(quotedCsv(table));
    fuzz::require(again.records.size() == readable.size(), "the quoted copy has other records");
    for (std::size_t i = 0; i < readable.size() && i < again.records.size(); ++i)
        fuzz::require(again.records[i].fields == readable[i], "the quoted copy has other fields");

    static const std::vector<LanguageTable> titles(1);
    const Result<DeviceSheet> sheet = readDeviceSheet(input, titles);
    if (!sheet.ok())
        return 0;
    static const LanguageTable english;
    const ImportPlan plan = planImport(sheet.value(), TDeviceList(), catalog(), english);
    fuzz::require(plan.rows.size() == sheet.value().rows.size(), "a row without an outcome");
    TEnOcean_Model model;
    const Result<int> applied = applyImport(plan, model);
    fuzz::require(applied.ok(), "a planned row did not go in");
    for (const auto& device : model.DevList)
        fuzz::require(profileEntryCount(*device) <= MaxProfileEntries, "a fifth profile went in");

    // The devices that went in, exported with everything, are what a second import finds there.
    const Result<DeviceSheet> exported = readDeviceSheet(devicesCsv(model.DevList, catalog(), english, true), titles);
    fuzz::require(exported.ok(), "the export is no device list");
    const ImportPlan second = planImport(exported.value(), model.DevList, catalog(), english);
    fuzz::require(second.count(ImportOutcome::Identical) == static_cast<int>(second.rows.size()),
                  "the export of an import does not import as identical");
    return 0;
}
