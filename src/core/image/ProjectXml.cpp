#include "image/ProjectXml.h"

#include "common/Log.h"
#include "common/Xml.h"
#include "image/CompileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessel {

bool ProjectXml::load(const QString& filePath)
{
    path = QDir::toNativeSeparators(filePath);
    data.clear();
    doc.reset();
    if (!QFileInfo::exists(filePath))
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw CompileError(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(path, file.errorString()));
    data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CompileError(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(path, file.errorString()));
    const Result<void> loaded = xml::loadBuffer(doc, data);
    if (!loaded.ok()) {
        qCInfo(lcXml, "%s refused: %s", qUtf8Printable(path), qUtf8Printable(loaded.error().message));
        throw CompileError(
            QStringLiteral("The file \"%1\" is not well-formed XML: %2.").arg(path, loaded.error().message));
    }
    return true;
}

int ProjectXml::lineOf(const pugi::xml_node& node) const
{
    return xml::lineOf(data, node);
}

QString ProjectXml::where(const pugi::xml_node& node) const
{
    const int line = lineOf(node);
    if (line <= 0)
        return QStringLiteral("the file \"%1\"").arg(path);
    return QStringLiteral("the file \"%1\", line %2").arg(path).arg(line);
}

} // namespace tessel
