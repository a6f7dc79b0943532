#include "update/IcmpEchoClient.h"

#include <algorithm>

namespace tessel {

IcmpEchoClient::IcmpEchoClient() : IcmpEchoClient(Options{}) {}

IcmpEchoClient::IcmpEchoClient(const Options& options) : m_options(options)
{
    m_options.packetSize = std::clamp(m_options.packetSize, HeaderSize, 65000);
    m_options.receiveTimeoutMs = std::max(m_options.receiveTimeoutMs, 0);
}

std::uint32_t IcmpEchoClient::targetAddress(const QString& host)
{
    const std::optional<std::uint32_t> address = parseDottedIPv4(host);
    if (!address)
        throw EchoError(EchoError::Kind::CannotResolve,
                        QStringLiteral("'%1' is not an IPv4 address of four numbers from 0 to 255").arg(host));
    return *address;
}

} // namespace tessel
