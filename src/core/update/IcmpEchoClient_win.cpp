// ICMP echo through the system's ICMP helper, which needs no administrator rights on Windows.
#include "update/IcmpEchoClient.h"

#include "common/SystemError.h"

// winsock2 must come before windows.h, and the helper's headers after both.
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <vector>

namespace tessel {

namespace {

struct IcmpHandleCloser
{
    void operator()(void* handle) const { ::IcmpCloseHandle(handle); }
};

// Replies that mean "nothing answered in time" rather than "the request is impossible".
bool silence(DWORD status)
{
    switch (status) {
    case IP_REQ_TIMED_OUT:
    case IP_DEST_NET_UNREACHABLE:
    case IP_DEST_HOST_UNREACHABLE:
    case IP_DEST_PROT_UNREACHABLE:
    case IP_DEST_PORT_UNREACHABLE:
    case IP_TTL_EXPIRED_TRANSIT:
    case IP_TTL_EXPIRED_REASSEM:
    case IP_BAD_DESTINATION:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<int> IcmpEchoClient::echo(const QString& host)
{
    const std::uint32_t address = targetAddress(host);

    const HANDLE opened = ::IcmpCreateFile();
    if (opened == INVALID_HANDLE_VALUE)
        throw EchoError(EchoError::Kind::Failure,
                        QStringLiteral("cannot open the ICMP helper: %1").arg(systemErrorText(::GetLastError())));
    const std::unique_ptr<void, IcmpHandleCloser> icmp(opened);
    // The helper has no socket kinds; Datagram is the closest in spirit (no privileges needed).
    m_lastKind = SocketKind::Datagram;
    ++m_sequence;

    // The packet size counts the ICMP header, as on the other systems; the helper adds the header.
    const auto dataSize = static_cast<WORD>(m_options.packetSize - HeaderSize);
    std::vector<char> request(dataSize);
    for (std::size_t i = 0; i < request.size(); ++i)
        request[i] = static_cast<char>('a' + i % 23);
    // Room for one reply, its data, and the eight bytes of an ICMP error that the helper asks for.
    std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + dataSize + 8 + 64);

    const IPAddr target = ::htonl(address);
    const DWORD count =
        ::IcmpSendEcho2(icmp.get(), nullptr, nullptr, nullptr, target, request.data(), dataSize, nullptr, reply.data(),
                        static_cast<DWORD>(reply.size()), static_cast<DWORD>(m_options.receiveTimeoutMs));
    if (count == 0) {
        const DWORD error = ::GetLastError();
        if (silence(error))
            return 0;
        throw EchoError(EchoError::Kind::Failure,
                        QStringLiteral("cannot send an echo request to %1: %2").arg(host, systemErrorText(error)));
    }
    const auto* first = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
    // Only an echo reply from the target itself counts; a router's "unreachable" is silence.
    if (first->Status != IP_SUCCESS || first->Address != target)
        return 0;
    return static_cast<int>(first->DataSize) + HeaderSize;
}

} // namespace tessel
