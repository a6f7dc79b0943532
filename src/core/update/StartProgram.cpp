#include "update/StartProgram.h"

#include <QDir>

namespace tessel {

QString updaterPath(const QString& programFolder)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Ethernet_Update.exe")));
}

} // namespace tessel
