#pragma once

// A pseudo-terminal pair for tests of the serial path: the program under test opens the slave side
// as its port, the test reads and writes the master side as the USB gateway would. Linux only; the
// tests that use it skip elsewhere.

#if defined(__linux__)
#define TESSEL_HAS_PTY 1

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace tessel::test {

class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        // A program the test starts must not inherit the master: closing it would then not hang up.
        if (m_master < 0 || fcntl(m_master, F_SETFD, FD_CLOEXEC) != 0 || grantpt(m_master) != 0 ||
            unlockpt(m_master) != 0)
            return;
        if (const char* name = ptsname(m_master))
            m_slave = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() { closeMaster(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return m_master >= 0 && !m_slave.isEmpty(); }
    // The name the program opens as its serial port.
    const QString& slave() const { return m_slave; }

    bool write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    // Reads until count bytes came or the time is up; gives what came.
    QByteArray read(qsizetype count, int milliseconds = 10000)
    {
        QByteArray got;
        const QDeadlineTimer deadline(milliseconds);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }

    // The gateway goes away: the program's side then fails.
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slave;
};

} // namespace tessel::test

#endif
