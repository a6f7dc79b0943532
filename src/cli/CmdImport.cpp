#include "CliCommand.h"
#include "ConfigFolder.h"

#include "enocean/TEnOcean_Model.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "map/DeviceCsv.h"
#include "map/DeviceImport.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>

namespace tessel::cli {
namespace {

int runImport(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Imports the devices of a CSV list into CONFIG_DIR/EnOcean.xml: the variable map's own CSV, or a list with "
        "at least an ID column and any of EEP, Case, Data or Shortcut, Position, Bit Start, Security and Key. "
        "Prints one line per row with its outcome. A file with any row in conflict or refused changes nothing "
        "unless --skip-bad is given; the previous EnOcean.xml is kept as EnOcean.xml.bak."));
    parser.addHelpOption();
    const QCommandLineOption catalogOption = catalogFileOption();
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"),
                                          QStringLiteral("Print the outcomes and write nothing."));
    const QCommandLineOption skipBadOption(QStringLiteral("skip-bad"),
                                           QStringLiteral("Import the rows that are fine and leave out the rows in "
                                                          "conflict or refused."));
    parser.addOption(catalogOption);
    parser.addOption(dryRunOption);
    parser.addOption(skipBadOption);
    parser.addPositionalArgument(QStringLiteral("CSV"), QStringLiteral("The device list."));
    parser.addPositionalArgument(QStringLiteral("CONFIG_DIR"), QStringLiteral("Configuration folder."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usage(parser.helpText());

    ConfigFolder config;
    if (const std::optional<int> failed = config.open(positional.at(1)))
        return *failed;
    if (const std::optional<int> failed = config.readCatalog(catalogFileOf(parser, catalogOption)))
        return *failed;
    if (const std::optional<int> failed = config.readDevices())
        return *failed;

    const QString csvPath = positional.at(0);
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(
            QStringLiteral("'%1' cannot be read: %2").arg(QDir::toNativeSeparators(csvPath), file.errorString()));
    const QByteArray bytes = file.readAll();
    const LanguageTable english;
    const Result<DeviceSheet> sheet =
        readDeviceSheet(bytes, columnTitleLanguages(QDir(programFolder()).filePath(QStringLiteral("LANGUAGE"))));
    if (!sheet.ok())
        return fail(
            QStringLiteral("'%1': %2").arg(QDir::toNativeSeparators(csvPath), english[TextId::ImportNoIdColumn]));

    const ImportPlan plan = planImport(sheet.value(), config.devices, config.catalog, english);
    if (!plan.ignoredColumns.isEmpty())
        errLine(QStringLiteral("warning: ") +
                english[TextId::ImportColumnsIgnored].arg(plan.ignoredColumns.join(QStringLiteral(", "))));
    QByteArray report;
    for (const ImportRowPlan& row : plan.rows)
        report += importRowText(row, english).toUtf8() + '\n';
    report += importSummaryText(plan, english).toUtf8() + '\n';
    out(report);

    const int bad = plan.count(ImportOutcome::Conflict) + plan.count(ImportOutcome::Refused);
    if (bad > 0 && !parser.isSet(skipBadOption))
        return fail(QStringLiteral("nothing imported: %1 rows in conflict or refused (--skip-bad imports the others)")
                        .arg(bad));
    if (parser.isSet(dryRunOption))
        return ExitOk;
    if (std::none_of(plan.rows.begin(), plan.rows.end(), [](const ImportRowPlan& r) { return r.adds(); })) {
        // Skipping every row of a list is no import: a script that goes on to compile must stop.
        if (bad > 0)
            return fail(QStringLiteral("nothing imported: every row that is not there already is in conflict or "
                                       "refused"));
        out("nothing to import: EnOcean.xml is unchanged\n");
        return ExitOk;
    }

    TEnOcean_Model model;
    model.DevList = std::move(config.devices);
    if (const Result<int> applied = applyImport(plan, model); !applied.ok())
        return fail(applied.error().message);
    const QString target = config.filePath(QStringLiteral("EnOcean.xml"));
    if (const Result<void> saved = model.saveConfigurationKeepingPrevious(target); !saved.ok())
        return fail(
            QStringLiteral("'%1' cannot be written: %2").arg(QDir::toNativeSeparators(target), saved.error().message));
    out(QStringLiteral("%1 written\n").arg(QDir::toNativeSeparators(target)).toUtf8());
    return ExitOk;
}

const Registrar registrar(QStringLiteral("import"),
                          QStringLiteral("import the devices of a CSV list into a configuration, with each row's "
                                         "outcome"),
                          runImport);

} // namespace
} // namespace tessel::cli
