#include "CliCommand.h"

#include "catalog/UEnOcean_Catalog.h"
#include "comm/UParGen.h"
#include "common/AtomicFile.h"
#include "enocean/EnOceanFile.h"
#include "lang/ULanguage.h"
#include "map/MapText.h"
#include "map/VariableMap.h"
#include "print/PrintModule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <memory>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <vector>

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

struct EnOceanRead
{
    TDeviceList devices;
    Result<void> outcome;
};

EnOceanRead readEnOcean(const QString& path)
{
    EnOceanRead read;
    read.outcome = readConfigDevices(path, read.devices);
    return read;
}

// Hands objects over to the end of the process, which takes their memory back at once. They stay
// reachable from here, so leak checkers do not count them.
template <typename... Objects> void keepToTheEnd(Objects&&... objects)
{
    using Kept = std::tuple<std::decay_t<Objects>...>;
    static std::vector<std::unique_ptr<Kept>>* const kept = new std::vector<std::unique_ptr<Kept>>;
    kept->push_back(std::make_unique<Kept>(std::forward<Objects>(objects)...));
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
    parser.addOption(catalogOption);
    parser.addOption(formatOption);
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
    if (format == FormatPdf && !parser.isSet(outOption))
        return usage(QStringLiteral("--format pdf needs --out FILE\n\n%1").arg(parser.helpText()));
    if (const std::optional<int> missing = requireConfigFolder(folders.first()))
        return *missing;
    const QDir config(folders.first());

    const QString catalogFile = catalogFileOf(parser, catalogOption);
    // The two files are read at once, EnOcean.xml on a thread of its own: both are megabytes at the
    // image's size limit. Their failures are still told in the order the reads are written here.
    const QString enOceanPath = config.filePath(QStringLiteral("EnOcean.xml"));
    std::future<EnOceanRead> enOcean;
    try {
        enOcean = std::async(std::launch::async, readEnOcean, enOceanPath);
    } catch (const std::system_error&) {
        // No thread to spare: read it after the catalog.
    }
    TCatalog_EnOcean catalog;
    const Result<bool> catalogRead = catalog.readCatalog(catalogFile);
    EnOceanRead read = enOcean.valid() ? enOcean.get() : readEnOcean(enOceanPath);
    if (!catalogRead.ok())
        return catalogFailure(catalogFile, catalogRead.error());
    if (!read.outcome.ok())
        return fail(read.outcome.error().message);
    const TDeviceList& devices = read.devices;

    const LanguageTable english;
    VariableMap map = buildVariableMap(devices, catalog);
    for (const MapWarning& w : map.warnings)
        errLine(warningLine(warningText(map, w, english)));
    const int exitCode = parser.isSet(strictOption) && !map.warnings.empty() ? ExitFailure : ExitOk;

    if (format == FormatPdf) {
        QString why;
        const print::PrintFunctions* printing = printFunctions(&why);
        if (!printing)
            return fail(why);
        const ParGenLoad parGen = Load_ParGen(config.filePath(QStringLiteral("ParGen.xml")));
        const ParGenValues& v = parGen.values;
        print::MapPrintHeader header;
        header.configuration = QDir(QFileInfo(folders.first()).absoluteFilePath()).dirName();
        header.date = QDateTime::currentDateTime();
        header.modbusAddress = QStringLiteral("%1.%2.%3.%4").arg(v.bytes[0], v.bytes[1], v.bytes[2], v.bytes[3]);
        header.modbusPort = v.port;
        const QString out = parser.value(outOption);
        if (const Result<void> written = printing->writeMapPdf(out, map, english, header); !written.ok())
            return fail(QStringLiteral("'%1' cannot be written: %2")
                            .arg(QDir::toNativeSeparators(out), written.error().message));
    } else {
        const QByteArray bytes = format == FormatJson ? mapJson(map, english) : mapCsv(map, english);
        // The catalog, the devices and the map are tens of thousands of objects at the image's size
        // limit; taking them apart one by one would cost the run its last milliseconds, and the
        // process ends with the writing.
        keepToTheEnd(std::move(catalog), std::move(read.devices), std::move(map));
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
