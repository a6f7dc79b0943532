#include "CliCommand.h"

#include <QFile>
#include <QFileInfo>

namespace tessel::cli {

QString programFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

} // namespace tessel::cli
