#include "CliCommand.h"
#include "ConfigFolder.h"

#include "comm/UParGen.h"
#include "common/AtomicFile.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "map/DeviceCsv.h"
#include "map/MapText.h"
#include "map/VariableMap.h"
#include "print/MapPdf.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tessel::cli {
namespace {

const QString FormatCsv = QStringLiteral("csv");
const QString FormatJson = QStringLiteral("json");
const QString FormatPdf = QStringLiteral("pdf");

// The format a run asks for, read the way the parser will read it; for choosing the application
// before there is one.
bool asksForPdf(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if ((a == QStringLiteral("--format") || a == QStringLiteral("-format")) && i + 1 < arguments.size())
            return arguments.at(i + 1) == FormatPdf;
        if (a == QStringLiteral("--format=pdf") || a == QStringLiteral("-format=pdf"))
            return true;
    }
    return false;
}

QString warningLine(const QString& text)
{
    // The texts are the window's, which open with "Warning! "; the CLI's prefix says it already.
    QString line = text;
    if (line.startsWith(QStringLiteral("Warning! ")))
        line.remove(0, 9);
    return QStringLiteral("warning: ") + line;
}

int runMap(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the variable map of CONFIG_DIR/EnOcean.xml: for every exposed variable its place (Position, Bit Start, "
        "size), its profile and data field, and how its raw bits become a value. Placement checks are printed as "
        "warnings on stderr; a variable occupies the bits from Position * 8 + Bit Start for its bit size."));
    parser.addHelpOption();
    const QCommandLineOption catalogOption = catalogFileOption();
    const QCommandLineOption formatOption(QStringLiteral("format"), QStringLiteral("csv (default), json or pdf."),
                                          QStringLiteral("FORMAT"), FormatCsv);
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("File to write (default: standard output; pdf needs a file)."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption strictOption(QStringLiteral("strict"),
                                          QStringLiteral("Exit with 1 when there is any warning (the map is still "
                                                         "written)."));
    const QCommandLineOption devicesOption(
        QStringLiteral("devices"), QStringLiteral("csv only: every device, also those without variables, and every "
                                                  "profile without variables, as a list that import reads back."));
    const QCommandLineOption keysOption(QStringLiteral("with-keys"),
                                        QStringLiteral("csv only: the device list (--devices) with the keys, rolling "
                                                       "codes and the other security settings."));
    parser.addOption(catalogOption);
    parser.addOption(formatOption);
    parser.addOption(devicesOption);
    parser.addOption(keysOption);
    parser.addOption(outOption);
    parser.addOption(strictOption);
    parser.addPositionalArgument(QStringLiteral("CONFIG_DIR"), QStringLiteral("Configuration folder."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1)
        return usage(parser.helpText());
    const QString format = parser.value(formatOption);
    if (format != FormatCsv && format != FormatJson && format != FormatPdf)
        return usage(QStringLiteral("unknown format '%1': csv, json or pdf\n\n%2").arg(format, parser.helpText()));
    const bool withKeys = parser.isSet(keysOption);
    const bool devicesList = withKeys || parser.isSet(devicesOption);
    if (devicesList && format != FormatCsv)
        return usage(QStringLiteral("--devices and --with-keys write csv\n\n%1").arg(parser.helpText()));
    if (format == FormatPdf && !parser.isSet(outOption))
        return usage(QStringLiteral("--format pdf needs --out FILE\n\n%1").arg(parser.helpText()));
    ConfigFolder config;
    if (const std::optional<int> failed = config.open(folders.first()))
        return *failed;
    if (const std::optional<int> failed = config.readCatalog(catalogFileOf(parser, catalogOption)))
        return *failed;
    if (const std::optional<int> failed = config.readDevices())
        return *failed;

    const LanguageTable english;
    const VariableMap map = buildVariableMap(config.devices, config.catalog);
    for (const MapWarning& w : map.warnings)
        errLine(warningLine(warningText(map, w, english)));
    const int exitCode = parser.isSet(strictOption) && !map.warnings.empty() ? ExitFailure : ExitOk;

    if (format == FormatPdf) {
        const ParGenLoad parGen = Load_ParGen(config.filePath(QStringLiteral("ParGen.xml")));
        const ParGenValues& v = parGen.values;
        print::MapPrintHeader header;
        header.configuration = QDir(QFileInfo(folders.first()).absoluteFilePath()).dirName();
        header.date = QDateTime::currentDateTime();
        header.modbusAddress = QStringLiteral("%1.%2.%3.%4").arg(v.bytes[0], v.bytes[1], v.bytes[2], v.bytes[3]);
        header.modbusPort = v.port;
        const QString out = parser.value(outOption);
        if (const Result<void> written = print::writeMapPdf(out, map, english, header); !written.ok())
            return fail(QStringLiteral("'%1' cannot be written: %2")
                            .arg(QDir::toNativeSeparators(out), written.error().message));
    } else {
        const QByteArray bytes = format == FormatJson ? mapJson(map, english)
                                 : devicesList        ? devicesCsv(config.devices, config.catalog, english, withKeys)
                                                      : mapCsv(map, english);
        if (withKeys)
            errLine(QStringLiteral("warning: ") + english[TextId::ExportKeysWarning]);
        if (parser.isSet(outOption)) {
            const QString out = parser.value(outOption);
            if (const Result<void> written = writeFileAtomically(out, bytes); !written.ok())
                return fail(QStringLiteral("'%1' cannot be written: %2")
                                .arg(QDir::toNativeSeparators(out), written.error().message));
        } else {
            cli::out(bytes);
        }
    }
    return exitCode;
}

const Registrar registrar(QStringLiteral("map"),
                          QStringLiteral("print the variable map of a configuration (csv, json or pdf) with its "
                                         "placement warnings"),
                          runMap, asksForPdf);

} // namespace
} // namespace tessel::cli
