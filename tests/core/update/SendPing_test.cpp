#include "update/EchoClient.h"
#include "update/IcmpEchoClient.h"
#include "update/SendPing.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tessel {
namespace {

// --- Address reading -------------------------------------------------------------------------

struct AddressCase
{
    const char* text;
    std::optional<std::uint32_t> expected;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class AddressTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(AddressTest, ReadsFourDecimalNumbersOnly)
{
    EXPECT_EQ(parseDottedIPv4(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AddressTest,
    ::testing::Values(AddressCase{"127.0.0.1", 0x7F000001u}, AddressCase{"192.168.2.205", 0xC0A802CDu},
                      AddressCase{"0.0.0.0", 0u}, AddressCase{"255.255.255.255", 0xFFFFFFFFu},
                      // Leading zeros are decimal as the user means them, never octal.
                      AddressCase{"010.1.1.7", 0x0A010107u}, AddressCase{"0127.000.000.001", 0x7F000001u},
                      AddressCase{"256.1.1.1", std::nullopt}, AddressCase{"1.1.1.999999999999", std::nullopt},
                      AddressCase{"127.1", std::nullopt}, AddressCase{"127.0.0", std::nullopt},
                      AddressCase{"127.0.0.1.", std::nullopt}, AddressCase{"127.0.0.1.5", std::nullopt},
                      AddressCase{".127.0.0.1", std::nullopt}, AddressCase{"127..0.1", std::nullopt},
                      AddressCase{"", std::nullopt}, AddressCase{"...", std::nullopt},
                      AddressCase{" 127.0.0.1", std::nullopt}, AddressCase{"127.0.0.1 ", std::nullopt},
                      AddressCase{"127.0.0.+1", std::nullopt}, AddressCase{"127.0.0.-1", std::nullopt},
                      AddressCase{"0x7F.0.0.1", std::nullopt}, AddressCase{"localhost", std::nullopt},
                      AddressCase{"gateway.local", std::nullopt},
                      // Arabic-Indic digits are digits to Unicode, not to an address.
                      AddressCase{"\xd9\xa1.0.0.1", std::nullopt}));

// --- The check's loop, on a fake clock -------------------------------------------------------

class FakeClock : public WaitClock
{
public:
    std::int64_t nowMs() override { return now; }
    void pause(int ms) override { now += ms; }
    std::int64_t now = 1000000;
};

// One scripted answer per request; the last one repeats.
struct Step
{
    enum Kind { Answer, Silence, NoOutcome, Error } kind;
};

class FakeEchoClient : public EchoClient
{
public:
    FakeEchoClient(FakeClock& clock, std::vector<Step> script) : m_clock(clock), m_script(std::move(script)) {}

    std::optional<int> echo(const QString& host) override
    {
        hosts.push_back(host);
        const Step step = m_script[std::min(hosts.size(), m_script.size()) - 1];
        switch (step.kind) {
        case Step::Answer:
            m_clock.now += 1;
            return 1052;
        case Step::Silence:
            m_clock.now += 400;
            return 0;
        case Step::NoOutcome:
            return std::nullopt;
        case Step::Error:
            throw EchoError(EchoError::Kind::CannotResolve, QStringLiteral("cannot resolve"));
        }
        return std::nullopt;
    }

    std::vector<QString> hosts;

private:
    FakeClock& m_clock;
    std::vector<Step> m_script;
};

struct LoopCase
{
    const char* name;
    std::vector<Step> script;
    bool reachable;
    int pingRes;
    std::size_t requests;
    std::int64_t minMs;
    std::int64_t maxMs;
    bool error;
};

void PrintTo(const LoopCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendPingLoopTest : public ::testing::TestWithParam<LoopCase>
{
};

TEST_P(SendPingLoopTest, EndsAsTheLastRequestTells)
{
    const LoopCase& c = GetParam();
    FakeClock clock;
    FakeEchoClient client(clock, c.script);
    const std::int64_t start = clock.now;
    const PingOutcome outcome = Send_Ping(client, clock, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(outcome.reachable, c.reachable);
    EXPECT_EQ(static_cast<int>(outcome.pingRes), c.pingRes);
    EXPECT_EQ(client.hosts.size(), c.requests);
    EXPECT_GE(clock.now - start, c.minMs);
    EXPECT_LE(clock.now - start, c.maxMs);
    EXPECT_EQ(outcome.errorKind.has_value(), c.error);
    for (const QString& host : client.hosts)
        EXPECT_EQ(host, QStringLiteral("127.0.0.1"));
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Scripts, SendPingLoopTest,
    ::testing::Values(
        // Accepted on the second answer, long before the 5 s.
        LoopCase{"always_answers", {S{S::Answer}}, true, 1, 2, 2, 100, false},
        // About 5 s of requests, each waiting its 400 ms, then refused as not answering.
        LoopCase{"never_answers", {S{S::Silence}}, false, 2, 13, 5000, 5500, false},
        // One answer is not enough; the silence after it is the result.
        LoopCase{"answers_once_then_silent", {S{S::Answer}, S{S::Silence}}, false, 2, 14, 5000, 5500, false},
        // Answers need not be consecutive: the second one accepts.
        LoopCase{"answers_with_a_gap", {S{S::Answer}, S{S::Silence}, S{S::Answer}}, true, 1, 3, 400, 500, false},
        // An error ends the check at once, before any outcome.
        LoopCase{"error_at_once", {S{S::Error}}, false, 0, 1, 0, 0, true},
        // An error after a silent request keeps that request's outcome.
        LoopCase{"silent_then_error", {S{S::Silence}, S{S::Error}}, false, 2, 2, 400, 500, true},
        // A client that never reports is given its receive timeout per request, then refused
        // without an outcome.
        LoopCase{"no_outcome", {S{S::NoOutcome}}, false, 0, 13, 5000, 5500, false}));

// --- The real client, against loopback only -------------------------------------------------

#ifdef _WIN32
// Pings 127.0.0.1 once. The system's ICMP helper needs no rights, so here a refusal is a fault.
#define SKIP_WITHOUT_ICMP(client)                                                                                      \
    try {                                                                                                              \
        (void)(client).echo(QStringLiteral("127.0.0.1"));                                                              \
    } catch (const EchoError& e) {                                                                                     \
        FAIL() << "the ICMP helper refused loopback: " << e.message().toStdString();                                   \
    }
#else
// Pings 127.0.0.1 once; skips the calling test when the system permits no ICMP socket here.
#define SKIP_WITHOUT_ICMP(client)                                                                                      \
    try {                                                                                                              \
        (void)(client).echo(QStringLiteral("127.0.0.1"));                                                              \
    } catch (const EchoError& e) {                                                                                     \
        GTEST_SKIP() << "no ICMP socket permitted here: " << e.message().toStdString();                                \
    }
#endif

TEST(IcmpEchoClient, LoopbackAnswers)
{
    IcmpEchoClient client;
    SKIP_WITHOUT_ICMP(client);
    const std::optional<int> bytes = client.echo(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GE(*bytes, 1024);
    EXPECT_NE(client.lastSocketKind(), IcmpEchoClient::SocketKind::Automatic);
}

// The reply counts the request's ICMP message (header included) plus, on a raw socket, the IP header.
TEST(IcmpEchoClient, TheReplyIsAsLargeAsTheRequest)
{
    for (const int size : {8, 64, 1024, 4000}) {
        IcmpEchoClient::Options options;
        options.packetSize = size;
        IcmpEchoClient client(options);
        SKIP_WITHOUT_ICMP(client);
        const std::optional<int> bytes = client.echo(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(bytes.has_value()) << size;
        EXPECT_GE(*bytes, size) << size;
        EXPECT_LE(*bytes, size + 60) << size;
    }
}

TEST(IcmpEchoClient, EachSocketKindAnswersWhereItIsPermitted)
{
#ifdef _WIN32
    GTEST_SKIP() << "the system's ICMP helper has no socket kinds to choose from";
#endif
    for (const auto kind : {IcmpEchoClient::SocketKind::Datagram, IcmpEchoClient::SocketKind::Raw}) {
        IcmpEchoClient::Options options;
        options.socketKind = kind;
        IcmpEchoClient client(options);
        try {
            const std::optional<int> bytes = client.echo(QStringLiteral("127.0.0.1"));
            EXPECT_GT(bytes.value_or(0), 0) << "socket kind " << static_cast<int>(kind);
            EXPECT_EQ(client.lastSocketKind(), kind);
        } catch (const EchoError& e) {
            EXPECT_EQ(e.kind(), EchoError::Kind::Failure);
            std::cout << "socket kind " << static_cast<int>(kind)
                      << " not permitted here: " << e.message().toStdString() << '\n';
        }
    }
}

TEST(IcmpEchoClient, NamesAreNeverLookedUp)
{
    IcmpEchoClient client;
    for (const char* text : {"localhost", "127.1", "127.0.0.1.", "", "ip6-localhost", "::1", "0x7f.0.0.1"}) {
        try {
            (void)client.echo(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EchoError& e) {
            EXPECT_EQ(e.kind(), EchoError::Kind::CannotResolve) << text;
        }
    }
}

TEST(IcmpEchoClient, SendPingAcceptsLoopbackQuickly)
{
    IcmpEchoClient client;
    SKIP_WITHOUT_ICMP(client);
    SteadyClock clock;
    QElapsedTimer timer;
    timer.start();
    const PingOutcome outcome = Send_Ping(client, clock, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(outcome.reachable) << outcome.error.toStdString();
    EXPECT_EQ(outcome.pingRes, PingResult::Answered);
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(IcmpEchoClient, SendPingReportsAnAddressItCannotUse)
{
    IcmpEchoClient client;
    SteadyClock clock;
    const PingOutcome outcome = Send_Ping(client, clock, QStringLiteral("192.168.2"));
    EXPECT_FALSE(outcome.reachable);
    EXPECT_EQ(outcome.pingRes, PingResult::NoneReported);
    EXPECT_EQ(outcome.errorKind, EchoError::Kind::CannotResolve);
}

} // namespace
} // namespace tessel
