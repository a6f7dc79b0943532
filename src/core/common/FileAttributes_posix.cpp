#include "common/FileAttributes.h"

#include <QFileInfo>

namespace tessel {

bool hasPlainAttributes(const QString& path)
{
    // A link stands in for the reparse point that Windows leaves out.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.permission(QFileDevice::WriteOwner);
}

} // namespace tessel
