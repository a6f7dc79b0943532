#include "CliCommand.h"
#include "ConfigFolder.h"

#include <QCommandLineParser>
#include <QDir>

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
    const QCommandLineOption strict = leftOutStrictOption();
    parser.addOption(strict);
    parser.addPositionalArgument(QStringLiteral("CONFIG_DIR"), QStringLiteral("Configuration folder."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1)
        return usage(parser.helpText());
    ConfigFolder config;
    if (const std::optional<int> failed = config.open(folders.first()))
        return *failed;
    // Unlike the program, which runs on with whatever catalog it found, a compile without its catalog
    // would silently drop every variable: refuse instead.
    if (const std::optional<int> failed = config.readCatalog(catalogFileOf(parser, catalogOption)))
        return *failed;
    const QString binFolder =
        parser.isSet(outOption) ? parser.value(outOption) : config.filePath(QStringLiteral("bin"));
    if (const std::optional<int> failed = config.compile(binFolder, parser.isSet(strict)))
        return *failed;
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
