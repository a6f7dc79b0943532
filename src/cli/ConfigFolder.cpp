#include "ConfigFolder.h"

#include "enocean/EnOceanFile.h"
#include "image/USaveBincc.h"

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

QCommandLineOption leftOutStrictOption()
{
    return QCommandLineOption(QStringLiteral("strict"),
                              QStringLiteral("Fail and write nothing when the catalog lacks the profile or case of a "
                                             "variable, which the images would otherwise leave out."));
}

std::optional<int> ConfigFolder::open(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return fail(QStringLiteral("configuration folder '%1' does not exist").arg(QDir::toNativeSeparators(path)));
    m_path = path;
    return std::nullopt;
}

void ConfigFolder::makeAbsolute()
{
    m_path = QDir::cleanPath(QFileInfo(m_path).absoluteFilePath());
}

QString ConfigFolder::filePath(const QString& name) const
{
    return QDir(m_path).filePath(name);
}

std::optional<int> ConfigFolder::readCatalog(const QString& file)
{
    if (const Result<bool> read = catalog.readCatalog(file); !read.ok())
        return catalogFailure(file, read.error());
    return std::nullopt;
}

std::optional<int> ConfigFolder::readDevices()
{
    const QString path = filePath(QStringLiteral("EnOcean.xml"));
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("'%1' cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const EnOceanLoadReport report = readEnOceanDocument(file.readAll(), devices, QDir::toNativeSeparators(path));
    if (!report.complete())
        return fail(report.text());
    return std::nullopt;
}

std::optional<int> ConfigFolder::compile(const QString& binFolder, bool strict) const
{
    const ConfirmLeftOut warn = [strict](const std::vector<LeftOutVariable>& leftOut) {
        for (const LeftOutVariable& v : leftOut)
            errLine(QStringLiteral("warning: the images leave out %1: the catalog has no such profile or case")
                        .arg(describeLeftOut(v)));
        return !strict;
    };
    const Result<CompileOutcome> compiled = compileConfiguration(
        filePath(QStringLiteral("ParGen.xml")), filePath(QStringLiteral("EnOcean.xml")), catalog, binFolder, warn);
    if (!compiled.ok())
        return fail(compiled.error().message);
    if (!compiled.value().written)
        return fail(QStringLiteral("%1 variable(s) would be left out of the images; with --strict nothing was written")
                        .arg(compiled.value().leftOut.size()));
    return std::nullopt;
}

} // namespace tessel::cli
