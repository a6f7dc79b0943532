#include "update/StartProgram.h"

#include <QDir>

namespace tessel {

std::optional<QString> startRefusal(const QFileInfo& program)
{
    if (!program.exists())
        return QStringLiteral("the file does not exist");
    if (!program.isFile() || !program.isExecutable())
        return QStringLiteral("the file is not an executable program");
    return std::nullopt;
}

QString updaterPath(const QString& programFolder)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Ethernet_Update.exe")));
}

} // namespace tessel
