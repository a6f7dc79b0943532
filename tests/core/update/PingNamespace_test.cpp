// The real echo client against hosts that only a private network namespace can offer: a loopback
// that permits the unprivileged ping socket, and a loopback that stays silent. Needs the right to
// make a namespace (root); skips otherwise. Nothing leaves the namespace.
#include "update/IcmpEchoClient.h"
#include "update/SendPing.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessel {
namespace {

constexpr int SkipStatus = 77;

bool writeProc(const char* path, const char* value)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto size = static_cast<ssize_t>(std::strlen(value));
    const bool ok = ::write(fd, value, static_cast<size_t>(size)) == size;
    ::close(fd);
    return ok;
}

bool loopbackUp()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    ifreq ifr{};
    std::snprintf(ifr.ifr_name, sizeof ifr.ifr_name, "lo");
    bool ok = ::ioctl(s, SIOCGIFFLAGS, &ifr) == 0;
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP | IFF_RUNNING);
    ok = ok && ::ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
    ::close(s);
    return ok;
}

// Runs body in a child process inside a fresh network namespace with loopback up. body returns
// an empty text on success, else what went wrong.
void inPrivateNetwork(const std::function<std::string()>& body)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::unshare(CLONE_NEWNET) != 0 || !loopbackUp())
            ::_exit(SkipStatus);
        std::string failure;
        try {
            failure = body();
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        }
        (void)!::write(pipeFds[1], failure.data(), failure.size());
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == SkipStatus)
        GTEST_SKIP() << "cannot make a private network namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << message;
}

TEST(PrivateNetwork, ThePingSocketIsUsedWhereTheSystemAllowsIt)
{
    inPrivateNetwork([]() -> std::string {
        if (!writeProc("/proc/sys/net/ipv4/ping_group_range", "0 2147483647"))
            return "cannot open the ping group range";
        IcmpEchoClient client;
        const std::optional<int> bytes = client.echo(QStringLiteral("127.0.0.1"));
        if (bytes.value_or(0) <= 0)
            return "no answer from loopback";
        if (client.lastSocketKind() != IcmpEchoClient::SocketKind::Datagram)
            return "the automatic choice did not take the ping socket";
        return {};
    });
}

TEST(PrivateNetwork, ASilentHostIsNotAnsweredWithinTheTimeout)
{
    inPrivateNetwork([]() -> std::string {
        if (!writeProc("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1"))
            return "cannot silence the echo replies";
        for (const auto kind : {IcmpEchoClient::SocketKind::Automatic, IcmpEchoClient::SocketKind::Raw}) {
            IcmpEchoClient::Options options;
            options.socketKind = kind;
            IcmpEchoClient client(options);
            QElapsedTimer timer;
            timer.start();
            const std::optional<int> bytes = client.echo(QStringLiteral("127.0.0.1"));
            const qint64 elapsed = timer.elapsed();
            // The raw socket sees its own request on loopback; it must not take it for a reply.
            if (bytes != 0)
                return "silent host answered with " + std::to_string(bytes.value_or(-1)) + " bytes";
            if (elapsed < 350 || elapsed > 1500)
                return "waited " + std::to_string(elapsed) + " ms instead of the receive timeout";
        }
        IcmpEchoClient client;
        SteadyClock clock;
        PingTiming timing;
        timing.totalMs = 1000;
        const PingOutcome outcome = Send_Ping(client, clock, QStringLiteral("127.0.0.1"), timing);
        if (outcome.reachable || outcome.pingRes != PingResult::NotAnswered)
            return "the check did not end as 'not answered'";
        return {};
    });
}

} // namespace
} // namespace tessel
