// ICMP echo over the POSIX socket interface (Linux): an unprivileged ping socket where the
// system's ping group range allows it, else a raw socket.
#include "update/IcmpEchoClient.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tessel {

namespace {

constexpr std::uint8_t EchoRequest = 8;
constexpr std::uint8_t EchoReply = 0;

class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::uint16_t checksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2 != 0)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

void putBigEndian16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

std::uint16_t getBigEndian16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

bool permissionRefused(int error)
{
    return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == EAFNOSUPPORT;
}

// Errors of sendto that mean "nothing will answer" rather than "the request is impossible".
bool unreachable(int error)
{
    return error == ENETUNREACH || error == EHOSTUNREACH || error == EHOSTDOWN || error == ENETDOWN;
}

} // namespace

std::optional<int> IcmpEchoClient::echo(const QString& host)
{
    const std::uint32_t address = targetAddress(host);

    int fd = -1;
    SocketKind kind = SocketKind::Datagram;
    int datagramError = 0;
    if (m_options.socketKind != SocketKind::Raw) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            datagramError = errno;
    }
    if (fd < 0 && m_options.socketKind != SocketKind::Datagram) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        kind = SocketKind::Raw;
        if (fd < 0) {
            const int rawError = errno;
            if (datagramError != 0 && !permissionRefused(datagramError))
                throw EchoError(EchoError::Kind::Failure,
                                QStringLiteral("cannot open an ICMP socket: %1").arg(systemError(datagramError)));
            throw EchoError(EchoError::Kind::Failure,
                            QStringLiteral("this system permits neither an unprivileged ping socket nor a raw "
                                           "socket to this program: %1")
                                .arg(systemError(rawError)));
        }
    }
    if (fd < 0)
        throw EchoError(EchoError::Kind::Failure,
                        QStringLiteral("cannot open a ping socket: %1").arg(systemError(datagramError)));
    const Socket socket(fd);
    m_lastKind = kind;

    // The ping socket's identifier is the kernel's (it filters replies by it); the raw socket's is ours.
    const std::uint16_t identifier = static_cast<std::uint16_t>(::getpid() & 0xFFFF);
    const std::uint16_t sequence = ++m_sequence;
    std::vector<std::uint8_t> packet(static_cast<std::size_t>(m_options.packetSize), 0);
    packet[0] = EchoRequest;
    putBigEndian16(&packet[4], identifier);
    putBigEndian16(&packet[6], sequence);
    for (std::size_t i = HeaderSize; i < packet.size(); ++i)
        packet[i] = static_cast<std::uint8_t>('a' + (i - HeaderSize) % 23);
    putBigEndian16(&packet[2], checksum(packet.data(), packet.size()));

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);

    QElapsedTimer timer;
    timer.start();
    ssize_t sent;
    do {
        sent = ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        const int error = errno;
        if (unreachable(error))
            return 0;
        throw EchoError(EchoError::Kind::Failure,
                        QStringLiteral("cannot send an echo request to %1: %2").arg(host, systemError(error)));
    }

    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(m_options.packetSize) + 128);
    while (true) {
        const qint64 left = m_options.receiveTimeoutMs - timer.elapsed();
        if (left <= 0)
            return 0;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            throw EchoError(EchoError::Kind::Failure,
                            QStringLiteral("waiting for the echo reply failed: %1").arg(systemError(errno)));
        }
        if (ready == 0)
            return 0;
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t received =
            ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (received < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            // An ICMP error queued on the socket (for example "host unreachable") is silence.
            if (unreachable(errno) || errno == ECONNREFUSED)
                continue;
            throw EchoError(EchoError::Kind::Failure,
                            QStringLiteral("receiving the echo reply failed: %1").arg(systemError(errno)));
        }
        if (from.sin_addr.s_addr != target.sin_addr.s_addr)
            continue;
        const std::uint8_t* icmp = buffer.data();
        std::size_t icmpSize = static_cast<std::size_t>(received);
        if (kind == SocketKind::Raw) {
            // A raw socket hands over the IP header too, and sees every ICMP message of the host.
            if (icmpSize < 20)
                continue;
            const std::size_t headerSize = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
            if (headerSize < 20 || icmpSize < headerSize)
                continue;
            icmp += headerSize;
            icmpSize -= headerSize;
        }
        if (icmpSize < HeaderSize || icmp[0] != EchoReply)
            continue;
        if (getBigEndian16(&icmp[6]) != sequence)
            continue;
        if (kind == SocketKind::Raw && getBigEndian16(&icmp[4]) != identifier)
            continue;
        return static_cast<int>(received);
    }
}

} // namespace tessel
