#pragma once

// Shared by the fuzz targets: a scratch folder for readers that take a path, and a crash that
// libFuzzer reports when an invariant breaks.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace tessel::fuzz {

inline QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString writeScratch(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = QDir(scratch().path()).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

[[noreturn]] inline void broken(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool condition, const char* what)
{
    if (!condition)
        broken(what);
}

} // namespace tessel::fuzz
