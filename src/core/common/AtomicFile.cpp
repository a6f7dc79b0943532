#include "common/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace tessel {

namespace {

// Why the system refuses to let path be replaced: QSaveFile only says that a file "is not writable",
// where the user needs the cause (a read-only file system, a permission).
QString refusalCause(const QString& path, const QString& fallback)
{
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QString probe = info.exists() ? info.absoluteFilePath() : info.absolutePath();
    if (::access(QFile::encodeName(probe).constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(path)
#endif
    return fallback;
}

} // namespace

Result<std::unique_ptr<QSaveFile>> stageFile(const QString& path, const QByteArray& data)
{
    const auto refuse = [&path](const QString& reason) {
        Failure f = failure(reason);
        f.file = QDir::toNativeSeparators(path);
        return f;
    };
    // Unbuffered, so that a write the disk refuses fails here: a buffered QSaveFile flushes only
    // in commit() and then reports success with an empty file when the disk is full.
    auto file = std::make_unique<QSaveFile>(path);
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return refuse(refusalCause(path, file->errorString()));
    }
    // A nearly full disk takes part of a write without an error; only the next write names the
    // cause, so keep writing until the data is in or the system says why not.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = file->write(data.constData() + written, data.size() - written);
        if (n <= 0) {
            const QString reason = file->error() != QFileDevice::NoError
                                       ? file->errorString()
                                       : QStringLiteral("the disk took %1 of %2 bytes").arg(written).arg(data.size());
            file->cancelWriting();
            return refuse(reason);
        }
        written += n;
    }
#ifdef Q_OS_UNIX
    // Space is allocated late on some file systems; a failure that only shows at sync must stop
    // the replacement too.
    if (::fsync(file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file->cancelWriting();
        return refuse(reason);
    }
#endif
    return file;
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& data)
{
    Result<std::unique_ptr<QSaveFile>> staged = stageFile(path, data);
    if (!staged.ok())
        return staged.error();
    QSaveFile& file = *staged.value();
    if (!file.commit()) {
        Failure f = failure(file.errorString());
        f.file = QDir::toNativeSeparators(path);
        return f;
    }
    return {};
}

} // namespace tessel
