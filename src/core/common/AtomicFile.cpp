#include "common/AtomicFile.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace tessel {

std::unique_ptr<QSaveFile> stageFile(const QString& path, const QByteArray& data, QString& error)
{
    // Unbuffered, so that a write the disk refuses fails here: a buffered QSaveFile flushes only
    // in commit() and then reports success with an empty file when the disk is full.
    auto file = std::make_unique<QSaveFile>(path);
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file->errorString();
        return nullptr;
    }
    if (file->write(data) != data.size()) {
        error = file->errorString();
        file->cancelWriting();
        return nullptr;
    }
#ifdef Q_OS_UNIX
    // Space is allocated late on some file systems; a failure that only shows at sync must stop
    // the replacement too.
    if (::fsync(file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        file->cancelWriting();
        return nullptr;
    }
#endif
    return file;
}

QString writeFileAtomically(const QString& path, const QByteArray& data)
{
    QString error;
    const std::unique_ptr<QSaveFile> file = stageFile(path, data, error);
    if (!file)
        return error;
    if (!file->commit())
        return file->errorString();
    return {};
}

} // namespace tessel
