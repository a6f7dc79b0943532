#pragma once

// Runs the built tessel-cli as a user does and keeps what it printed and its exit code.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace tessel::testing {

struct CliRun
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

inline CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TESSEL_CLI), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace tessel::testing
