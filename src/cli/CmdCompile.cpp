#include "CliCommand.h"
#include "LeftOutWarnings.h"

#include "catalog/UEnOcean_Catalog.h"
#include "image/USaveBincc.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessel::cli {
namespace {

int runCompile(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Compiles CONFIG_DIR/ParGen.xml and CONFIG_DIR/EnOcean.xml into bank1.bin and bank2.bin, as "
                       "step 4 of the program does. On any refusal no image file is written or replaced."));
    parser.addHelpOption();
    const QCommandLineOption catalogOption = catalogFileOption();
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder for the two images (default: CONFIG_DIR/bin)."),
                                       QStringLiteral("DIR"));
    parser.addOption(catalogOption);
    parser.addOption(outOption);
    const QCommandLineOption strict = strictOption();
    parser.addOption(strict);
    parser.addPositionalArgument(QStringLiteral("CONFIG_DIR"), QStringLiteral("Configuration folder."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1)
        return usage(parser.helpText());
    if (const std::optional<int> missing = requireConfigFolder(folders.first()))
        return *missing;
    const QDir config(folders.first());

    // Unlike the program, which runs on with whatever catalog it found, a compile without its catalog
    // would silently drop every variable: refuse instead.
    const QString catalogFile = catalogFileOf(parser, catalogOption);
    TCatalog_EnOcean catalog;
    if (const Result<bool> read = catalog.readCatalog(catalogFile); !read.ok())
        return catalogFailure(catalogFile, read.error());

    const QString binFolder =
        parser.isSet(outOption) ? parser.value(outOption) : config.filePath(QStringLiteral("bin"));
    const Result<CompileOutcome> compiled = compileConfiguration(config.filePath(QStringLiteral("ParGen.xml")),
                                                                 config.filePath(QStringLiteral("EnOcean.xml")),
                                                                 catalog, binFolder, warnLeftOut(parser.isSet(strict)));
    if (!compiled.ok())
        return fail(compiled.error().message);
    if (!compiled.value().written)
        return fail(strictRefusal(compiled.value().leftOut.size()));
    const QDir bin(binFolder);
    out(QStringLiteral("%1\n%2\n")
            .arg(QDir::toNativeSeparators(bin.filePath(QStringLiteral("bank1.bin"))),
                 QDir::toNativeSeparators(bin.filePath(QStringLiteral("bank2.bin"))))
            .toUtf8());
    return ExitOk;
}

const Registrar registrar(QStringLiteral("compile"),
                          QStringLiteral("compile a configuration into bank1.bin and bank2.bin as step 4 does"),
                          runCompile);

} // namespace
} // namespace tessel::cli
