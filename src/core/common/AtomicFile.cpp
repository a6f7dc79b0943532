#include "common/AtomicFile.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace tessel {

QString writeFileAtomically(const QString& path, const QByteArray& data)
{
    // Unbuffered, so that a write the disk refuses fails here: a buffered QSaveFile flushes only
    // in commit() and then reports success with an empty file when the disk is full.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
#ifdef Q_OS_UNIX
    // Space is allocated late on some file systems; a failure that only shows at sync must stop
    // the replacement too.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return reason;
    }
#endif
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace tessel
