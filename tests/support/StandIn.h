#pragma once

// Puts the stand-in program of tests/support/StandIn.cpp where a test needs a program to start, with
// the actions it is to do. The build passes the stand-in's path as TESSEL_STANDIN.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace tessel::testing {

// The action list that a copy of the stand-in at program reads: the same name with ".do" in place of
// its extension.
inline QString standInActionsPath(const QString& program)
{
    const QFileInfo info(program);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return info.dir().filePath(name + QStringLiteral(".do"));
}

// Copies the stand-in to program with one action a line; executable false takes away the execute
// permission (which on Windows only the name's extension gives). Returns what went wrong, or an
// empty text.
inline QString installStandIn(const QString& program, const QByteArray& actions, bool executable = true)
{
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(TESSEL_STANDIN), program))
        return QStringLiteral("cannot copy the stand-in to ") + program;
    constexpr QFileDevice::Permissions execute =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFileDevice::Permissions permissions = QFile::permissions(program) | QFileDevice::ReadOwner |
                                           QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    permissions = executable ? permissions | QFileDevice::ExeOwner | QFileDevice::ExeUser : permissions & ~execute;
    if (!QFile::setPermissions(program, permissions))
        return QStringLiteral("cannot set the permissions of ") + program;
    QFile list(standInActionsPath(program));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(actions) != actions.size())
        return QStringLiteral("cannot write ") + list.fileName();
    return {};
}

// The folder that the stand-in's "record" action wrote on its first line, in the form that
// QDir::canonicalPath() gives, so that it compares on every system (Windows reports native separators).
inline QString recordedFolder(const QByteArray& recorded)
{
    const QByteArray firstLine = recorded.left(recorded.indexOf('\n'));
    return QFileInfo(QDir::fromNativeSeparators(QString::fromUtf8(firstLine))).canonicalFilePath();
}

} // namespace tessel::testing
