#include "CliCommand.h"

#include "catalog/UEnOcean_Catalog.h"
#include "enocean/EnOceanFile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessel::cli {

QCommandLineOption catalogFileOption()
{
    return QCommandLineOption(QStringLiteral("catalog"),
                              QStringLiteral("Catalog file (default: CAT_EnOcean/eep.xml in the program folder)."),
                              QStringLiteral("FILE"));
}

QString defaultCatalogFile()
{
    return QDir(programFolder()).filePath(QStringLiteral("CAT_EnOcean/eep.xml"));
}

QString catalogFileOf(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return parser.isSet(option) ? parser.value(option) : defaultCatalogFile();
}

int catalogFailure(const QString& file, const Failure& failure)
{
    return fail(QStringLiteral("catalog '%1' cannot be read: %2").arg(QDir::toNativeSeparators(file), failure.message));
}

std::optional<int> requireConfigFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return std::nullopt;
    return fail(QStringLiteral("configuration folder '%1' does not exist").arg(QDir::toNativeSeparators(folder)));
}

Result<void> readConfigDevices(const QString& path, TDeviceList& devices)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return failure(
            QStringLiteral("'%1' cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const EnOceanLoadReport report = readEnOceanDocument(file.readAll(), devices, QDir::toNativeSeparators(path));
    if (!report.complete())
        return failure(report.text());
    return {};
}

} // namespace tessel::cli
