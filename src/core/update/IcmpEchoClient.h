#pragma once

#include "update/EchoClient.h"

#include <cstdint>

namespace tessel {

// The real echo client: IPv4 echo requests to a dotted numeric address (never a host name).
// The system-specific part lives in one file per platform.
class IcmpEchoClient : public EchoClient
{
public:
    enum class SocketKind {
        Automatic, // an unprivileged ping socket where the system allows it, else a raw socket
        Datagram,  // the unprivileged ping socket only
        Raw,       // the raw socket only
    };

    struct Options
    {
        int receiveTimeoutMs = 400;
        // Size of the echo request's ICMP message, header included.
        int packetSize = 1024;
        SocketKind socketKind = SocketKind::Automatic;
    };

    IcmpEchoClient();
    explicit IcmpEchoClient(const Options& options);

    // Only an echo reply from host itself counts as an answer; a router's "unreachable" is silence.
    std::optional<int> echo(const QString& host) override;

    // The kind of socket the last request went out on (Automatic before the first one).
    SocketKind lastSocketKind() const { return m_lastKind; }

private:
    // The ICMP header counts in the packet size on every system.
    static constexpr int HeaderSize = 8;

    // host as the number the request goes to; throws EchoError(CannotResolve) for anything but a
    // dotted numeric IPv4 address.
    static std::uint32_t targetAddress(const QString& host);

    Options m_options;
    SocketKind m_lastKind = SocketKind::Automatic;
    std::uint16_t m_sequence = 0;
};

} // namespace tessel
