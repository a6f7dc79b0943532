#include "CliCommand.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <vector>

namespace tessel::cli {

QString programFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return QString();
        if (n < path.size()) {
            const QString file = QString::fromWCharArray(path.data(), static_cast<qsizetype>(n));
            return QFileInfo(QDir::fromNativeSeparators(file)).absolutePath();
        }
        // Cut short: a longer path than the buffer holds.
        path.resize(path.size() * 2);
    }
}

} // namespace tessel::cli
