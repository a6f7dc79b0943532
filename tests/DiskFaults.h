#pragma once

// Failing disks for tests: a tiny tmpfs in a private mount namespace of the test process, so a
// test can make a folder read-only or fill it up. Needs root; tests skip when it is not there.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace tessel::testing {

class ScratchDisk
{
public:
    // sizeBytes: the file system's size; its content is free to use until fill() or makeReadOnly().
    explicit ScratchDisk(qint64 sizeBytes = 256 * 1024)
    {
#ifdef __linux__
        if (geteuid() != 0 || !enterPrivateNamespace() || !m_base.isValid())
            return;
        m_path = m_base.path();
        const QByteArray options = "size=" + QByteArray::number(sizeBytes);
        m_mounted = ::mount("tessel-test", m_path.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
#else
        Q_UNUSED(sizeBytes);
#endif
    }

    ~ScratchDisk()
    {
#ifdef __linux__
        if (m_mounted)
            ::umount2(m_path.toLocal8Bit().constData(), MNT_DETACH);
#endif
    }

    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool available() const
    {
        return m_mounted;
    }
    QString path() const
    {
        return m_path;
    }
    QString filePath(const QString& name) const
    {
        return QDir(m_path).filePath(name);
    }

    // Makes the whole file system read-only; what was written stays readable.
    bool makeReadOnly()
    {
#ifdef __linux__
        return ::mount("tessel-test", m_path.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
        return false;
#endif
    }

    // Takes every free byte, so the next write of any size fails for lack of space.
    void fill()
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // The last partial block: write byte by byte until nothing more fits.
        while (filler.write("x", 1) == 1 && filler.flush()) {
        }
    }

    // Every entry under the disk's root (relative paths) other than the filler: a failed save must
    // leave no temporary file anywhere.
    QStringList entries() const
    {
        QStringList names;
        QDirIterator it(m_path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(QDir(m_path).relativeFilePath(it.next()));
        names.removeAll(QStringLiteral(".filler"));
        names.sort();
        return names;
    }

private:
    static bool enterPrivateNamespace()
    {
#ifdef __linux__
        static const bool entered = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return false;
            // Keep our mounts from propagating back to the machine.
            return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }();
        return entered;
#else
        return false;
#endif
    }

    QTemporaryDir m_base;
    QString m_path;
    bool m_mounted = false;
};

} // namespace tessel::testing
