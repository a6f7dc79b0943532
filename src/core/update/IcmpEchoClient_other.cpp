// Stand-in for systems without the POSIX socket interface: a native echo client belongs here.
#ifdef _WIN32

#include "update/IcmpEchoClient.h"

namespace tessel {

IcmpEchoClient::IcmpEchoClient() : IcmpEchoClient(Options{}) {}

IcmpEchoClient::IcmpEchoClient(const Options& options) : m_options(options) {}

std::optional<int> IcmpEchoClient::echo(const QString& host)
{
    if (!parseDottedIPv4(host))
        throw EchoError(EchoError::Kind::CannotResolve,
                        QStringLiteral("'%1' is not an IPv4 address of four numbers from 0 to 255").arg(host));
    throw EchoError(EchoError::Kind::Failure, QStringLiteral("ICMP echo is not available on this system"));
}

} // namespace tessel

#endif
